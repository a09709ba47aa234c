#include "timing/perf_timer.h"

#include "gauge/readouts.h"
#include "host/draw.h"
#include "host/text_format.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "state/hud_state.h"
#include "timing/mileage.h"
#include "timing/past_times.h"
#include "timing/past_times_file.h"

#include <algorithm>
#include <cmath>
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

// ---- Crossings ---------------------------------------------------------------------------
//
// A pass sees where the vehicle is, not when it got there: at 28 ms a pass, a time taken at
// the pass that sees Stop is up to 28 ms late. Between two passes a car's speed is nearly a
// straight line, so the instant a threshold was crossed is found on that line, between the
// last step's sample and this one, on the fine clock. Only a step whose sample lies on the
// near side of the threshold has a crossing to find; any other threshold met takes the
// pass's own instant, as the pass-by-pass timer did.

// The last step's speed in the display unit, as this step's is.
float lastDisplaySpeed() { return PerfTimer.last.speed * unitFactor(); }

// Whether the reading went from below `threshold` (`rising`), or from above it, to at or past
// it between the last step's sample and this step.
bool crossedSince(float before, float now, float threshold, bool rising) {
    if (!PerfTimer.last.taken) return false;
    return rising ? before < threshold && now >= threshold : before > threshold && now <= threshold;
}

// The instant on the straight line between the last sample and this step (`now`) at which a
// reading from `before` to `after` met `threshold`, to the millisecond. A step with no time
// since the sample gives its own instant.
uint32_t crossingTick(uint32_t now, float before, float after, float threshold) {
    const uint32_t then = PerfTimer.last.tick;
    const int32_t span = static_cast<int32_t>(now - then);
    if (span <= 0) return now;
    double f = (static_cast<double>(threshold) - before) / (static_cast<double>(after) - before);
    if (!(f >= 0.0)) f = 0.0; // NaN too
    if (f > 1.0) f = 1.0;
    return then + static_cast<uint32_t>(std::lround(f * span));
}

// The instant a threshold of the display speed was met on this step: found between the two
// steps where the last one lay on the near side, else this step's own.
uint32_t metAt(uint32_t now, float threshold, bool rising) {
    const float before = lastDisplaySpeed();
    if (!crossedSince(before, PerfTimer.speed, threshold, rising)) return now;
    return crossingTick(now, before, PerfTimer.speed, threshold);
}

// The run ends at `end`, never before its start: a Stop below movingSpeed is met before a run
// from a standstill has begun.
void finishAt(uint32_t end) {
    PerfTimerState& t = PerfTimer;
    t.nowTick = static_cast<int32_t>(end - t.startTick) < 0 ? t.startTick : end;
    t.phase = TimerPhase::Done;
}

// From a standstill the run starts where the speed crossed movingSpeed, between the last
// pass below it and the first at or above it; a vehicle not standing but slower than that
// keeps the run at 0.000s until it gets there. The game's standing-still test may still say
// "standing" above movingSpeed: the crossing then lies before the last standing pass, and the
// run starts at that pass, never before it. A vehicle already past it on a step that was not
// standing has no crossing, and starts at this pass. Answers the speed at the start, m/s,
// from which a distance run counts its metres.
float startFromStandstill(uint32_t now) {
    PerfTimerState& t = PerfTimer;
    const float speed = HudState.speed;
    t.phase = TimerPhase::Running;
    if (!(speed >= movingSpeed)) {
        t.startPending = true;
        t.startTick = t.nowTick = now;
        return speed;
    }
    t.startPending = false;
    const float before = t.last.speed;
    if (crossedSince(before, speed, movingSpeed, true)) {
        t.startTick = crossingTick(now, before, speed, movingSpeed);
        t.nowTick = now;
        return movingSpeed;
    }
    if (t.last.taken && t.last.standing) {
        t.startTick = t.last.tick;
        t.nowTick = now;
        return before;
    }
    restartClock(TimerPhase::Running);
    return speed;
}

// ---- The phases ----------------------------------------------------------------------------

// Both directions wait for the vehicle to reach Start. An acceleration run from a rolling
// start (Start above 0) times from the instant it crossed Start, found on this pass; a
// vehicle already at or above Start when armed has no crossing and is timed from the pass
// that ends READY, as before.
void stepSet(uint32_t now, bool accelerating) {
    PerfTimerState& t = PerfTimer;
    drawPhaseText("~r~SET");
    if (!(t.speed >= t.startSpeed)) return;
    const float before = lastDisplaySpeed();
    if (accelerating && t.startSpeed > 0.0f && crossedSince(before, t.speed, t.startSpeed, true)) {
        t.startTick = t.nowTick = crossingTick(now, before, t.speed, t.startSpeed);
        t.startFound = true;
        t.phase = TimerPhase::Ready;
        return;
    }
    restartClock(TimerPhase::Ready);
}

