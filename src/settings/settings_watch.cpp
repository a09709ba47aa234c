/*
 * Notices a changed settings file by comparing its stamp with settingsState.known.
 * checkSettingsFile only reports; known moves on in takeSettingsStamp, or in rememberSettingsStamp
 * after a write. Until then a differing stamp waits in pendingStamp for a second look.
 */
#include "settings/settings_watch.h"

#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settings_state.h"

constexpr uint32_t checkEveryMs = 1000;

bool takeSettingsStamp() {
    // Taken before the values are read, so a write landing during the reads still differs from
    // known at a later look.
    const FileLastWrite stamp = fileLastWrite(settingsPath);
    const bool edited = settingsState.readThisStart && !(stamp == settingsState.known);
    settingsState.known = stamp;
    settingsState.readThisStart = true;
    return edited;
}

bool settingsFileKnown() { return fileLastWrite(settingsPath) == settingsState.known; }
void rememberSettingsStamp() { settingsState.known = fileLastWrite(settingsPath); }

void resetSettingsWatch() {
    settingsState.readThisStart = false;
    settingsState.lookedOnce = false;
    settingsState.pending = false;
    settingsState.goneTold = false;
    for (size_t i = 0; i < startOnlyKeyCount; ++i) {
        const uint32_t value = readSetting(startOnlyKeys[i]);
        settingsState.startOnlyValues[i] = {value, value};
    }
}

SettingsFileCheck checkSettingsFile() {
    const uint32_t now = tickCount();
    // Unsigned subtraction survives the tick count's wrap: from 4294967000 to 704 is 1000 ms, so a
    // look is due.
    if (settingsState.lookedOnce && now - settingsState.lastLook < checkEveryMs)
        return SettingsFileCheck::Same;
    settingsState.lookedOnce = true;
    settingsState.lastLook = now;

    const FileLastWrite stamp = fileLastWrite(settingsPath);
    if (stamp == settingsState.known) {
        settingsState.pending =
            false; // edited back, or taken in meanwhile by a save's or READY's read
        return SettingsFileCheck::Same;
    }
    // Editors save by deleting and renaming, and a large file is written in pieces: the
    // stamp must hold still for one look before the file is read.
    if (!settingsState.pending || !(stamp == settingsState.pendingStamp)) {
        settingsState.pending = true;
        settingsState.pendingStamp = stamp;
        return SettingsFileCheck::Same;
    }
    // pending stays set while the file is missing, so goneTold keeps later looks quiet; a file
    // returning with an unknown stamp waits its own look.
    if (!stamp.exists) {
        if (settingsState.goneTold) return SettingsFileCheck::Same;
        settingsState.goneTold = true;
        return SettingsFileCheck::Gone;
    }
    settingsState.goneTold = false;
    settingsState.pending = false;
    return SettingsFileCheck::Reload; // its loadSettings knows the new stamp
}

StartOnlyChange startOnlyKeyChange(size_t index, uint32_t& value) {
    value = readSetting(startOnlyKeys[index]);
    SettingsState::StartOnlyValue& v = settingsState.startOnlyValues[index];
    if (value == v.last) return StartOnlyChange::Same;
    // Stored so a value is told once: with 0 in use, an edit to 2 gives NextStart, another reload
    // Same, and 0 again BackInUse.
    v.last = value;
    return value == v.inUse ? StartOnlyChange::BackInUse : StartOnlyChange::NextStart;
}
