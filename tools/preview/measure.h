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

// The needle's travel: its rotation in turns at rest and at the end, and the positions to
// take between them (the ends included).
struct NeedleTravel {
    float rest = 0, full = 0;
    int steps = 50;
};

// The texts and the needle over the needle's whole travel. The rest of the frame is laid out
// and painted once; each position adds only the needle over it.
struct NeedleSweep {
    bool hasNeedle = false; // the frame had a layer at the needle's level
    int positions = 0;
    std::vector<std::string> texts;   // as drawn, in issue order
    std::vector<float> worstShows;    // per text: the least share of its ink that shows, 0..1
    std::vector<float> worstAt;       // where along the travel, 0 (rest) to 1 (full)
    std::vector<float> withoutNeedle; // per text: the share that shows under the rest alone
    // The needle against the art under it: per position, the 10th percentile of the luminance
    // contrast ratio of its pixels of alpha 0.5 or more (as shown, over what lies under them)
    // against the same place without it; here the worst position's.
    float contrast = 0;
    float contrastAt = 0;
};

// The layer at `needleLevel` (the gauge's top level) is the needle; `draws` may hold it at
// any rotation.
NeedleSweep sweepNeedle(const std::vector<Draw>& draws, int needleLevel, const NeedleTravel& travel,
                        const RenderOptions& options, TextureStore& store);
std::string describeSweep(const NeedleSweep& sweep);
// One line a text, for people, each text as the player reads it.
std::string describeMeasurements(const std::vector<TextPlacementReport>& reports);
