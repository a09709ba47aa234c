// Small pictures and draw requests for the renderer's tests, where every pixel is known.
#pragma once

#include "render.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

using Rgb = std::array<int, 3>;

// An RGBA image filled by `colourAt(x, y)`.
template <typename F> Image makeTestImage(int w, int h, F colourAt) {
    // Four channels, so each pixel holds red, green, blue and alpha bytes in that order.
    Image image = makeImage(w, h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<int, 4> c = colourAt(x, y);
            // The cast keeps only the low eight bits, so `colourAt` must return values from 0 to
            // 255: 256 would be stored as 0.
            for (int k = 0; k < 4; ++k) image.at(x, y)[k] = static_cast<unsigned char>(c[k]);
        }
    return image;
}

// Sizes and positions are fractions of the screen, and rotation counts whole turns, so 0.25 is a
// quarter turn clockwise. The drawn height is sizeY x aspect x screen height.
inline Draw textureDraw(const std::string& file, int level, float sizeX, float sizeY, float posX,
                        float posY, float rotation = 0, float aspect = 1, float alpha = 1) {
    Draw d;
    d.kind = DrawKind::Texture;
    d.texture.path = file;
    d.texture.level = level;
    d.texture.sizeX = sizeX, d.texture.sizeY = sizeY;
    // The pivot is the image's middle; a test that needs another one overwrites both fields on the
    // returned draw.
    d.texture.centreX = d.texture.centreY = 0.5f;
    d.texture.posX = posX, d.texture.posY = posY;
    d.texture.rotation = rotation;
    d.texture.aspect = aspect;
    d.texture.r = d.texture.g = d.texture.b = 1.0f;
    d.texture.a = alpha;
    return d;
}

// x and y give the centre: x 0.5 with w 0.5 on an 8-pixel row covers 2.0 to 6.0.
inline Draw rectDraw(float x, float y, float w, float h, Rgb c, int a = 255) {
    Draw d;
    d.kind = DrawKind::Rect;
    d.rect = {x, y, w, h, c[0], c[1], c[2], a};
    return d;
}

inline Draw textDraw(const std::string& text, float x, float y, float scale, Rgb c,
                     bool centre = true, int shadow = 0) {
    Draw d;
    d.kind = DrawKind::Text;
    d.text.text = text;
    d.text.x = x, d.text.y = y;
    d.text.scaleX = d.text.scaleY = scale;
    d.text.r = c[0], d.text.g = c[1], d.text.b = c[2], d.text.a = 255;
    d.text.centre = centre ? 1 : 0;
    // Only the first shadow argument is set, and a value above zero turns the shadow on.
    d.text.shadow[0] = shadow;
    return d;
}

// A frame on a black screen of w x h.
inline Rendered renderTest(const std::vector<Draw>& draws, int w, int h, TextureStore& store) {
    RenderOptions o;
    o.width = w;
    o.height = h;
    o.backdrop = Backdrop::None;
    return renderFrame(draws, o, store);
}

inline Rgb pixel(const Rendered& r, int x, int y) {
    const float* p = r.canvas.at(x, y);
    // Rounds to the nearest step instead of cutting off, so 0.5 becomes 127.5 and then 128.
    return {int(std::lround(p[0] * 255)), int(std::lround(p[1] * 255)),
            int(std::lround(p[2] * 255))};
}
