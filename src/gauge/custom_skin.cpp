#include "gauge/custom_layout.h"
#include "gauge/gauge_objects.h"
#include "gauge/gauge_state.h"
#include "gauge/readouts.h"
#include "gauge/skin_folders.h"
#include "gauge/skins.h"
#include "gauge/vantor_layout.h"
#include "host/draw.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// The folder the player's images go in (gauge_objects.h); the hint names it whole.
static const char* const missingFilesHint =
    "~g~Custom skin can be found in 'custom_ZVKgauge' folder";

static TextSpot spotOf(const CustomText& t) {
    TextSpot spot = t.spot;
    if (t.xGrows) spot.dx *= Settings.scale;
    return spot;
}

static void drawText(const char* text, const CustomText& t) {
    drawLayoutText(text, spotOf(t), t.r, t.g, t.b);
}

static void drawBox(const CustomBox& box) {
    if (!box.shown) return;
    const float s = Settings.scale;
    const BoxSpot& b = box.spot;
    const GaugeState& g = gaugeState;
    drawBackingRect(g.place.x + box.dx * s * g.aspectFactor, topOf(b.top, b.at, b.by, g.place.y, s),
                    s * b.width * g.aspectFactor, s * b.height);
}

TextPlace drawCustomLayout(const CustomLayout& l, const GaugeTextures& t) {
    updateHealthLevel();
    // By the files, not by the ids: the first texture the host made may have id 0.
    if (!t[Layer::Background].loaded && !t[Layer::Skeleton].loaded && !t[Layer::Needle].loaded)
        drawLayoutText(missingFilesHint, customHint, 255, 255, 255);
    updateNeedle(l.needle);
    readScreenAspect();
    // Boxes only where the skin asks for them: the player's background shows behind the
    // readouts.
    drawBox(l.gearBox);
    char gear[gearLabelSize];
    drawText(gearLabel(gear, "~r~"), l.gear);
    drawVantorLayers(ifLoaded(t[Layer::Background]), ifLoaded(t[Layer::BackgroundNight]),
                     ifLoaded(t[Layer::Skeleton]), ifLoaded(t[Layer::Needle]),
                     ifLoaded(t[healthLayer(healthLevel)]));
    drawBox(l.speedBox);
    drawText(HudState.speedText.c_str(), l.speed);
    if (const char* unit = vantorUnitText()) drawText(unit, l.unit);
    return placeOf(spotOf(l.mileage));
}

// A skin from a folder of its own draws its images on its layout; the files at the top of
// custom_ZVKgauge draw on the Custom layout of old.
TextPlace drawCustomSkin(const GaugeTextures& t) {
    if (const SkinFolder* folder = useChosenSkinFolder())
        return drawCustomLayout(folder->layout, folder->textures);
    return drawCustomLayout(customDefaultLayout, t);
}
