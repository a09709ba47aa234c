// A text request as the game lays it out: the face for its font number, the size from the
// second scale argument, the first baseline below y, centring on x, inline colour codes
// and the drop shadow (render_facts.h). Rasterised by stb_truetype into a coverage mask,
// which is kept so that the preview can also tell where the ink lies and how much of it
// shows.
#pragma once

#include "canvas.h"
#include "sim/world.h"

#include <string>
#include <vector>

// One glyph's place, before rasterising.
struct GlyphRun {
    int codepoint;
    float penX, baselineY; // screen pixels
    float r, g, b;         // 0..1
};

// The text as the player reads it: the formatting codes gone, each line break (~n~) a space.
std::string plainText(const std::string& text);

// The text split into glyphs with their colours and positions. Formatting codes are gone.
std::vector<GlyphRun> layoutText(const TextDraw& text, int screenWidth, int screenHeight);

struct TextMask {
    Box box;                     // the screen pixels the glyphs can touch (may lie off screen)
    std::vector<float> coverage; // box.width() x box.height(), 0..1
    std::vector<float> colour;   // 3 per pixel: the colour of the glyph that covers it
    float alpha = 0;             // the text's opacity, 0..1
    bool shadow = false;
    int shadowOffset = 0;

    float coverageAt(int x, int y) const {
        if (x < box.x0 || y < box.y0 || x >= box.x1 || y >= box.y1) return 0.0f;
        return coverage[size_t(y - box.y0) * box.width() + (x - box.x0)];
    }
    // The tight box of pixels at least `threshold` covered; empty for no ink.
    Box inkBox(float threshold = 0.25f) const;
};

TextMask rasteriseText(const TextDraw& text, int screenWidth, int screenHeight);
// The shadow (when on), then the glyphs in their colours.
void drawTextMask(Canvas& canvas, const TextMask& mask);
