// A fresh picture against a recorded one: how many pixels differ by more than a small
// tolerance, where, and by how much, so a failing golden test says what moved.
#pragma once

#include "canvas.h"

#include <string>

struct Difference {
    bool sameSize = true;
    long long differing = 0, total = 0; // pixels beyond the tolerance, all pixels
    int worst = 0;                      // the largest channel difference, 0..255
    int worstX = 0, worstY = 0;
    Box where; // the box of the differing pixels
};

// Per-channel difference above `tolerance` marks a pixel as differing.
Difference compareImages(const Image& fresh, const Image& recorded, int tolerance);
// True when at most `allowedShare` of the pixels differ.
bool closeEnough(const Difference& d, double allowedShare);
std::string describeDifference(const Difference& d, int tolerance);
// The recorded picture dimmed, with the differing pixels in full red: a map of the change.
Image differenceMap(const Image& fresh, const Image& recorded, int tolerance);