// Done is final: the time stays frozen and only the first pass after arming records it. A
// distance run that timed out is not a run over its distance: it is not recorded.
void stepDone(bool overDistance) {
    PerfTimerState& t = PerfTimer;
    drawPhaseText("~b~TIME");
    if (!t.recordPending) return;
    if (!overDistance)
        recordRun(elapsedSeconds(), t.startSpeed, t.stopSpeed);
    else if (t.reachedLine)
        recordDistanceRun(elapsedSeconds(), t.run, t.trapSpeed * unitFactor());
}

// The sample the next step's crossings are found from: this step's instant and speed, and
// whether READY held on it because the vehicle stood.
void keepSample(uint32_t now, bool standing) {
    PerfTimer.last = {true, now, HudState.speed, standing};
}

// Accelerating: READY ends on the first pass the vehicle is not standing still; the run has
// started at Start's crossing (a rolling start), at the crossing of movingSpeed (from a
// standstill, Start 0), or at this pass (a vehicle already past Start when armed). It ends
// at Stop, found between two passes, or after 200 s. Answers whether READY holds.
bool readyToAccelerate(uint32_t now) {
    PerfTimerState& t = PerfTimer;
    if (standingStill()) return true;
    if (t.startFound) {
        t.nowTick = now;
        t.phase = TimerPhase::Running;
    } else if (t.startSpeed > 0.0f) {
        restartClock(TimerPhase::Running);
    } else {
        startFromStandstill(now);
    }
    return false;
}

void runAccelerating(uint32_t now) {
    PerfTimerState& t = PerfTimer;
    t.nowTick = now;
    if (t.startPending) startFromStandstill(now);
    if (elapsedMs() > timeoutMs)
        t.phase = TimerPhase::Done;
    else if (t.speed >= t.stopSpeed)
        finishAt(metAt(now, t.stopSpeed, true));
}

// Decelerating: timing starts where the speed fell to Start, and ends where it fell to Stop,
// both found between two passes; after 200 s, or when the car is put into reverse, at the
// pass (a gear has no instant between two passes). The gear is asked only while the run goes
// on. Only a gear that was read can be reverse: gearText gives "" for one that was not.
void readyToDecelerate(uint32_t now) {
    PerfTimerState& t = PerfTimer;
    if (t.speed > t.startSpeed) return;
    const float before = lastDisplaySpeed();
    if (!crossedSince(before, t.speed, t.startSpeed, false)) {
        restartClock(TimerPhase::Running);
        return;
    }
    t.startTick = crossingTick(now, before, t.speed, t.startSpeed);
    t.nowTick = now;
    t.phase = TimerPhase::Running;
}

void runDecelerating(uint32_t now) {
    PerfTimerState& t = PerfTimer;
    t.nowTick = now;
    if (elapsedMs() > timeoutMs)
        t.phase = TimerPhase::Done;
    else if (t.speed <= t.stopSpeed)
        finishAt(metAt(now, t.stopSpeed, false));
    else if (gearText() == "R")
        t.phase = TimerPhase::Done;
}

// ---- Distance runs ---------------------------------------------------------------------
//
// The distance is summed from the speed over the fine clock, a trapezoid between two steps,
// not taken from positions: a position that jumps (a teleport, the game setting the car
// back) cannot shorten a run. A speed that is not a finite number >= 0 adds nothing.

float drivable(float speed) { return std::isfinite(speed) && speed > 0.0f ? speed : 0.0f; }

// The metres between the instants `from` and `to`, the speed straight between the two.
double metresBetween(uint32_t from, float fromSpeed, uint32_t to, float toSpeed) {
    const int32_t span = static_cast<int32_t>(to - from);
    if (span <= 0) return 0.0;
    return span / 1000.0 * (drivable(fromSpeed) + drivable(toSpeed)) / 2.0;
}

// SET waits for the vehicle to stand, as a run from the line does.
void stepSetForDistance() {
    drawPhaseText("~r~SET");
    if (HudState.speed < armingSpeed) restartClock(TimerPhase::Ready);
}

// READY holds while the game says the vehicle stands, and answers whether it held; the run
// starts as one from a standstill does, and its distance counts from that instant.
bool readyToCover(uint32_t now) {
    PerfTimerState& t = PerfTimer;
    if (standingStill()) return true;
    const float from = startFromStandstill(now);
    t.metres = t.startPending ? 0.0 : metresBetween(t.startTick, from, now, HudState.speed);
    return false;
}

// The seconds into a stretch of `span` s, from `v0` to `v1` m/s, at which `left` metres of
// it are driven: the speed straight between, so the distance a parabola.
double secondsToCover(double v0, double v1, double span, double left) {
    const double a = (v1 - v0) / span;
    const double root = v0 * v0 + 2.0 * a * left;
    const double below = v0 + std::sqrt(root > 0.0 ? root : 0.0);
    const double s = below > 0.0 ? 2.0 * left / below : span;
    return s < 0.0 ? 0.0 : s > span ? span : s;
}

