/*
 * Turns a list of draws into a picture in two stages. Layout sorts the draws by kind, rasterises
 * texts, and places and loads textures without touching a pixel; painting then fills a canvas for
 * a chosen part of the screen from that layout. The layout must come first, because painting and
 * both bounds functions read only what it stored. Texture order is settled in layout, and painting
 * just follows it.
 */
#include "render.h"

#include "backdrop.h"
#include "render_facts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

static void drawRectangle(Canvas& canvas, const RectDraw& r) {
    const float W = float(canvas.screenWidth), H = float(canvas.screenHeight);
    // Pixels whose centres lie inside: from ceil(edge - 0.5) up to, not including, the far
    // edge's.
    const float left = (r.x - r.width / 2) * W, right = (r.x + r.width / 2) * W;
    const float top = (r.y - r.height / 2) * H, bottom = (r.y + r.height / 2) * H;
    // The half-open rule gives a pixel to one side only of a shared edge, so abutting rectangles
    // neither overlap nor leave a gap. With an edge at 10.5, ceil(10.0) is 10: a rectangle
    // starting there takes pixel 10, and one ending there stops at pixel 9.
    const Box box = intersect({int(std::ceil(left - 0.5f)), int(std::ceil(top - 0.5f)),
                               int(std::ceil(right - 0.5f)), int(std::ceil(bottom - 0.5f))},
                              canvas.bounds());
    const float a = std::clamp(r.a, 0, 255) / 255.0f;
    const float c[3] = {std::clamp(r.r, 0, 255) / 255.0f, std::clamp(r.g, 0, 255) / 255.0f,
                        std::clamp(r.b, 0, 255) / 255.0f};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) blendOver(canvas.at(x, y), c[0], c[1], c[2], a);
}

Rendered layoutFrame(const std::vector<Draw>& draws, const RenderOptions& options,
                     TextureStore& store) {
    Rendered out;
    out.screenWidth = options.width;
    out.screenHeight = options.height;
    out.backdrop = options.backdrop;
    // The store's warnings build up across frames; remembering the count lets this frame report
    // only those its own loads add.
    const size_t warnedBefore = store.warnings().size();
    std::vector<const TextureDraw*> textures;
    for (const Draw& d : draws) {
        if (d.kind == DrawKind::Rect) out.rects.push_back(d.rect);
        if (d.kind == DrawKind::Texture) textures.push_back(&d.texture);
        if (d.kind == DrawKind::Text)
            out.texts.push_back({d.text, rasteriseText(d.text, options.width, options.height)});
    }

    // The textures lie above the rest, lowest level first; equal levels in issue order.
    static_assert(facts::texturesAboveTexts);
    // The sort must be stable, or textures of equal level would lose their issue order and could
    // swap which covers which.
    std::stable_sort(
        textures.begin(), textures.end(),
        [](const TextureDraw* a, const TextureDraw* b) { return a->level < b->level; });
    const float aspect = float(options.width) / float(options.height);
    bool aspectWarned = false;
    for (const TextureDraw* t : textures) {
        if (t->path.empty()) continue; // an id the host never handed out: nothing to draw
        // The tolerance is 1% of the picture's aspect: at 16:9, about 1.778, a passed 1.77 is
        // accepted and 1.6 warns, once per layout.
        if (!aspectWarned && std::fabs(t->aspect - aspect) > 0.01f * aspect) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the plugin passed aspect %.4g, the picture's is %.4g: textures are "
                          "drawn as the plugin asked, so squares come out stretched",
                          double(t->aspect), double(aspect));
            out.warnings.push_back(text);
            aspectWarned = true;
        }
        RenderedTexture r;
        r.draw = *t;
        r.file = localFile(t->path, options.paths, options.root);
        r.placement = placeTexture(*t, options.width, options.height);
        r.image = store.shown(r.file, r.placement.width, r.placement.height);
        // A texture without an image is left out entirely, so painting can dereference every
        // stored image.
        if (!r.image) continue;
        const Image* original = store.original(r.file);
        r.imageWidth = original->width;
        r.imageHeight = original->height;
        out.textures.push_back(std::move(r));
    }
    out.warnings.insert(out.warnings.end(), store.warnings().begin() + warnedBefore,
                        store.warnings().end());
    return out;
}

// Replaces the canvas and transmittance but leaves the layout alone, so one layout can be painted
// again for another part.
void paintFrame(Rendered& r, const Box& part) {
    r.canvas = makeCanvasPart(r.screenWidth, r.screenHeight, part);
    if (r.backdrop == Backdrop::Street) paintDuskStreet(r.canvas);
    // One value per pixel of the painted part, not of the screen, starting at 1 for nothing above;
    // only the texture layers receive it.
    r.transmittance.assign(size_t(r.canvas.width) * r.canvas.height, 1.0f);
    // The game's own rectangles first, then its texts above them, each in issue order.
    static_assert(facts::textsAboveRectangles);
    for (const RectDraw& rect : r.rects) drawRectangle(r.canvas, rect);
    for (const RenderedText& t : r.texts) drawTextMask(r.canvas, t.mask);
    for (const RenderedTexture& t : r.textures) {
        const float colour[4] = {t.draw.r, t.draw.g, t.draw.b, std::clamp(t.draw.a, 0.0f, 1.0f)};
        drawTextureLayer(r.canvas, *t.image, t.placement, colour, &r.transmittance);
    }
}

Rendered renderFrame(const std::vector<Draw>& draws, const RenderOptions& options,
                     TextureStore& store) {
    Rendered out = layoutFrame(draws, options, store);
    paintFrame(out, {0, 0, options.width, options.height});
    return out;
}

// Rectangles are not counted here, and anything beyond the screen is cut off.
Box drawnBounds(const Rendered& rendered) {
    Box box;
    for (const RenderedTexture& t : rendered.textures) box = unite(box, uprightBounds(t.placement));
    for (const RenderedText& t : rendered.texts) box = unite(box, t.mask.inkBox());
    return intersect(box, {0, 0, rendered.screenWidth, rendered.screenHeight});
}

Box partToPaint(const Rendered& rendered, const Box& area) {
    Box part = area;
    for (const RenderedTexture& t : rendered.textures) {
        const Box reach = placementBounds(t.placement);
        // One pixel of margin on each side of the texture's reach; the final intersection trims it
        // at the screen's edge.
        part = unite(part, {reach.x0 - 1, reach.y0 - 1, reach.x1 + 1, reach.y1 + 1});
    }
    for (const RenderedText& t : rendered.texts) part = unite(part, t.mask.box);
    return intersect(part, {0, 0, rendered.screenWidth, rendered.screenHeight});
}
