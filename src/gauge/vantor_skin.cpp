#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "gauge/vantor_layout.h"
#include "host/draw.h"
#include "main/hud_state.h"
#include "settings/settings.h"

// Every position is computed in single precision exactly as the layout was first written:
// the bracketed terms are 0 at scale 1.0 and move a readout as the gauge grows.

void drawVantorGearText() {
    const SettingsRecord& s = Settings;
    drawHudText("~r~" + gearText(), s.posx - 0.0007f, s.posy - 0.069f - (s.scale * 0.07f - 0.07f),
                s.scale * 0.5f, 255, 255, 255);
}

void drawVantorSpeedText() {
    const SettingsRecord& s = Settings;
    drawHudText(HudState.speedText, s.posx - 0.0011f, s.posy - 0.03f - (s.scale * 0.03f - 0.03f),
                s.scale * 0.85f, 255, 255, 255);
}

void drawVantorUnitLabel() {
    // The skin's own unit names: "km/h" where unitName() says "kmph".
    static const char* const labels[] = {"mph", "km/h", "m/s"};
    const SettingsRecord& s = Settings;
    if (s.speed_units < 0 || s.speed_units > 2) return;
    drawHudText(labels[s.speed_units], s.posx - 0.002f, s.posy + 0.03f + (s.scale * 0.03f - 0.03f),
                s.scale * 0.4f, 255, 255, 255);
}

void drawVantorLayers(int background, int backgroundNight, int skeleton, int needle, int health) {
    // Asked first: the light native fills its two flags before the background is chosen.
    const bool night = nightApplies();
    drawGaugeLayer(night ? backgroundNight : background, levelBackground, 0.0f);
    drawGaugeLayer(skeleton, levelFace, 0.0f);
    drawGaugeLayer(needle, levelNeedle, needleRotation);
    drawGaugeLayer(health, levelHealth, 0.0f);
}

void drawVantorSkin() {
    const VantorSkin& skin = vantorSkin;
    const SettingsRecord& s = Settings;
    updateHealthLevel();
    updateNeedle(vantorRest, vantorSlope, vantorOffset);
    readScreenAspect();
    drawBackingRect(s.posx, s.posy - 0.05f - (s.scale * 0.055f - 0.055f), s.scale * 0.023f,
                    s.scale * 0.035f);
    drawVantorGearText();
    drawVantorLayers(skin.background, skin.backgroundNight, skin.skeleton, skin.needle,
                     skin.health[healthLevel]);
    drawBackingRect(s.posx, s.posy, s.scale * 0.065f, s.scale * 0.059f);
    drawVantorSpeedText();
    drawVantorUnitLabel();
}
