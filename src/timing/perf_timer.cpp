#include "timing/perf_timer.h"

PerfTimerState PerfTimer;

// FIXME: the timer's runs are not built yet; the frame calls these at their place.
void runAccelerationTimer() {}
void runDecelerationTimer() {}
