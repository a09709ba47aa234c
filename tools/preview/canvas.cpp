#include "canvas.h"

#include <cmath>
#include <cstring>

Box unite(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Canvas makeCanvas(int width, int height) {
    Canvas c;
    c.width = width;
    c.height = height;
    c.rgb.assign(size_t(width) * height * 3, 0.0f);
    return c;
}

Image canvasToImage(const Canvas& canvas) {
    Image image = makeImage(canvas.width, canvas.height, 3);
    for (size_t i = 0; i < canvas.rgb.size(); ++i) {
        float v = std::clamp(canvas.rgb[i], 0.0f, 1.0f);
        image.pixels[i] = static_cast<unsigned char>(std::lround(v * 255.0f));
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
