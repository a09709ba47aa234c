#include "measure.h"

#include <cmath>
#include <cstdio>

static float shareShowing(const Rendered& r, const TextMask& mask) {
    double total = 0, showing = 0;
    const Box box = intersect(mask.box, r.canvas.bounds());
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const float c = mask.coverageAt(x, y);
            total += c;
            showing += c * r.transmittance[r.canvas.index(x, y)];
        }
    return total > 0 ? float(showing / total) : 1.0f;
}

// The see-through region around (x, y), grown no further than `limit`; `enclosed` is false
// when it reaches the limit's edge (the text sits in the open, not in a cut-out).
static Box seeThroughRegion(const Rendered& r, int x, int y, const Box& limit, bool& enclosed) {
    auto open = [&](int px, int py) {
        return r.transmittance[r.canvas.index(px, py)] >= seeThrough;
    };
    enclosed = true;
    Box region{x, y, x + 1, y + 1};
    std::vector<char> seen(size_t(limit.width()) * limit.height(), 0);
    std::vector<std::pair<int, int>> stack = {{x, y}};
    seen[size_t(y - limit.y0) * limit.width() + (x - limit.x0)] = 1;
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        region = unite(region, {px, py, px + 1, py + 1});
        if (px == limit.x0 || py == limit.y0 || px == limit.x1 - 1 || py == limit.y1 - 1)
            enclosed = false;
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : next) {
            if (n[0] < limit.x0 || n[1] < limit.y0 || n[0] >= limit.x1 || n[1] >= limit.y1)
                continue;
            char& s = seen[size_t(n[1] - limit.y0) * limit.width() + (n[0] - limit.x0)];
            if (s || !open(n[0], n[1])) continue;
            s = 1;
            stack.push_back({n[0], n[1]});
        }
    }
    return region;
}

std::vector<TextPlacementReport> measureTexts(const Rendered& r) {
    Box art;
    for (const RenderedTexture& t : r.textures) art = unite(art, placementBounds(t.placement));
    // One pixel of room all round, so a region that reaches the art's edge is seen to leak.
    const Box limit =
        intersect({art.x0 - 1, art.y0 - 1, art.x1 + 1, art.y1 + 1}, r.canvas.bounds());

    std::vector<TextPlacementReport> reports;
    for (const RenderedText& t : r.texts) {
        TextPlacementReport rep;
        rep.text = t.draw.text;
        rep.ink = t.mask.inkBox();
        rep.shows = shareShowing(r, t.mask);
        if (rep.ink.empty()) {
            reports.push_back(rep);
            continue;
        }
        const int mx = (rep.ink.x0 + rep.ink.x1) / 2, my = (rep.ink.y0 + rep.ink.y1) / 2;
        const Box painted = r.canvas.bounds();
        if (mx >= painted.x0 && my >= painted.y0 && mx < painted.x1 && my < painted.y1 &&
            !limit.empty() && mx >= limit.x0 && my >= limit.y0 && mx < limit.x1 && my < limit.y1 &&
            r.transmittance[r.canvas.index(mx, my)] >= seeThrough) {
            rep.inCutOut = true;
            rep.cutOut = seeThroughRegion(r, mx, my, limit, rep.enclosed);
        }
        // In the art's own pixels: the lowest layer whose picture holds the ink's middle.
        for (const RenderedTexture& tex : r.textures) {
            float ix, iy;
            screenToImage(tex.placement, mx + 0.5f, my + 0.5f, tex.imageWidth, tex.imageHeight, ix,
                          iy);
            if (ix < 0 || iy < 0 || ix >= tex.imageWidth || iy >= tex.imageHeight) continue;
            rep.onArt = true;
            rep.artFile = tex.file;
            rep.artWidth = tex.imageWidth, rep.artHeight = tex.imageHeight;
            screenToImage(tex.placement, float(rep.ink.x0), float(rep.ink.y0), tex.imageWidth,
                          tex.imageHeight, rep.artX0, rep.artY0);
            screenToImage(tex.placement, float(rep.ink.x1), float(rep.ink.y1), tex.imageWidth,
                          tex.imageHeight, rep.artX1, rep.artY1);
            if (rep.artX0 > rep.artX1) std::swap(rep.artX0, rep.artX1);
            if (rep.artY0 > rep.artY1) std::swap(rep.artY0, rep.artY1);
            break;
        }
        reports.push_back(rep);
    }
    return reports;
}

std::string describeMeasurements(const std::vector<TextPlacementReport>& reports) {
    std::string out;
    char line[512];
    for (const TextPlacementReport& r : reports) {
        const std::string text = plainText(r.text);
        if (r.ink.empty()) {
            std::snprintf(line, sizeof line, "\"%s\": no ink\n", text.c_str());
            out += line;
            continue;
        }
        std::snprintf(line, sizeof line, "\"%s\": ink x %d..%d y %d..%d px, %.0f%% shows",
                      text.c_str(), r.ink.x0, r.ink.x1, r.ink.y0, r.ink.y1, r.shows * 100.0);
        out += line;
        if (r.onArt) {
            std::snprintf(line, sizeof line, "; in the %dx%d art x %.0f..%.0f y %.0f..%.0f",
                          r.artWidth, r.artHeight, double(r.artX0), double(r.artX1),
                          double(r.artY0), double(r.artY1));
            out += line;
        } else {
            out += "; off the art";
        }
        if (!r.inCutOut) {
            out += "; under the art (no cut-out)";
        } else if (!r.enclosed) {
            out += "; in the open (the see-through region is not closed by art)";
        } else {
            std::snprintf(line, sizeof line,
                          "; cut-out x %d..%d y %d..%d, room left %d right %d top %d bottom %d px",
                          r.cutOut.x0, r.cutOut.x1, r.cutOut.y0, r.cutOut.y1,
                          r.ink.x0 - r.cutOut.x0, r.cutOut.x1 - r.ink.x1, r.ink.y0 - r.cutOut.y0,
                          r.cutOut.y1 - r.ink.y1);
            out += line;
        }
        out += "\n";
    }
    return out;
}
