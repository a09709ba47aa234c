#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "state/hud_state.h"

// One full turn per 110 m/s, straight from the speed: no smoothing, no rest, no limit.
// needleValue stays where the last skin left it.
TextPlace drawAirspeedGauge() {
    const AirspeedGauge& gauge = airspeedGauge;
    needleRotation = HudState.speed * 0.009090909f;
    readScreenAspect();
    drawGaugeLayer(gauge.dial, levelFace, 0.0f);
    drawGaugeLayer(gauge.needle, levelNeedle, needleRotation);
    return mileagePlace(0.08f);
}
