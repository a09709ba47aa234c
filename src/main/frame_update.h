// One pass of the frame loop: refresh HudState, run the menu, decide visibility, then fade,
// build the speed text, run the timers and the mileage, and draw the gauge.
#pragma once

#include "state/hud_state.h"

// A full pass: the steps above. Its rectangles and texts go into the draw list.
void updateFrame();
// A light pass, on the frames between two full passes: the last full pass's rectangles and
// texts again, and the menu's disables. No textures (they stay up for their 100 ms), no
// input and no game state.
void replayFrame();

// Whether this frame's pass is a full one: 28 - update_hertz ms since the last full pass,
// as the loop once waited, so everything timed per pass keeps its pace. The first pass of a
// start is full.
bool fullPassDue();
void restartFrameSchedule(); // at each start: its first pass is full
