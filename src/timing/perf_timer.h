// The performance timer: a stopwatch for runs between two speeds set in the menu, or over
// the eighth or the quarter mile from a standstill, shown as "~r~SET", "~g~READY", the
// running time and "~b~TIME", with the elapsed seconds below (and a distance run's speed at
// the line under them). A speed run whose Stop lies above its Start accelerates; below, it
// decelerates.
#pragma once

#include <cstdint>

enum class TimerPhase { Set = 0, Ready = 1, Running = 2, Done = 3 };

// What a run times, the setting timer_run: between Start and Stop, or a distance from a
// standstill. The menu's names, and each run's distance in metres (0: none).
enum TimerRun { TimerRunSpeed = 0, TimerRunEighthMile = 1, TimerRunQuarterMile = 2 };
inline constexpr const char* timerRunNames[] = {"Speed", "1/8 mile", "1/4 mile"};
inline constexpr double timerRunMetres[] = {0.0, 201.168, 402.336};
// A distance run arms once the vehicle is slower than this: it starts from a standstill.
constexpr float armingSpeed = 0.5f; // m/s

// The timer's look at the vehicle on its last step, on the run's clock: the instant a run
// crosses a threshold lies between it and the step that sees the crossing.
struct TimerSample {
    bool taken = false;    // none yet in this arming
    uint32_t tick = 0;     // the step's tickCount(), moved on by held stretches as the run is
    float speed = 0.0f;    // m/s
    bool standing = false; // READY held there: the game said the vehicle stood
};

// From a standstill a run starts where the speed crosses this, about 1 km/h: the game's
// standing-still test lets go at an unknown speed, and the first turn of the wheels is
// where a watch on the road starts too.
constexpr float movingSpeed = 0.3f; // m/s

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
    // timer_run as it was when the timer was armed: the run under way is timed and recorded
    // as that one, whatever the setting says since.
    int run = TimerRunSpeed;

    TimerSample last;          // the previous step's look, for the crossings between
    bool startFound = false;   // a rolling start crossed Start on its SET pass, at startTick
    bool startPending = false; // running from a standstill, not yet at movingSpeed
    double metres = 0.0;       // driven since the run's start, from the speed over the clock
    bool reachedLine = false;  // a distance run ended at its distance, not by its time-out
    float trapSpeed = 0.0f;    // the speed there, m/s
};
extern PerfTimerState PerfTimer;

// One frame of a run; the frame update picks the distance run from the armed run, and for a
// speed run the direction from Start and Stop.
void runAccelerationTimer();
void runDecelerationTimer();
void runDistanceTimer();

// A stretch of `ms` just ended that counts nothing towards a run: both ticks and the last
// step's sample move on by it, so the time shown stays as it was, a run in progress goes on
// without it, and no crossing is placed inside it. Any difference, a clock that jumped back
// included, leaves the run its time before and after the stretch.
void holdRunClock(uint32_t ms);

// The menu's "READY": back to SET, switched on or off, the next run recorded, of the run type
// timer_run names then.
void toggleTimer();

// A new run type chosen in the menu while the timer is on: back to SET as a new arming, of
// that type, the timer left on. A run under way is dropped, not recorded.
void rearmTimer();

// Start 0 and Stop 100 under km/h, 60 under mph, 27.7778 under m/s or an unknown unit (the
// same 100 km/h at factor 1.0). Run at script start and by the "kmph" and "mph" entries.
void setDefaultTimerSpeeds(int speedUnits);

// At script start: the timer off, the board hidden, Start and Stop for the unit just
// loaded. The run itself, the board's records and the mileage keep their values.
void resetTimerMenuValues();
// The timing room as at load: no run, an empty board, no mileage. A script start keeps them
// (resetTimerMenuValues aside).
void resetTimingState();
