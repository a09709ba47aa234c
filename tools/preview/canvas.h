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

struct Canvas {
    int width = 0, height = 0;
    std::vector<float> rgb;

    float* at(int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; }
    const float* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    Box bounds() const { return {0, 0, width, height}; }
};

Canvas makeCanvas(int width, int height);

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

// RGB, rounded to the nearest 8-bit value.
Image canvasToImage(const Canvas& canvas);
Image cropImage(const Image& image, const Box& box);
