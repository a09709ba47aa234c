#include "main/settings_reload.h"

#include "main/start_log.h"
#include "settings/settings.h"
#include "settings/settings_watch.h"
#include "timing/mileage.h"

void watchSettingsFile() {
    switch (checkSettingsFile()) {
    case SettingsFileCheck::Same: return;
    case SettingsFileCheck::Gone: logSettingsGone(); return;
    case SettingsFileCheck::Reload: loadSettings(); return; // which applies the edit's effects
    }
}

// The memory-only values (Hide speedo, the timer's entries) are not in the file and keep
// theirs; the timer's speeds stay in the unit they were set in, as only the menu's unit
// entries reset them.
void applySettingsEdit(const SettingsRecord& before) {
    // The counter switched on by hand starts from here: a sample from when it was last on
    // would add the whole way since.
    if (!before.counter_mileage && Settings.counter_mileage) dropMileageSample();
    logSettingsReloaded(before);
}
