// Several pictures on one sheet, in a grid, each with a caption under it and a title
// above them all: the demo's pages and the skin author's overview.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

struct SheetCell {
    Image image; // RGB or RGBA
    std::string caption;
};

Image makeSheet(const std::vector<SheetCell>& cells, int columns, const std::string& title);

// A line of plain text at (x, y) (top left), `pixels` high em, in colour (r, g, b), for
// captions: the preview's own lettering, not the game's.
void drawLabel(Canvas& canvas, const std::string& text, float x, float y, float pixels, float r,
               float g, float b, bool centred);
