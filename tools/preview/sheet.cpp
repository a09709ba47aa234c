/*
 * Builds a contact sheet in two passes: the pictures are first measured into column widths and row
 * heights, which fix the canvas size, then each is blended in with its caption. The lettering goes
 * through the same text rasteriser as the frames, so sizes and positions are turned into the
 * shares of a screen that it takes, with the canvas standing as the screen.
 */
#include "sheet.h"

#include "render_facts.h"
#include "text_layer.h"

#include <algorithm>
#include <cmath>
#include <vector>

void drawLabel(Canvas& canvas, const std::string& text, float x, float y, float pixels, float r,
               float g, float b, bool centred) {
    TextDraw t;
    t.text = text;
    t.font = 0;
    // The inverse of the em rule, so the canvas height cancels out: 19 px on a 1080-line sheet
    // gives 19 / 49.68, a scale of about 0.38.
    t.scaleX = t.scaleY = pixels / (facts::emPerScaleH * canvas.height);
    t.r = int(r * 255), t.g = int(g * 255), t.b = int(b * 255), t.a = 255;
    t.centre = centred ? 1 : 0;
    t.x = x / canvas.width;
    t.y = y / canvas.height;
    drawTextMask(canvas, rasteriseText(t, canvas.width, canvas.height));
}

// Laid out tight: each column as wide as its widest picture, each row as tall as its tallest,
// every picture at the top of its cell with its caption right under it.
Image makeSheet(const std::vector<SheetCell>& cells, int columns, const std::string& title) {
    constexpr int pad = 14, captionHeight = 30, titleHeight = 40;
    constexpr float captionPx = 19, titlePx = 24;
    // At least one column keeps the divisions below valid with no cells; 7 cells in 3 columns make
    // (7 + 2) / 3 = 3 rows.
    columns = std::max(1, std::min(columns, int(cells.size())));
    const int rows = (int(cells.size()) + columns - 1) / columns;
    std::vector<int> colW(size_t(columns), 1), rowH(size_t(rows), 1);
    for (size_t i = 0; i < cells.size(); ++i) {
        int& w = colW[i % columns];
        int& h = rowH[i / columns];
        w = std::max(w, cells[i].image.width);
        h = std::max(h, cells[i].image.height);
    }
    std::vector<int> colX(colW.size()), rowY(rowH.size());
    const int top = title.empty() ? pad : titleHeight + pad;
    int W = pad, H = top;
    // Columns 100 and 60 wide start at x 14 and 128, and W ends at 202 with the right margin
    // included.
    for (int c = 0; c < columns; ++c) colX[c] = W, W += colW[c] + pad;
    for (int r = 0; r < rows; ++r) rowY[r] = H, H += rowH[r] + captionHeight + pad;
    Canvas canvas = makeCanvas(W, H);
    for (float& v : canvas.rgb) v = 0.09f;
    if (!title.empty()) drawLabel(canvas, title, pad, 8, titlePx, 0.92f, 0.92f, 0.92f, false);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Image& img = cells[i].image;
        const int column = int(i % columns);
        const int ox = colX[column] + (colW[column] - img.width) / 2, oy = rowY[i / columns];
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const unsigned char* p = img.at(x, y);
                // RGB pictures have no fourth byte to read and count as opaque.
                const float a = img.channels == 4 ? p[3] / 255.0f : 1.0f;
                blendOver(canvas.at(ox + x, oy + y), p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f,
                          a);
            }
        drawLabel(canvas, cells[i].caption, ox + img.width / 2.0f, oy + img.height + 4.0f,
                  captionPx, 0.8f, 0.8f, 0.8f, true);
    }
    return canvasToImage(canvas);
}
