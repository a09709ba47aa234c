// The performance timer: runs between two speeds, timed with SET, READY and TIME.
#pragma once

struct PerfTimerState {
    int enabled = 0;
    float startSpeed = 0.0f;    // m/s
    float stopSpeed = 27.7778f; // m/s, 100 km/h
};
extern PerfTimerState PerfTimer;

void runAccelerationTimer();
void runDecelerationTimer();
