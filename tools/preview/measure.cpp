/*
 * Puts numbers on how readable a drawn gauge is: how much of each text's ink shows through the art
 * above it, which see-through region it sits in, and how a needle hides texts and stands out as it
 * turns. measureTexts and sweepNeedle fill reports, and describeMeasurements and describeSweep
 * turn those into lines of text. Both measures rest on the canvas's transmittance, the share of
 * what lies beneath that still shows, so measureTexts needs a frame that is already painted.
 * sweepNeedle paints its own frame once, without the needle, and works the needle's cover in by
 * arithmetic at each position.
 */
#include "measure.h"

#include "render_facts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The mean transmittance over the text, each pixel weighted by how much ink it carries. Two pixels
// with coverage 1 and 0.5 and transmittance 1 and 0.2 give (1 + 0.1) / 1.5, about 73 %.
static float shareShowing(const Rendered& r, const TextMask& mask) {
    double total = 0, showing = 0;
    // The canvas holds only the painted part of the screen. Ink outside it is left out of both
    // sums, so it counts neither as shown nor as hidden.
    const Box box = intersect(mask.box, r.canvas.bounds());
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const float c = mask.coverageAt(x, y);
            total += c;
            showing += c * r.transmittance[r.canvas.index(x, y)];
        }
    // A text without ink in the painted part has nothing hidden, and returning 1 avoids dividing 0
    // by 0.
    return total > 0 ? float(showing / total) : 1.0f;
}

// The see-through region around (x, y), grown no further than `limit`; `enclosed` is false
// when it reaches the limit's edge (the text sits in the open, not in a cut-out).
static Box seeThroughRegion(const Rendered& r, int x, int y, const Box& limit, bool& enclosed) {
    // A flood fill from (x, y) over pixels at or above the seeThrough threshold. The start must
    // lie inside `limit`, and `limit` inside the canvas, as the indexes below are not checked
    // again; measureTexts sees to both.
    auto open = [&](int px, int py) {
        return r.transmittance[r.canvas.index(px, py)] >= seeThrough;
    };
    enclosed = true;
    Box region{x, y, x + 1, y + 1};
    std::vector<char> seen(size_t(limit.width()) * limit.height(), 0);
    std::vector<std::pair<int, int>> stack = {{x, y}};
    // Pixels are marked when they are pushed, not when they are popped, so each goes on the stack
    // at most once.
    seen[size_t(y - limit.y0) * limit.width() + (x - limit.x0)] = 1;
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        region = unite(region, {px, py, px + 1, py + 1});
        if (px == limit.x0 || py == limit.y0 || px == limit.x1 - 1 || py == limit.y1 - 1)
            enclosed = false;
        // Only the four direct neighbours are followed, so art pixels that touch just at their
        // corners still close a cut-out.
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

// Gives one report per text, in the order of r.texts, also for texts without ink. The middle of
// the ink decides both which cut-out a text belongs to and which layer of art it is measured on.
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
        // The bounds have to be tested before the transmittance is read, since the middle of a
        // text may lie outside the painted part. The test against `limit` also provides the start
        // that seeThroughRegion requires.
        if (mx >= painted.x0 && my >= painted.y0 && mx < painted.x1 && my < painted.y1 &&
            !limit.empty() && mx >= limit.x0 && my >= limit.y0 && mx < limit.x1 && my < limit.y1 &&
            r.transmittance[r.canvas.index(mx, my)] >= seeThrough) {
            rep.inCutOut = true;
            rep.cutOut = seeThroughRegion(r, mx, my, limit, rep.enclosed);
        }
        // In the art's own pixels: the lowest layer whose picture holds the ink's middle.
        for (const RenderedTexture& tex : r.textures) {
            float ix, iy;
            // The half moves from the pixel's corner to its centre. The corners of the ink box
            // further down are edges already and go in without it.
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
            // On a turned layer the left edge of the ink can land to the right in the image, as
            // after half a turn, so the ends are put in order.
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
        // `enclosed` is only set by measureTexts for a text in a cut-out, so inCutOut has to be
        // asked first.
        if (!r.inCutOut) {
            out += "; under the art (no cut-out)";
        } else if (!r.enclosed) {
            out += "; in the open (the see-through region is not closed by art)";
        } else {
            // The room is the gap between the ink and the cut-out's box on each side: ink x
            // 110..150 in a cut-out x 100..160 leaves 10 left and 10 right. A negative number
            // means the ink runs past that edge.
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

// Relative luminance of a stored (gamma-encoded) colour, as contrast ratios are defined.
static float luminance(const float rgb[3]) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(rgb[0]) + 0.7152f * linear(rgb[1]) + 0.0722f * linear(rgb[2]);
}

// Gives the same result whichever colour comes first, from 1 for equal luminance to 1.05 / 0.05 =
// 21 for white on black. The 0.05 also keeps the divisor above zero.
static float contrastRatio(const float a[3], const float b[3]) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The texels of the image that are not clear, as a box of texels; empty for a clear image.
static Box inkedTexels(const SampledImage& image) {
    // Starts inside out, with the low corner at the far end and the high corner at 0, so the first
    // inked texel sets all four sides. A clear image leaves it that way, which sweepNeedle tests
    // with empty().
    Box box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.rgba[(size_t(y) * image.width + x) * 4 + 3] > 0.0f)
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                       std::max(box.y1, y + 1)};
    return box;
}

