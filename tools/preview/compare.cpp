/*
 * Compares two pictures pixel by pixel and gathers the result in a Difference, which closeEnough
 * judges and describeDifference puts into words. differenceMap goes back to the pictures and
 * applies the same test per pixel.
 */
#include "compare.h"

#include <cstdio>
#include <cstdlib>

// The largest of the three colour differences; alpha is ignored. Both images must hold (x, y) and
// have three channels, which callers check with comparable first.
static int pixelDifference(const Image& a, const Image& b, int x, int y) {
    const unsigned char *p = a.at(x, y), *q = b.at(x, y);
    int worst = 0;
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(p[k]) - int(q[k])));
    return worst;
}

static bool comparable(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.channels >= 3 && b.channels >= 3;
}

Difference compareImages(const Image& fresh, const Image& recorded, int tolerance) {
    Difference d;
    if (!comparable(fresh, recorded)) {
        d.sameSize = false;
        return d;
    }
    d.total = (long long)fresh.width * fresh.height;
    for (int y = 0; y < fresh.height; ++y)
        for (int x = 0; x < fresh.width; ++x) {
            const int diff = pixelDifference(fresh, recorded, x, y);
            // Tracked within the tolerance too, so a passing comparison can still report its
            // largest difference. The strict test keeps the first such pixel in row order.
            if (diff > d.worst) d.worst = diff, d.worstX = x, d.worstY = y;
            if (diff > tolerance) {
                ++d.differing;
                d.where = unite(d.where, {x, y, x + 1, y + 1});
            }
        }
    return d;
}

bool closeEnough(const Difference& d, double allowedShare) {
    // The allowance is cut to whole pixels: a share of 0.001 of 2500 pixels is 2.5, so 2 pass and
    // 3 fail.
    return d.sameSize && d.differing <= (long long)(allowedShare * double(d.total));
}

std::string describeDifference(const Difference& d, int tolerance) {
    char text[400];
    if (!d.sameSize) return "the pictures differ in size";
    if (d.differing == 0) {
        std::snprintf(text, sizeof text, "no pixel differs by more than %d (largest %d)", tolerance,
                      d.worst);
        return text;
    }
    // The box's ends are exclusive, hence the - 1 to name the last differing pixel.
    std::snprintf(text, sizeof text,
                  "%lld of %lld pixels (%.3f%%) differ by more than %d, within x %d..%d y "
                  "%d..%d; the largest difference is %d at (%d, %d)",
                  d.differing, d.total, 100.0 * double(d.differing) / double(d.total), tolerance,
                  d.where.x0, d.where.x1 - 1, d.where.y0, d.where.y1 - 1, d.worst, d.worstX,
                  d.worstY);
    return text;
}

Image differenceMap(const Image& fresh, const Image& recorded, int tolerance) {
    Image map = makeImage(recorded.width, recorded.height, 3);
    for (int y = 0; y < recorded.height; ++y)
        for (int x = 0; x < recorded.width; ++x) {
            const unsigned char* q = recorded.at(x, y);
            unsigned char* m = map.at(x, y);
            // The && keeps fresh from being read when the sizes don't match; the map is then just
            // the dimmed recording.
            const bool differs =
                comparable(fresh, recorded) && pixelDifference(fresh, recorded, x, y) > tolerance;
            for (int k = 0; k < 3; ++k) m[k] = static_cast<unsigned char>(q[k] / 4);
            if (differs) m[0] = 255, m[1] = 0, m[2] = 0;
        }
    return map;
}
