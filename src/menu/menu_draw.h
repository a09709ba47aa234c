// The menu panel at the left edge: title block, the current menu's title bar, one line per
// child (with a value bar for Adjust items) and the highlight. Shifted left by menuSlide.
// Drawn at full strength: the panel does not fade with the gauge.
#pragma once

#include <string>

struct MenuItem;

void drawMenu();
// One line text in the menu's style: font 0, white, or black when selected.
void drawMenuLine(float x, float y, float scale, const std::string& text, bool selected);
// "Label", "Label: ~g~ ON", "Label: ~r~ OFF" or "Label: <<value>>", by the item's kind.
std::string menuLineText(const MenuItem& item);
