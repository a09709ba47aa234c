#include "timing/perf_timer.h"

#include "settings/settings.h"
#include "timing/past_times.h"

PerfTimerState PerfTimer;

// FIXME: the timer's runs are not built yet; the frame calls these at their place.
void runAccelerationTimer() {}
void runDecelerationTimer() {}

void toggleTimer() {
    PerfTimer.phase = TimerPhase::Set;
    PerfTimer.enabled = !PerfTimer.enabled;
    if (PerfTimer.enabled && !showPastTimes) showPastTimes = 1;
    // Switching off re-arms too, so every arming records exactly one run.
    PerfTimer.recordPending = true;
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
