#include "gauge/gauge_objects.h"
#include "gauge/gauge_place.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "gauge/vantor_layout.h"
#include "host/draw.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// Every position is computed in single precision exactly as the layout was first written:
// the bracketed terms are 0 at scale 1.0 and move a readout as the gauge grows. Horizontal
// offsets and widths are then taken times aspectFactor, which is exactly 1 on 16:9.

void drawVantorGearText() {
    const SettingsRecord& s = Settings;
    const GaugePlace p = gaugePlace;
    const float k = aspectFactor;
    char gear[gearLabelSize];
    drawHudText(gearLabel(gear, "~r~"), p.x - 0.0007f * k, p.y - 0.069f - (s.scale * 0.07f - 0.07f),
                s.scale * 0.5f, 255, 255, 255);
}

void drawVantorSpeedText() {
    const SettingsRecord& s = Settings;
    const GaugePlace p = gaugePlace;
    const float k = aspectFactor;
    drawHudText(HudState.speedText.c_str(), p.x - 0.0011f * k,
                p.y - 0.03f - (s.scale * 0.03f - 0.03f), s.scale * 0.85f, 255, 255, 255);
}

void drawVantorUnitLabel() {
    // The skin's own unit names: "km/h" where unitName() says "kmph".
    static const char* const labels[] = {"mph", "km/h", "m/s"};
    const SettingsRecord& s = Settings;
    const GaugePlace p = gaugePlace;
    const float k = aspectFactor;
    if (s.speed_units < 0 || s.speed_units > 2) return;
    drawHudText(labels[s.speed_units], p.x - 0.002f * k, p.y + 0.03f + (s.scale * 0.03f - 0.03f),
                s.scale * 0.4f, 255, 255, 255);
}

TextPlace vantorMileagePlace() { return mileagePlace(0.08f); }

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
    const SettingsRecord& s = Settings;
    const GaugePlace p = gaugePlace;
    updateHealthLevel();
    updateNeedle(vantorRest, vantorSlope, vantorOffset);
    readScreenAspect();
    const float k = aspectFactor;
    drawBackingRect(p.x, p.y - 0.05f - (s.scale * 0.055f - 0.055f), s.scale * 0.023f * k,
                    s.scale * 0.035f);
    drawVantorGearText();
    // Every built-in layer is drawn, whatever its write and load did.
    drawVantorLayers(shown(t[Layer::Background]), shown(t[Layer::BackgroundNight]),
                     shown(t[Layer::Skeleton]), shown(t[Layer::Needle]),
                     shown(t[healthLayer(healthLevel)]));
    drawBackingRect(p.x, p.y, s.scale * 0.065f * k, s.scale * 0.059f);
    drawVantorSpeedText();
    drawVantorUnitLabel();
    return vantorMileagePlace();
}
