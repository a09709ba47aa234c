#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "gauge/vantor_layout.h"
#include "host/draw.h"
#include "settings/settings.h"

#include <cstdint>

// The folder the player's images go in (gauge_objects.h); the hint names it whole.
static const char* const missingFilesHint =
    "~g~Custom skin can be found in 'custom_ZVKgauge' folder";

void drawCustomSkin() {
    const CustomSkin& skin = customSkin;
    const SettingsRecord& s = Settings;
    updateHealthLevel();
    // Added as 32-bit values: 0 only when none of the three files loaded.
    const uint32_t loaded = static_cast<uint32_t>(skin.background) +
                            static_cast<uint32_t>(skin.skeleton) +
                            static_cast<uint32_t>(skin.needle);
    if (loaded == 0)
        drawHudText(missingFilesHint, s.posx, s.posy - s.scale * 0.19f, 0.4f, 255, 255, 255);
    updateNeedle(vantorRest, vantorSlope, vantorOffset);
    readScreenAspect();
    // No backing boxes: the player's background shows behind the readouts.
    drawVantorGearText();
    drawVantorLayers(skin.background, skin.backgroundNight, skin.skeleton, skin.needle,
                     skin.health[healthLevel]);
    drawVantorSpeedText();
    drawVantorUnitLabel();
}
