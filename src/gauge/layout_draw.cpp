/*
 * Draws any gauge by walking the steps of its GaugeLayout. drawSkin picks the layout and textures,
 * and drawLayout brings the health level and needle up to date before the steps that show them.
 * The mileage text is not drawn here: its place is returned to the caller.
 */
#include "gauge/layout_draw.h"

#include "gauge/gauge_objects.h"
#include "gauge/gauge_state.h"
#include "gauge/readouts.h"
#include "gauge/skin_folders.h"
#include "gauge/skin_table.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// Works on a copy, so the layout's own dx is never scaled twice from one frame to the next.
static TextSpot spotOf(const LayoutText& t) {
    TextSpot spot = t.spot;
    if (t.xGrows) spot.dx *= Settings.scale;
    return spot;
}

static void drawText(const char* text, const LayoutText& t) {
    drawLayoutText(text, spotOf(t), t.r, t.g, t.b);
}

static void drawBox(const LayoutBox& box) {
    if (!box.shown) return;
    const float s = Settings.scale;
    const BoxSpot& b = box.spot;
    const GaugeState& g = gaugeState;
    // The horizontal offset and width take the aspect factor, the height does not. With place.x
    // 0.85, dx 0.02, scale 1.5 and factor 1, the centre is at 0.88.
    drawBackingRect(g.place.x + box.dx * s * g.aspectFactor, topOf(b.top, b.at, b.by, g.place.y, s),
                    s * b.width * g.aspectFactor, s * b.height);
}

static void drawLayer(const GaugeLayout& l, const LayoutLayer& layer, const GaugeTextures& t) {
    // For a layout without onlyLoadedLayers this is true for every image, so its layers are drawn
    // whatever their loaded flag says.
    const auto loaded = [&](Layer image) { return !l.onlyLoadedLayers || t[image].loaded; };
    Layer image = layer.layer;
    switch (layer.pick) {
    case LayerPick::AsIs: break;
    case LayerPick::DayOrNight:
        // Asked even when neither picture loaded; without a night picture the day one stays
        // up: a lit car keeps its gauge.
        if (nightApplies() && loaded(Layer::BackgroundNight)) image = Layer::BackgroundNight;
        break;
    case LayerPick::Health: image = healthLayer(healthLevel); break;
    case LayerPick::Hook: image = layer.hook(); break;
    }
    // Tested after the pick, since the image finally chosen may differ from the layer's own.
    if (!loaded(image)) return;
    drawGaugeLayer(t[image].texture, layer.level, image == Layer::Needle ? needleRotation : 0.0f);
}

TextPlace drawLayout(const GaugeLayout& l, const GaugeTextures& t) {
    if (l.healthLevels) updateHealthLevel();
    // A layout that sets hint must set hintWhen too: it is called without a null test.
    if (l.hint && l.hintWhen(t)) drawLayoutText(l.hint, l.hintSpot, 255, 255, 255);
    if (l.turnNeedle)
        l.turnNeedle();
    else
        updateNeedle(l.needle);
    readScreenAspect();
    // Moves on by one at each Layer step, not at each step: Layer, Speed, Layer draws layers[0],
    // the speed, then layers[1]. Nothing here checks the bound, so the layout must satisfy
    // layoutHolds.
    const LayoutLayer* layer = l.layers;
    for (LayoutStep step : l.steps) {
        switch (step) {
        // End is the zero value, so steps a layout leaves unset stop the walk here.
        case LayoutStep::End: return placeOf(spotOf(l.mileage));
        case LayoutStep::GearBox: drawBox(l.gearBox); break;
        case LayoutStep::Gear: {
            char gear[gearLabelSize];
            drawText(gearLabel(gear, l.gearPrefix), l.gear);
            break;
        }
        case LayoutStep::Layer: drawLayer(l, *layer++, t); break;
        case LayoutStep::SpeedBox: drawBox(l.speedBox); break;
        case LayoutStep::Speed: drawText(HudState.speedText.c_str(), l.speed); break;
        case LayoutStep::Unit: {
            const int unit = Settings.speed_units;
            // The range is tested before the index is used; a null label draws nothing.
            if (unit >= 0 && unit <= 2 && l.unitLabels[unit]) drawText(l.unitLabels[unit], l.unit);
            break;
        }
        }
    }
    // Reached when a layout fills every step and so has no End.
    return placeOf(spotOf(l.mileage));
}

// A skin with player images falls back to its table layout and textures when no folder skin is to
// be had.
TextPlace drawSkin(const SkinEntry& skin) {
    if (playerImages(skin))
        if (const SkinFolder* folder = useChosenSkinFolder())
            return drawLayout(folder->layout, folder->textures);
    return drawLayout(skin.layout, texturesOf(skin));
}
