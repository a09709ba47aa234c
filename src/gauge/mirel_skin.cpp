#include "gauge/gauge_objects.h"
#include "gauge/gauge_place.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "host/draw.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// No background, health bar, night variant, unit label or boxes: the dial carries the
// unit, so there is one dial for mph and one for everything else.
TextPlace drawMirelSkin(const GaugeTextures& t) {
    const SettingsRecord& s = Settings;
    const GaugePlace p = gaugePlace;
    updateNeedle(11.2f, 0.0076923077f, 0.579f);
    readScreenAspect();
    const float k = aspectFactor;
    char gear[gearLabelSize];
    drawHudText(gearLabel(gear, "~b~"), p.x, p.y - 0.055f - (s.scale * 0.07f - 0.07f),
                s.scale * 0.55f, 255, 255, 255);
    drawGaugeLayer(t[Layer::Needle].texture, levelNeedle, needleRotation);
    drawHudText(HudState.speedText.c_str(), p.x - 0.0011f * k,
                p.y + 0.061f + s.scale * 0.06f - 0.06f, s.scale * 0.85f, 255, 255, 255);
    const Layer dial = s.speed_units == SpeedUnitMph ? Layer::DialMph : Layer::DialMetric;
    drawGaugeLayer(t[dial].texture, levelFace, 0.0f);
    // Below the speed digits, in the window at the foot of the dial.
    return mileagePlace(0.11f);
}
