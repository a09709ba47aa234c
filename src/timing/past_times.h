// The board of past times, fastest first, shown while the menu is open.
#pragma once

extern int showPastTimes;

void drawPastTimesBoard();
