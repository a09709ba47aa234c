#include "timing/perf_timer.h"

#include "gauge/readouts.h"
#include "host/draw.h"
#include "host/text_format.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "state/hud_state.h"
#include "timing/mileage.h"
#include "timing/past_times.h"

#include <cstdio>

PerfTimerState PerfTimer;

namespace {
constexpr uint32_t timeoutMs = 200000;

// Taken from speed_units at every step, not from speedFactor: an unknown unit times in
// metres per second here, whatever factor the gauge kept from an earlier load.
float unitFactor() {
    switch (Settings.speed_units) {
    case SpeedUnitMph: return 2.23694f;
    case SpeedUnitKmph: return 3.6f;
    default: return 1.0f;
    }
}

// The ped, its vehicle and the speed of this step are the ones the pass began with: the
// timer steps on a shown pass, after its reads, and nothing the pass does between (the menu,
// the visibility tests, the speed text) moves the player, so asking the game again would
// only repeat its answers. The speed is kept in the display unit for the tests.
void readFrame() {
    PerfTimer.vehicle = HudState.vehicle;
    PerfTimer.speed = HudState.speed * unitFactor();
}

void drawPhaseText(const char* text) { drawHudText(text, 0.5f, 0.85f, 0.7f, 255, 255, 255); }

// Start first, now second, each from its own read: a clock that moves between the two reads
// leaves a small positive difference, never a wrapped one.
void restartClock(TimerPhase next) {
    PerfTimer.startTick = tickCount();
    PerfTimer.nowTick = tickCount();
    PerfTimer.phase = next;
}

// Unsigned arithmetic, so a tick counter that wraps during a run still gives its length.
uint32_t elapsedMs() { return PerfTimer.nowTick - PerfTimer.startTick; }
float elapsedSeconds() { return static_cast<float>(elapsedMs()) * 0.001f; }

void drawElapsedLine() {
    char line[16];
    std::snprintf(line, sizeof line, "%ss", leftChars(formatFixed(elapsedSeconds()), 5).c_str());
    drawHudText(line, 0.5f, 0.9f, 0.7f, 255, 255, 255);
}

// Both directions wait for the vehicle to reach Start.
void stepSet() {
    drawPhaseText("~r~SET");
    if (PerfTimer.speed >= PerfTimer.startSpeed) restartClock(TimerPhase::Ready);
}

// Done is final: the time stays frozen and only the first pass after arming records it.
void stepDone() {
    drawPhaseText("~b~TIME");
    if (PerfTimer.recordPending)
        recordRun(elapsedSeconds(), PerfTimer.startSpeed, PerfTimer.stopSpeed);
}
} // namespace

namespace {
// One frame of a run. The two directions differ only in what ends READY and what ends the
// run; both draw the phase before its test and the elapsed line after it.
void runTimer(bool (*readyEnds)(), bool (*runEnds)()) {
    readFrame();
    PerfTimerState& t = PerfTimer;
    switch (t.phase) {
    case TimerPhase::Set: stepSet(); break;
    case TimerPhase::Ready:
        drawPhaseText("~g~READY");
        if (readyEnds()) restartClock(TimerPhase::Running);
        break;
    case TimerPhase::Running:
        t.nowTick = tickCount();
        if (runEnds()) t.phase = TimerPhase::Done;
        break;
    case TimerPhase::Done: stepDone(); break;
    }
    drawElapsedLine();
}

// Accelerating: timing starts on the frame the vehicle stops standing still, and ends at
// Stop or after 200 s. The standing-still answer is the pass's, shared with the gear text.
bool rollingAway() { return !standingStill(); }
bool reachedStop() { return elapsedMs() > timeoutMs || PerfTimer.speed >= PerfTimer.stopSpeed; }

// Decelerating: timing starts on the first frame at or below Start, and ends after 200 s, at
// or below Stop, or when the car is put into reverse; the gear is asked only while the run
// goes on. Only a gear that was read can be reverse: gearText gives "" for one that was not.
bool slowedToStart() { return !(PerfTimer.speed > PerfTimer.startSpeed); }
bool slowedToStop() {
    if (elapsedMs() > timeoutMs) return true;
    if (PerfTimer.speed <= PerfTimer.stopSpeed) return true;
    return gearText() == "R";
}
} // namespace

void runAccelerationTimer() { runTimer(rollingAway, reachedStop); }
void runDecelerationTimer() { runTimer(slowedToStart, slowedToStop); }

void holdRunClock(uint32_t ms) {
    PerfTimer.startTick += ms;
    PerfTimer.nowTick += ms;
}

void toggleTimer() {
    PerfTimer.phase = TimerPhase::Set;
    PerfTimer.enabled = !PerfTimer.enabled;
    if (PerfTimer.enabled && !showPastTimes) showPastTimes = 1;
    // Switching off re-arms too, so every arming records exactly one run.
    PerfTimer.recordPending = true;
    // The whole file is read again, though nothing was written: a run is timed in the unit
    // the file names now, so a unit changed by hand since the start applies to this run.
    loadSettings();
}

void setDefaultTimerSpeeds(int speedUnits) {
    PerfTimer.startSpeed = 0.0f;
    switch (speedUnits) {
    case SpeedUnitKmph: PerfTimer.stopSpeed = 100.0f; break;
    case SpeedUnitMph: PerfTimer.stopSpeed = 60.0f; break;
    default: PerfTimer.stopSpeed = 27.7778f; break;
    }
}

void resetTimerMenuValues() {
    PerfTimer.enabled = 0;
    showPastTimes = 0;
    setDefaultTimerSpeeds(Settings.speed_units);
}

void resetTimingState() {
    PerfTimer = PerfTimerState{};
    resetPastTimes();
    showPastTimes = 0;
    MileageCounter = MileageCounterState{};
}
