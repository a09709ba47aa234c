// The settings room's own state, beside Settings itself (settings.h): what a hand edit sets
// off, whether a failed write was told, and the watch of the file (settings_watch.cpp).
#pragma once

#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settings_watch.h"

#include <cstdint>

struct SettingsState {
    SettingsEditEffects editEffects = nullptr; // set by the script's start; null runs nothing
    // Only the first failure of a start is told: a held key fails once a frame.
    bool writeFailedThisStart = false;

    // The file as the plugin last knew it whole: read by loadSettings, or written by the
    // plugin over a file so known.
    FileLastWrite known;
    bool readThisStart = false;
    bool lookedOnce = false;
    uint32_t lastLook = 0;
    bool pending = false; // the stamp differed at the last look
    FileLastWrite pendingStamp;
    bool goneTold = false;
    struct StartOnlyValue {
        uint32_t inUse = 0; // as this start read it
        uint32_t last = 0;  // as the last read found it
    };
    StartOnlyValue startOnlyValues[startOnlyKeyCount];
};
extern SettingsState settingsState;
