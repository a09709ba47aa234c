// The gauge room's own state, beside the readouts the Parts name (readouts.h): each gauge's
// textures, where the gauge sits on this pass and the game's safe zone it was placed in, and
// the screen's aspect factor.
#pragma once

#include "gauge/gauge_objects.h"
#include "gauge/gauge_place.h"
#include "gauge/skin_table.h"

#include <cstdint>
#include <iterator>

struct GaugeState {
    GaugeTextures textures[std::size(skinTable)]; // in the order of the skin table
    GaugePlace place = {0.85f, 0.85f};

    // The safe zone (gauge_place.cpp)
    float zoneSize = 1.0f;
    bool asked = false; // since the start
    uint32_t lastAsk = 0;
    bool badTold = false;

    // The gauge's widths on this screen, (16/9) / screenAspect: a layer's size and every
    // horizontal offset and width of its texts and boxes are multiplied by it, so the gauge
    // keeps in pixels the shape and size it has on a 16:9 screen of the same height, and each
    // text stays in its hole in the art. 1 on 16:9, with aspect_correction=0, and for an
    // aspect that is no screen's.
    float aspectFactor = 1.0f;
};
extern GaugeState gaugeState;

// Script start: the health bar full (healthLevel 4) and the safe zone asked afresh
// (resetGaugePlace). The needle stays where it was; constructGaugeObjects makes the
// textures anew.
void restartGaugeState();
// Everything as at load: no texture, the needle and the screen as never read.
void resetGaugeState();
