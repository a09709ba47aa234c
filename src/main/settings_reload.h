// A hand edit of ZVKgauge.ini applied while the game runs; see settings/settings_watch.h.
#pragma once

#include "settings/settings.h"

// Once in each full pass, before the menu and the gauge: reloads an edited file, tells a
// file that is gone, and otherwise costs a look at the clock (a look at the file's stamp
// once a second).
void watchSettingsFile();
// What an edit sets off, run by the read that takes it in (settingsState.editEffects): the
// mileage sample's drop when the edit switched the counter on, and the log's lines.
void applySettingsEdit(const SettingsRecord& before);
