// The performance timer: a stopwatch for runs between two speeds set in the menu, shown as
// "~r~SET", "~g~READY", the running time and "~b~TIME", with the elapsed seconds below.
// A run whose Stop lies above its Start accelerates; below, it decelerates.
#pragma once

#include <cstdint>

enum class TimerPhase { Set = 0, Ready = 1, Running = 2, Done = 3 };

struct PerfTimerState {
    int enabled = 0; // switched on by the menu's "READY"
    TimerPhase phase = TimerPhase::Set;
    // Start and Stop are in the display unit (speed_units), 0 .. 500, compared with the
    // speed in that unit and never converted when the unit changes. Stop's initial value
    // is replaced by the unit's default at every script start.
    float startSpeed = 0.0f;
    float stopSpeed = 27.7778f;
    uint32_t startTick = 0;    // tickCount() when timing began, moved on by held stretches
    uint32_t nowTick = 0;      // tickCount() of the latest timing update
    float speed = 0.0f;        // this frame's speed in the display unit
    int vehicle = 0;           // this frame's vehicle of the player's ped
    bool recordPending = true; // the next finished run goes to the board
};
extern PerfTimerState PerfTimer;

// One frame of a run; the frame update picks the direction from Start and Stop.
void runAccelerationTimer();
void runDecelerationTimer();

// A stretch of `ms` just ended that counts nothing towards a run: both ticks move on by it,
// so the time shown stays as it was and a run in progress goes on without it. Any difference,
// a clock that jumped back included, leaves the run its time before and after the stretch.
void holdRunClock(uint32_t ms);

// The menu's "READY": back to SET, switched on or off, the next run recorded.
void toggleTimer();

// Start 0 and Stop 100 under km/h, 60 under mph, 27.7778 under m/s or an unknown unit (the
// same 100 km/h at factor 1.0). Run at script start and by the "kmph" and "mph" entries.
void setDefaultTimerSpeeds(int speedUnits);

// At script start: the timer off, the board hidden, Start and Stop for the unit just
// loaded. The run itself, the board's records and the mileage keep their values.
void resetTimerMenuValues();
// The timing room as at load: no run, an empty board, no mileage. A script start keeps them
// (resetTimerMenuValues aside).
void resetTimingState();
