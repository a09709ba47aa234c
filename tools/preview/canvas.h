// The screen being drawn: colour per pixel as floats 0..1 (the stored, gamma-encoded
// values), blended "over" one request at a time, and turned into an 8-bit picture at the
// end.
#pragma once

#include "image.h"

#include <algorithm>
#include <vector>

// A pixel rectangle, ends exclusive. Empty when x1 <= x0 or y1 <= y0.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};
Box unite(const Box& a, const Box& b);
Box intersect(const Box& a, const Box& b);

// The pixels of the screen being drawn, or of a part of it: a picture cropped to the gauge
// needs no more, and painting the rest is most of the work. Drawing takes screen
// coordinates everywhere and keeps to bounds().
struct Canvas {
    int screenWidth = 0, screenHeight = 0;
    int x0 = 0, y0 = 0;        // the screen pixel of the first one held
    int width = 0, height = 0; // the pixels held
    std::vector<float> rgb;

    size_t index(int x, int y) const { return size_t(y - y0) * width + (x - x0); }
    float* at(int x, int y) { return &rgb[index(x, y) * 3]; }
    const float* at(int x, int y) const { return &rgb[index(x, y) * 3]; }
    Box bounds() const { return {x0, y0, x0 + width, y0 + height}; } // screen pixels held
    Box screen() const { return {0, 0, screenWidth, screenHeight}; }
};

// The whole screen.
Canvas makeCanvas(int width, int height);
// The part of a screen within `part`.
Canvas makeCanvasPart(int screenWidth, int screenHeight, const Box& part);

// Straight colour (r, g, b) over the pixel with opacity a.
inline void blendOver(float* pixel, float r, float g, float b, float a) {
    pixel[0] = r * a + pixel[0] * (1.0f - a);
    pixel[1] = g * a + pixel[1] * (1.0f - a);
    pixel[2] = b * a + pixel[2] * (1.0f - a);
}
// Premultiplied colour with opacity a.
inline void blendPremultiplied(float* pixel, float r, float g, float b, float a) {
    pixel[0] = r + pixel[0] * (1.0f - a);
    pixel[1] = g + pixel[1] * (1.0f - a);
    pixel[2] = b + pixel[2] * (1.0f - a);
}

// RGB, rounded to the nearest 8-bit value: the whole canvas, or the screen pixels in `area`
// that it holds.
Image canvasToImage(const Canvas& canvas);
Image canvasToImage(const Canvas& canvas, const Box& area);
Image cropImage(const Image& image, const Box& box);
