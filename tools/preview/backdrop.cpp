/*
 * Computes a colour for each held pixel from its screen position alone, so a cropped canvas shows
 * what the same part of a full one would. The first pass overwrites the pixels with sky, skyline,
 * ground and road. The second adds lamp glow to those colours, so it has to run after the first.
 */
#include "backdrop.h"

#include <cmath>
#include <cstdint>

namespace {

struct Rgb {
    float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
float smooth(float t) {
    t = std::fmin(1.0f, std::fmax(0.0f, t));
    return t * t * (3 - 2 * t);
}
// A fixed pseudo-random number 0..1 per integer, so the skyline never changes.
float hash(int32_t n) {
    // The unsigned multiply wraps by definition, so negative block numbers, left of the middle,
    // are valid input too.
    uint32_t x = uint32_t(n) * 0x9E3779B1u;
    x ^= x >> 15;
    x *= 0x85EBCA77u;
    x ^= x >> 13;
    // A float holds 24 bits exactly, so the result stays below 1.
    return (x & 0xFFFFFF) / float(0x1000000);
}

constexpr float horizonAt = 0.56f; // of the height
const Rgb skyTop{0.04f, 0.05f, 0.12f}, skyMiddle{0.15f, 0.11f, 0.23f}, skyLow{0.40f, 0.23f, 0.19f};
const Rgb building{0.055f, 0.055f, 0.08f}, window{0.50f, 0.38f, 0.20f};
const Rgb ground{0.10f, 0.10f, 0.115f}, road{0.16f, 0.16f, 0.175f}, marking{0.42f, 0.38f, 0.24f};

} // namespace

void paintDuskStreet(Canvas& canvas) {
    const int W = canvas.screenWidth, H = canvas.screenHeight;
    const Box held = canvas.bounds();
    const float h = float(H), cx = W / 2.0f, horizon = horizonAt * h;
    const float block = 0.045f * h; // one building's width
    for (int y = held.y0; y < held.y1; ++y)
        for (int x = held.x0; x < held.x1; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            Rgb c;
            if (fy < horizon) {
                const float t = fy / horizon;
                c = t < 0.65f ? mix(skyTop, skyMiddle, smooth(t / 0.65f))
                              : mix(skyMiddle, skyLow, smooth((t - 0.65f) / 0.35f));
                // Blocks of the skyline, their tops from the hash, a few lit windows.
                const int b = int(std::floor((fx - cx) / block));
                // Multiplying two hashes makes low buildings commoner than tall ones. At a height
                // of 1000 the horizon is at 560 and the roofs lie between 390 and 530.
                const float top = horizon - h * (0.03f + 0.14f * hash(b) * hash(b + 977));
                if (fy >= top) {
                    c = building;
                    // Taking off b * block first keeps the remainder from going negative left of
                    // the middle, where fmod would follow the sign.
                    const float wx = std::fmod(fx - cx - b * block, block) / block;
                    const int row = int((fy - top) / (0.016f * h));
                    const float wy = std::fmod(fy - top, 0.016f * h) / (0.016f * h);
                    const int column = wx < 0.5f ? 0 : 1;
                    // Two windows a floor, centred at a quarter and three quarters of the
                    // building's width. A roof is at most 0.17 h up, so row stops at 10 and row *
                    // 7 + column at 71; steps of 131 therefore give neighbouring buildings
                    // separate keys.
                    if (std::fabs(std::fmod(wx, 0.5f) - 0.25f) < 0.09f &&
                        std::fabs(wy - 0.5f) < 0.25f && hash(b * 131 + row * 7 + column) > 0.78f)
                        c = window;
                }
            } else {
                // Ground, and a road narrowing to the vanishing point at the screen's middle.
                const float depth = (fy - horizon) / (h - horizon); // 0 far .. 1 near
                c = mix(ground, Rgb{0.06f, 0.06f, 0.07f}, depth);
                const float half = depth * 0.95f * h, off = std::fabs(fx - cx);
                if (off < half) {
                    c = mix(road, Rgb{0.10f, 0.10f, 0.11f}, depth * 0.8f);
                    // Centre dashes, shorter with distance.
                    const float z = 1.0f / std::fmax(depth, 0.002f);
                    if (off < 0.006f * h * depth && std::fmod(z, 1.6f) < 0.8f)
                        c = mix(c, marking, 0.7f);
                    // The road's edge lines.
                    if (std::fabs(off - half * 0.92f) < 0.004f * h * depth)
                        c = mix(c, marking, 0.4f);
                }
            }
            float* p = canvas.at(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    // Street lamps along both sides, nearer ones higher and larger: a warm glow each, added
    // where it reaches (their posts are lost in the dusk).
    for (int side = -1; side <= 1; side += 2)
        for (float depth : {0.07f, 0.12f, 0.2f, 0.33f, 0.55f, 0.9f}) {
            // 1.05 puts the lamps just outside the road, whose half width is 0.95 of depth * h.
            const float gx = cx + side * depth * 1.05f * h;
            const float gy = horizon + depth * (h - horizon);
            const float lx = gx, ly = gy - depth * 0.5f * h;
            const float radius = 0.006f * h + depth * 0.035f * h;
            // At three radii the glow has fallen to 0.7 * exp(-9), about 0.0001, far below one
            // 8-bit step, so the cut doesn't show. A lamp outside the canvas gives an empty box
            // and the loops do nothing.
            const Box reach = intersect({int(lx - radius * 3), int(ly - radius * 3),
                                         int(lx + radius * 3) + 1, int(ly + radius * 3) + 1},
                                        canvas.bounds());
            for (int y = reach.y0; y < reach.y1; ++y)
                for (int x = reach.x0; x < reach.x1; ++x) {
                    const float dx = (x + 0.5f - lx) / radius, dy = (y + 0.5f - ly) / radius;
                    const float g = 0.7f * std::exp(-(dx * dx + dy * dy));
                    float* p = canvas.at(x, y);
                    // The sum may pass 1; canvasToImage clamps it.
                    p[0] += g * 0.95f, p[1] += g * 0.62f, p[2] += g * 0.30f;
                }
        }
}
