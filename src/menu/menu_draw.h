// The menu panel at the left edge: title block, the current menu's title bar, one line per
// child (with a value bar for Adjust items) and the highlight. Shifted left by menuSlide.
// Drawn at full strength: the panel does not fade with the gauge.
#pragma once

#include <cstddef>

struct MenuItem;

void drawMenu();
// One line text in the menu's style: font 0, white, or black when selected.
void drawMenuLine(float x, float y, float scale, const char* text, bool selected);
// "Label", "Label: ~g~ ON", "Label: ~r~ OFF" or "Label: <<value>>" (a number, or a Choice
// item's name for its value), by the item's kind, in the caller's buffer: the panel
// allocates nothing while it is open.
constexpr size_t menuLineSize = 96;
const char* menuLineText(const MenuItem& item, char (&out)[menuLineSize]);
