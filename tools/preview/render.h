// One frame of draw requests into the picture the game would show (render_facts.h): the
// backdrop, then rectangles and texts in the order they were issued, then the textures
// above them all by level. What each text and texture became is kept for measuring.
#pragma once

#include "canvas.h"
#include "text_layer.h"
#include "texture_layer.h"
#include "trace_read.h"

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
    int imageWidth = 0, imageHeight = 0; // the file's own size
};

struct Rendered {
    Canvas canvas;
    // Per pixel, the share of what lies under the textures that still shows (1: no
    // texture covers it, 0: an opaque one does).
    std::vector<float> transmittance;
    std::vector<RenderedText> texts;       // in issue order
    std::vector<RenderedTexture> textures; // in the order drawn, bottom first
    std::vector<std::string> warnings;
};

Rendered renderFrame(const std::vector<Draw>& draws, const RenderOptions& options,
                     TextureStore& store);

// The screen box of everything drawn (textures as if unturned, and text ink), inside the
// screen; empty for an empty frame.
Box drawnBounds(const Rendered& rendered);
