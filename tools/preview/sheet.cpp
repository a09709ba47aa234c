#include "sheet.h"

#include "render_facts.h"
#include "text_layer.h"

#include <cmath>

void drawLabel(Canvas& canvas, const std::string& text, float x, float y, float pixels, float r,
               float g, float b, bool centred) {
    TextDraw t;
    t.text = text;
    t.font = 0;
    t.scaleX = t.scaleY = pixels / (facts::emPerScaleH * canvas.height);
    t.r = int(r * 255), t.g = int(g * 255), t.b = int(b * 255), t.a = 255;
    t.centre = centred ? 1 : 0;
    t.x = x / canvas.width;
    t.y = y / canvas.height;
    drawTextMask(canvas, rasteriseText(t, canvas.width, canvas.height));
}

Image makeSheet(const std::vector<SheetCell>& cells, int columns, const std::string& title) {
    constexpr int pad = 14, captionHeight = 30, titleHeight = 40;
    constexpr float captionPx = 19, titlePx = 24;
    int cellW = 1, cellH = 1;
    for (const SheetCell& c : cells) cellW = std::max(cellW, c.image.width);
    for (const SheetCell& c : cells) cellH = std::max(cellH, c.image.height);
    columns = std::max(1, std::min(columns, int(cells.size())));
    const int rows = (int(cells.size()) + columns - 1) / columns;
    const int top = title.empty() ? pad : titleHeight + pad;
    const int W = pad + columns * (cellW + pad), H = top + rows * (cellH + captionHeight + pad);
    Canvas canvas = makeCanvas(W, H);
    for (float& v : canvas.rgb) v = 0.09f;
    if (!title.empty()) drawLabel(canvas, title, pad, 8, titlePx, 0.92f, 0.92f, 0.92f, false);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Image& img = cells[i].image;
        const int cx = pad + int(i % columns) * (cellW + pad);
        const int cy = top + int(i / columns) * (cellH + captionHeight + pad);
        const int ox = cx + (cellW - img.width) / 2, oy = cy + (cellH - img.height) / 2;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const unsigned char* p = img.at(x, y);
                const float a = img.channels == 4 ? p[3] / 255.0f : 1.0f;
                blendOver(canvas.at(ox + x, oy + y), p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f,
                          a);
            }
        drawLabel(canvas, cells[i].caption, cx + cellW / 2.0f, cy + cellH + 4.0f, captionPx, 0.8f,
                  0.8f, 0.8f, true);
    }
    return canvasToImage(canvas);
}
