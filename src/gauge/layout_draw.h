// A gauge as data: what it draws, in which order, where and how, so that one routine draws
// every skin. Each skin of the skin table (gauge/skin_table.h) is a GaugeLayout
// (gauge/skin_layouts.h) built from the rows of gauge/gauge_layout.h; a Custom skin's
// skin.ini changes a copy of the Custom one (gauge/custom_layout.h).
//
//   drawLayout(vantorLayout, texturesOf(skin)); // each visible frame
//
// What no field can say is a named hook of the layout (ZVK:Mirel's dial chosen by the unit),
// so the routine has no branch for any one skin. It keeps no state and allocates nothing.
#pragma once

#include "gauge/gauge_layout.h"
#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"

// A text of the layout, in its colour.
struct LayoutText {
    TextSpot spot;
    int r = 255, g = 255, b = 255;
    bool xGrows = false; // its dx is taken times the scale too (an author's place)
};

// A black box behind a text, centred dx * scale * k from the gauge's place.
struct LayoutBox {
    bool shown = false;
    BoxSpot spot;
    float dx = 0.0f;
};

// Which image a layer shows.
enum class LayerPick : unsigned char {
    AsIs,
    DayOrNight, // its image, or the night background when night applies and that one loaded
    Health,     // the health bar's image for the step updateHealthLevel read
    Hook,       // what the layer's hook says
};

// One texture layer on its level; the needle's image turns with needleRotation.
struct LayoutLayer {
    Layer layer = Layer::Background;
    int level = levelBackground;
    LayerPick pick = LayerPick::AsIs;
    Layer (*hook)() = nullptr;
};

// The draws after the needle's turn, in order; each Layer step draws the layout's next layer.
enum class LayoutStep : unsigned char { End, GearBox, Gear, Layer, SpeedBox, Speed, Unit };

constexpr int layoutLayersMax = 5, layoutStepsMax = 10;

struct GaugeLayout {
    // The health bar's step is read first, for the layer that shows it.
    bool healthLevels = false;
    // A layer whose image did not go to the host is left out (a player's images: id 0 may
    // be another image's); otherwise every layer is drawn, whatever its write and load did.
    bool onlyLoadedLayers = false;
    // A text drawn before anything else while `hintWhen` holds: nullptr for none.
    const char* hint = nullptr;
    TextSpot hintSpot{};
    bool (*hintWhen)(const GaugeTextures&) = nullptr;
    // The needle's turn from the engine, or the hook that turns it instead.
    NeedleTurn needle{};
    void (*turnNeedle)() = nullptr;
    // The texts: the gear behind its colour code, the speed, the unit by speed_units (none
    // for a unit past the three labels), and where the mileage goes (the frame update draws it).
    const char* gearPrefix = "";
    LayoutText gear{}, speed{}, unit{};
    const char* unitLabels[3] = {};
    LayoutText mileage{};
    LayoutBox gearBox{}, speedBox{};
    LayoutLayer layers[layoutLayersMax] = {};
    LayoutStep steps[layoutStepsMax] = {};
};

// What the routine takes on trust: a layer for each Layer step.
constexpr bool layoutHolds(const GaugeLayout& l) {
    int layers = 0;
    for (LayoutStep step : l.steps) layers += step == LayoutStep::Layer;
    return layers <= layoutLayersMax;
}

// Draws the gauge `layout` says from `textures`; where its mileage text goes.
TextPlace drawLayout(const GaugeLayout& layout, const GaugeTextures& textures);

struct SkinEntry;
// A skin of the table on its layout and textures; the Custom skin on the folder skin
// custom_skin chooses when there is one (gauge/skin_folders.h).
TextPlace drawSkin(const SkinEntry& skin);
