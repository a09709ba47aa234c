#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "state/hud_state.h"

// One full turn per 110 m/s, straight from the speed: no smoothing, no rest, no limit.
// needleValue stays where the last skin left it.
TextPlace drawAirspeedGauge(const GaugeTextures& t) {
    needleRotation = HudState.speed * airspeedTurnPerMetrePerSecond;
    readScreenAspect();
    drawGaugeLayer(t[Layer::Dial].texture, levelFace, 0.0f);
    drawGaugeLayer(t[Layer::Needle].texture, levelNeedle, needleRotation);
    return placeOf(airspeedMileage);
}
