// Where the texts of a rendered frame fall relative to the art: each text's ink, how much
// of it shows through the textures above it, and the see-through cut-out around it with
// the margins on each side. Also in the picture's own pixels, which is what a skin author
// draws in.
#pragma once

#include "render.h"

#include <string>
#include <vector>

struct TextPlacementReport {
    std::string text;      // as drawn, with its formatting codes
    Box ink;               // screen pixels; empty for a text with no ink
    float shows = 1.0f;    // share of the ink's coverage that shows, 0..1
    bool inCutOut = false; // the ink's middle lies where the art lets it through
    bool enclosed = false; // ... and the see-through region is closed by art all round
    Box cutOut;            // that region's box, when enclosed
    // The ink box in the pixels of the lowest texture under it, when there is one.
    bool onArt = false;
    std::string artFile;
    float artX0 = 0, artY0 = 0, artX1 = 0, artY1 = 0;
    int artWidth = 0, artHeight = 0;
};

// A pixel counts as see-through where at least this share of what lies below shows.
constexpr float seeThrough = 0.5f;

std::vector<TextPlacementReport> measureTexts(const Rendered& rendered);
// One line a text, for people, each text as the player reads it.
std::string describeMeasurements(const std::vector<TextPlacementReport>& reports);
