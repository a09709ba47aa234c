#include "main/plugin_reset.h"

#include "gauge/gauge_state.h"
#include "host/host_state.h"
#include "log/log_notes.h"
#include "main/frame_update.h"
#include "menu/menu_pad.h"
#include "menu/menu_state.h"
#include "settings/settings.h"
#include "settings/settings_state.h"
#include "state/hud_state.h"
#include "telemetry/vehicle_readout.h"
#include "timing/perf_timer.h"

void resetForScriptStart() {
    resetMenuPad(); // a new start reads the pad afresh, with no edge from the last
    resetMemoryOnlySettings();
    loadSettings();
    resetTimerMenuValues(); // Start and Stop follow the unit just loaded
    restartGaugeState();    // after the settings: the place is theirs until the first pass
    restartFrameSchedule();
    restartHostState();
    restartNotes();
}

void resetForLoad() {
    // First the settings, so that the start's resets read the file's values.
    Settings = SettingsRecord{};
    settingsState = SettingsState{};
    resetForScriptStart();
    resetMenuState();
    resetTimingState();
    resetGaugeState();
    resetTelemetryState();
    resetHostState();
    resetHudState();
}