// The screen pixels that the texels in `texels` can touch, turned as placed, with a pixel of
// room for the bilinear reach.
static Box screenBoxOf(const Placement& p, const SampledImage& image, const Box& texels) {
    const double a = double(p.rotation) * facts::turnRadians;
    const double c = std::cos(a), s = std::sin(a);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    // A turned rectangle has its extremes at its corners, so four points are enough.
    for (int tx : {texels.x0, texels.x1})
        for (int ty : {texels.y0, texels.y1}) {
            // The texel's distance from the pivot in screen pixels, before turning. For a
            // 256-texel image drawn 128 wide with centreX 0.5, texel 192 gives 96 - 64 = 32.
            const double u = double(tx) * p.width / image.width - p.centreX * p.width;
            const double v = double(ty) * p.height / image.height - p.centreY * p.height;
            const double x = p.pivotX + u * c - v * s, y = p.pivotY + u * s + v * c;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    return {int(std::floor(minX)) - 2, int(std::floor(minY)) - 2, int(std::ceil(maxX)) + 2,
            int(std::ceil(maxY)) + 2};
}

// The box around the pivot that the needle's square reaches at any rotation.
static Box reachAtAnyTurn(const Placement& p) {
    // The longer side from the pivot in each direction leads to the farthest corner, whose
    // distance is the radius of the full turn. A 100x100 square turned about its middle reaches
    // about 70.7 pixels.
    const float rx = std::max(p.centreX, 1 - p.centreX) * p.width;
    const float ry = std::max(p.centreY, 1 - p.centreY) * p.height;
    const float r = std::sqrt(rx * rx + ry * ry);
    return {int(std::floor(p.pivotX - r)) - 1, int(std::floor(p.pivotY - r)) - 1,
            int(std::ceil(p.pivotX + r)) + 1, int(std::ceil(p.pivotY + r)) + 1};
}

// Takes the needle out of the draws, paints the rest once, and then tries the needle at evenly
// spaced rotations from rest to full. For each text it keeps the lowest share that shows, and for
// the needle the lowest contrast, both with the position where they occurred.
NeedleSweep sweepNeedle(const std::vector<Draw>& draws, int needleLevel, const NeedleTravel& travel,
                        const RenderOptions& options, TextureStore& store) {
    NeedleSweep out;
    std::vector<Draw> rest;
    const TextureDraw* needle = nullptr;
    for (const Draw& d : draws) {
        // Only the first texture on the needle's level is taken; a later one on that level stays
        // with the art. The pointer refers into `draws`, so the caller's vector must stay
        // unchanged during the sweep.
        if (d.kind == DrawKind::Texture && d.texture.level == needleLevel && !needle)
            needle = &d.texture;
        else
            rest.push_back(d);
    }
    Rendered frame = layoutFrame(rest, options, store);
    Box part = partToPaint(frame, drawnBounds(frame));
    Placement placed;
    std::shared_ptr<const SampledImage> image;
    if (needle && !needle->path.empty()) {
        placed = placeTexture(*needle, options.width, options.height);
        image = store.shown(localFile(needle->path, options.paths, options.root), placed.width,
                            placed.height);
        // The needle's whole circle is painted too, because the contrast needs the art beneath it
        // at every position, not only where it rests.
        if (image) part = unite(part, reachAtAnyTurn(placed));
    }
    paintFrame(frame, intersect(part, {0, 0, options.width, options.height}));

    for (const RenderedText& t : frame.texts) {
        out.texts.push_back(t.draw.text);
        out.withoutNeedle.push_back(shareShowing(frame, t.mask));
    }
    // The sweep can only lower these values. A text that the needle does not reach keeps its share
    // without the needle, and position 0.
    out.worstShows = out.withoutNeedle;
    out.worstAt.assign(out.texts.size(), 0.0f);
    if (!image) return out;
    out.hasNeedle = true;

    const float alpha = std::clamp(needle->a, 0.0f, 1.0f);
    const float tint[3] = {needle->r, needle->g, needle->b};
    const Box held = frame.canvas.bounds();
    // A needle fills little of its square: only the part it inks is read at each position.
    const Box inked = inkedTexels(*image);
    if (inked.empty()) return out;
    // Far above any possible contrast, so the first position measured replaces it.
    out.contrast = 1e9f;
    // At least one step keeps the division below valid. Both ends are included, so 50 steps give
    // 51 positions, 2 % apart.
    const int steps = std::max(1, travel.steps);
    std::vector<float> ratios;
    for (int step = 0; step <= steps; ++step) {
        const float along = float(step) / float(steps);
        Placement p = placed;
        p.rotation = travel.rest + (travel.full - travel.rest) * along;
        const LayerSampler layer(*image, p);
        const Box reach = intersect(screenBoxOf(p, *image, inked), held);
        for (size_t i = 0; i < frame.texts.size(); ++i) {
            const TextMask& mask = frame.texts[i].mask;
            const Box box = intersect(mask.box, held);
            double total = 0, showing = 0;
            for (int y = box.y0; y < box.y1; ++y)
                for (int x = box.x0; x < box.x1; ++x) {
                    const float c = mask.coverageAt(x, y);
                    if (c <= 0) continue;
                    // The needle's cover multiplies what the art already lets through: 0.8 under a
                    // needle pixel of alpha 0.5 leaves 0.4. Outside `reach` the sampler need not
                    // be asked.
                    float under = frame.transmittance[frame.canvas.index(x, y)];
                    float v4[4];
                    if (x >= reach.x0 && y >= reach.y0 && x < reach.x1 && y < reach.y1 &&
                        layer.at(x, y, v4))
                        under *= 1.0f - v4[3] * alpha;
                    total += c;
                    showing += c * under;
                }
            const float shows = total > 0 ? float(showing / total) : 1.0f;
            // With the strict comparison the earliest of several equally bad positions is the one
            // reported.
            if (shows < out.worstShows[i]) out.worstShows[i] = shows, out.worstAt[i] = along;
        }
        ratios.clear();
        for (int y = reach.y0; y < reach.y1; ++y)
            for (int x = reach.x0; x < reach.x1; ++x) {
                float v4[4];
                if (!layer.at(x, y, v4) || v4[3] < 0.5f) continue;
                // The needle's own colour there, straight, against the art as shown.
                float own[3];
                // Dividing by alpha undoes the premultiplied sample before the tint is applied.
                // The test above lets only alpha of 0.5 and up through, so the divisor is never
                // near zero.
                for (int k = 0; k < 3; ++k) own[k] = std::min(1.0f, v4[k] / v4[3] * tint[k]);
                ratios.push_back(contrastRatio(own, frame.canvas.at(x, y)));
            }
        // A position where no needle pixel is solid enough adds nothing to the contrast or to the
        // count, but its effect on the texts is already recorded.
        if (ratios.empty()) continue;
        // Of 250 ratios the one at index 25 in rising order is taken; with fewer than 10 the index
        // is 0, the lowest. nth_element puts that one in place without sorting the rest.
        const size_t tenth = ratios.size() / 10;
        std::nth_element(ratios.begin(), ratios.begin() + tenth, ratios.end());
        if (ratios[tenth] < out.contrast) out.contrast = ratios[tenth], out.contrastAt = along;
        ++out.positions;
    }
    // No position gave a contrast, so the large starting value must not reach the report.
    if (out.positions == 0) out.contrast = 0;
    return out;
}

std::string describeSweep(const NeedleSweep& s) {
    if (!s.hasNeedle) return "no needle to sweep\n";
    std::string out;
    char line[512];
    // This counts the positions that gave a contrast, so it can be lower than the number of
    // rotations tried.
    std::snprintf(line, sizeof line, "over the needle's travel, %d positions from rest to full:\n",
                  s.positions);
    out += line;
    for (size_t i = 0; i < s.texts.size(); ++i) {
        std::snprintf(line, sizeof line,
                      "\"%s\": worst %.0f%% shows, %.0f%% of the way; %.0f%% without the needle\n",
                      plainText(s.texts[i]).c_str(), s.worstShows[i] * 100.0, s.worstAt[i] * 100.0,
                      s.withoutNeedle[i] * 100.0);
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "needle contrast %.1f:1 at its worst position, %.0f%% of the way (10th "
                  "percentile of its pixels against the art under them)\n",
                  double(s.contrast), double(s.contrastAt) * 100.0);
    out += line;
    return out;
}
