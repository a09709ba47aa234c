#include "timing/past_times.h"

int showPastTimes = 0;

// FIXME: the board is not built yet.
void drawPastTimesBoard() {}
