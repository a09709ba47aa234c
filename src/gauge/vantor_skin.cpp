#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "gauge/vantor_layout.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// Every place comes from the layout (gauge/gauge_layout.h): ZVK:Vantor's, which the Custom
// skin shares.

void drawVantorGearText() {
    char gear[gearLabelSize];
    drawLayoutText(gearLabel(gear, "~r~"), vantorGear, 255, 255, 255);
}

void drawVantorSpeedText() {
    drawLayoutText(HudState.speedText.c_str(), vantorSpeed, 255, 255, 255);
}

const char* vantorUnitText() {
    // The skin's own unit names: "km/h" where unitName() says "kmph".
    static const char* const labels[] = {"mph", "km/h", "m/s"};
    const int unit = Settings.speed_units;
    return unit >= 0 && unit <= 2 ? labels[unit] : nullptr;
}

void drawVantorUnitLabel() {
    if (const char* unit = vantorUnitText()) drawLayoutText(unit, vantorUnit, 255, 255, 255);
}

TextPlace vantorMileagePlace() { return placeOf(vantorMileage); }

static void drawLayer(GaugeLayer layer, int level, float rotation) {
    if (layer.loaded) drawGaugeLayer(layer.texture, level, rotation);
}

void drawVantorLayers(GaugeLayer background, GaugeLayer backgroundNight, GaugeLayer skeleton,
                      GaugeLayer needle, GaugeLayer health) {
    // Asked first: the light native fills its two flags before the background is chosen.
    const bool night = nightApplies();
    // Without a night picture the day one stays up: a lit car keeps its gauge.
    drawLayer(night && backgroundNight.loaded ? backgroundNight : background, levelBackground,
              0.0f);
    drawLayer(skeleton, levelFace, 0.0f);
    drawLayer(needle, levelNeedle, needleRotation);
    drawLayer(health, levelHealth, 0.0f);
}

TextPlace drawVantorSkin(const GaugeTextures& t) {
    updateHealthLevel();
    updateNeedle(vantorNeedle);
    readScreenAspect();
    drawLayoutBox(vantorGearBox);
    drawVantorGearText();
    // Every built-in layer is drawn, whatever its write and load did.
    drawVantorLayers(shown(t[Layer::Background]), shown(t[Layer::BackgroundNight]),
                     shown(t[Layer::Skeleton]), shown(t[Layer::Needle]),
                     shown(t[healthLayer(healthLevel)]));
    drawLayoutBox(vantorSpeedBox);
    drawVantorSpeedText();
    drawVantorUnitLabel();
    return vantorMileagePlace();
}
