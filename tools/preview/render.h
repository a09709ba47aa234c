// One frame of draw requests into the picture the game would show (render_facts.h): the
// backdrop, then rectangles and texts in the order they were issued, then the textures
// above them all by level. What each text and texture became is kept for measuring.
//
// In two steps, so that a picture of the gauge's corner paints only that corner: the layout
// (texts rasterised, textures placed, their images at the shown size) tells where
// everything lies, then the painting fills the part of the screen asked for.
#pragma once

#include "canvas.h"
#include "text_layer.h"
#include "texture_layer.h"
#include "trace_read.h"

#include <memory>
#include <string>
#include <vector>

enum class Backdrop { None, Street };

struct RenderOptions {
    int width = 1920, height = 1080;
    Backdrop backdrop = Backdrop::Street;
    PathMap paths = defaultPathMap();
    std::string root; // for relative file names in a trace
};

struct RenderedText {
    TextDraw draw;
    TextMask mask;
};
struct RenderedTexture {
    TextureDraw draw;
    std::string file; // the local file drawn
    Placement placement;
    int imageWidth = 0, imageHeight = 0;       // the file's own size
    std::shared_ptr<const SampledImage> image; // at the shown size
};

struct Rendered {
    int screenWidth = 0, screenHeight = 0;
    Backdrop backdrop = Backdrop::Street;
    Canvas canvas; // the painted part; nothing before paintFrame
    // Per pixel of the canvas (canvas.index), the share of what lies under the textures that
    // still shows (1: no texture covers it, 0: an opaque one does).
    std::vector<float> transmittance;
    std::vector<RectDraw> rects;           // in issue order
    std::vector<RenderedText> texts;       // in issue order
    std::vector<RenderedTexture> textures; // in the order drawn, bottom first
    std::vector<std::string> warnings;
};

// Everything but the painting.
Rendered layoutFrame(const std::vector<Draw>& draws, const RenderOptions& options,
                     TextureStore& store);
// Paints the laid-out frame on the part of the screen within `part`.
void paintFrame(Rendered& rendered, const Box& part);
// Both, on the whole screen.
Rendered renderFrame(const std::vector<Draw>& draws, const RenderOptions& options,
                     TextureStore& store);

// The screen box of everything drawn (textures as if unturned, and text ink), inside the
// screen; empty for an empty frame. Known from the layout.
Box drawnBounds(const Rendered& rendered);
// The part to paint for a picture of `area` that may be measured (measure.h): the area, and
// what measuring reads around the texts, which is every texture's reach one pixel round and
// every text's box.
Box partToPaint(const Rendered& rendered, const Box& area);
