// The board of past times: every recorded run, fastest first, shown while the menu is open
// and "Show past times" is on. Memory only; gone with the game or a reset (with
// save_past_times=1 each run is also kept in a file: timing/past_times_file.h).
#pragma once

#include "timing/vehicle_name.h"

#include <forward_list>
#include <string>

struct PastTime {
    int startSpeed;   // the timer's Start at recording time, truncated
    int stopSpeed;    // the timer's Stop at recording time, truncated
    std::string unit; // unitName() at recording time
    float seconds;
    int run = 0;           // TimerRun: between Start and Stop, or over a distance
    int trapSpeed = 0;     // a distance run's speed at the line, display unit, truncated
    VehicleName vehicle{}; // the vehicle of the pass that recorded it
};

// A row ends with the vehicle's name, cut to this many characters: the longest row keeps to
// the screen on 16:9 and 4:3 (the preview measures it, make demo).
constexpr size_t boardNameChars = 16;

extern std::forward_list<PastTime> pastTimes; // ascending by seconds
extern int latestIndex;                       // position of the latest record
extern int showPastTimes;

// Called by the timer's Done phase; clears the timer's recordPending. A run between Start
// and Stop, and one over a distance (TimerRun) with its speed at the line in the display
// unit.
void recordRun(float seconds, float startSpeed, float stopSpeed);
void recordDistanceRun(float seconds, int run, float trapSpeed);
void drawPastTimesBoard();
void resetPastTimes(); // the menu's "Reset times board"
