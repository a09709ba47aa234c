/*
 * Box arithmetic, and the copying of pixels between a float canvas, 8-bit images and crops of
 * them. Requested areas are first intersected with what is really there, so the copy loops need no
 * bounds checks of their own.
 */
#include "canvas.h"

#include <cmath>
#include <cstring>

// An empty box adds nothing, so a default Box can start a running union without pulling it towards
// 0, 0.
Box unite(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that don't meet give ends before starts, so check empty() before using width() or
// height().
Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Canvas makeCanvas(int width, int height) {
    return makeCanvasPart(width, height, {0, 0, width, height});
}

Canvas makeCanvasPart(int screenWidth, int screenHeight, const Box& part) {
    const Box held = intersect(part, {0, 0, screenWidth, screenHeight});
    Canvas c;
    c.screenWidth = screenWidth;
    c.screenHeight = screenHeight;
    // Nothing of the screen is held: bounds() stays empty and rgb has no pixels to point at.
    if (held.empty()) return c;
    c.x0 = held.x0;
    c.y0 = held.y0;
    c.width = held.width();
    c.height = held.height();
    c.rgb.assign(size_t(c.width) * c.height * 3, 0.0f);
    return c;
}

Image canvasToImage(const Canvas& canvas) { return canvasToImage(canvas, canvas.bounds()); }

Image canvasToImage(const Canvas& canvas, const Box& area) {
    const Box b = intersect(area, canvas.bounds());
    if (b.empty()) return makeImage(0, 0, 3);
    Image image = makeImage(b.width(), b.height(), 3);
    unsigned char* out = image.pixels.data();
    for (int y = b.y0; y < b.y1; ++y) {
        // A row is contiguous in rgb, so one pointer serves the whole width.
        const float* row = canvas.at(b.x0, y);
        for (int i = 0; i < b.width() * 3; ++i)
            *out++ =
                static_cast<unsigned char>(std::lround(std::clamp(row[i], 0.0f, 1.0f) * 255.0f));
    }
    return image;
}

Image cropImage(const Image& image, const Box& box) {
    Box b = intersect(box, {0, 0, image.width, image.height});
    if (b.empty()) return makeImage(0, 0, image.channels);
    Image out = makeImage(b.width(), b.height(), image.channels);
    for (int y = 0; y < b.height(); ++y)
        std::memcpy(out.at(0, y), image.at(b.x0, b.y0 + y), size_t(b.width()) * image.channels);
    return out;
}
