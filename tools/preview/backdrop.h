// What lies behind the gauge in a preview: a dim street at dusk, drawn from a few shapes,
// so a gauge is judged against something like the game and not against white. The same
// scene at every screen shape: sizes follow the height, and a wider screen shows more of
// the street to each side.
#pragma once

#include "canvas.h"

// Paints the part of the screen that the canvas holds.
void paintDuskStreet(Canvas& canvas);