// The run ends where it reached its distance, on the stretch since the last step (or since
// its start, on the pass that found it), with the speed there; after 200 s it ends as any run
// does, without reaching the line.
void runOverDistance(uint32_t now) {
    PerfTimerState& t = PerfTimer;
    t.nowTick = now;
    uint32_t from = t.last.tick;
    float fromSpeed = t.last.speed;
    if (t.startPending) {
        fromSpeed = startFromStandstill(now);
        if (t.startPending) return;
        from = t.startTick;
        t.metres = 0.0;
    }
    const double before = t.metres;
    t.metres += metresBetween(from, fromSpeed, now, HudState.speed);
    const double line = timerRunMetres[t.run];
    if (elapsedMs() > timeoutMs) {
        t.phase = TimerPhase::Done;
        return;
    }
    if (t.metres < line) return;
    const double v0 = drivable(fromSpeed), v1 = drivable(HudState.speed);
    const double span = static_cast<int32_t>(now - from) / 1000.0;
    const double s = secondsToCover(v0, v1, span, line - before);
    t.trapSpeed = static_cast<float>(v0 + (v1 - v0) * s / span);
    t.reachedLine = true;
    finishAt(from + static_cast<uint32_t>(std::lround(s * 1000.0)));
}

// "187 kmph" under the time: the speed at the line, whole, in the unit shown now, as the
// board names it.
void drawTrapLine() {
    const PerfTimerState& t = PerfTimer;
    if (t.phase != TimerPhase::Done || !t.reachedLine) return;
    const float shown = std::min(t.trapSpeed * unitFactor(), 1.0e6f);
    char line[32]; // a whole number of at most 7 digits, a blank, "kmph"
    std::snprintf(line, sizeof line, "%d %s", static_cast<int>(shown), unitName().c_str());
    drawHudText(line, 0.5f, 0.95f, 0.7f, 255, 255, 255);
}

// "best 5.102s" or "new best" once the run is recorded with save_past_times=1. Under the time
// of a speed run; a distance run's trap speed holds that line, and one more line under it
// would start at the screen's bottom edge, so its best goes above the phase text instead.
void drawBestLine() {
    const char* best = bestLineText();
    if (PerfTimer.phase != TimerPhase::Done || best[0] == '\0') return;
    drawHudText(best, 0.5f, PerfTimer.reachedLine ? 0.8f : 0.95f, 0.7f, 255, 255, 255);
}

enum class RunKind { Accelerating, Decelerating, OverDistance };

// One frame of a run. The kinds differ only in what ends SET and READY and what ends the run;
// each draws the phase before its test and the elapsed line after it. The step reads the
// clock once for its own instant, which its sample keeps.
void runTimer(RunKind kind) {
    readFrame();
    const uint32_t now = tickCount();
    PerfTimerState& t = PerfTimer;
    bool standing = false;
    switch (t.phase) {
    case TimerPhase::Set:
        if (kind == RunKind::OverDistance)
            stepSetForDistance();
        else
            stepSet(now, kind == RunKind::Accelerating);
        break;
    case TimerPhase::Ready:
        drawPhaseText("~g~READY");
        if (kind == RunKind::Accelerating) standing = readyToAccelerate(now);
        if (kind == RunKind::Decelerating) readyToDecelerate(now);
        if (kind == RunKind::OverDistance) standing = readyToCover(now);
        break;
    case TimerPhase::Running:
        if (kind == RunKind::Accelerating) runAccelerating(now);
        if (kind == RunKind::Decelerating) runDecelerating(now);
        if (kind == RunKind::OverDistance) runOverDistance(now);
        break;
    case TimerPhase::Done: stepDone(kind == RunKind::OverDistance); break;
    }
    drawElapsedLine();
    drawTrapLine();
    drawBestLine();
    keepSample(now, standing);
}
} // namespace

void runAccelerationTimer() { runTimer(RunKind::Accelerating); }
void runDecelerationTimer() { runTimer(RunKind::Decelerating); }
void runDistanceTimer() { runTimer(RunKind::OverDistance); }

void holdRunClock(uint32_t ms) {
    PerfTimer.startTick += ms;
    PerfTimer.nowTick += ms;
    PerfTimer.last.tick += ms;
}

// A new arming looks at the vehicle afresh: no crossing lies before its first step. Its run
// type is the one timer_run names now, kept until the next arming, so a run is never timed
// as one type and recorded as another.
void rearmTimer() {
    PerfTimer.phase = TimerPhase::Set;
    PerfTimer.last = TimerSample{};
    PerfTimer.startFound = PerfTimer.startPending = PerfTimer.reachedLine = false;
    PerfTimer.metres = 0.0;
    clearBestLine();
    PerfTimer.recordPending = true;
    PerfTimer.run = Settings.timer_run;
}

void toggleTimer() {
    PerfTimer.enabled = !PerfTimer.enabled;
    if (PerfTimer.enabled && !showPastTimes) showPastTimes = 1;
    // The whole file is read again, though nothing was written: a run is timed in the unit
    // (and is of the type) the file names now, so a change by hand since the start applies.
    loadSettings();
    // Switching off re-arms too, so every arming records exactly one run.
    rearmTimer();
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
