#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// No background, health bar, night variant, unit label or boxes: the dial carries the
// unit, so there is one dial for mph and one for everything else.
TextPlace drawMirelSkin(const GaugeTextures& t) {
    updateNeedle(mirelNeedle);
    readScreenAspect();
    char gear[gearLabelSize];
    drawLayoutText(gearLabel(gear, "~b~"), mirelGear, 255, 255, 255);
    drawGaugeLayer(t[Layer::Needle].texture, levelNeedle, needleRotation);
    drawLayoutText(HudState.speedText.c_str(), mirelSpeed, 255, 255, 255);
    const Layer dial = Settings.speed_units == SpeedUnitMph ? Layer::DialMph : Layer::DialMetric;
    drawGaugeLayer(t[dial].texture, levelFace, 0.0f);
    // Below the speed digits, in the window at the foot of the dial.
    return placeOf(mirelMileage);
}
