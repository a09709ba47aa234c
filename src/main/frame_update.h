// One pass of the frame loop: refresh HudState, run the menu, decide visibility, then fade,
// build the speed text, run the timers and the mileage, and draw the gauge.
#pragma once

#include "state/hud_state.h"

void updateFrame();
