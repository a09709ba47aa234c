#include "timing/past_times.h"

std::forward_list<PastTime> pastTimes;
int latestIndex = 0;
int showPastTimes = 0;

// FIXME: the board is not built yet.
void recordRun(float, float, float) {}
void drawPastTimesBoard() {}

void resetPastTimes() {
    latestIndex = 0;
    pastTimes.clear();
}
