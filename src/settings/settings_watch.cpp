#include "settings/settings_watch.h"

#include "platform/platform.h"
#include "settings/settings.h"

namespace {
constexpr uint32_t checkEveryMs = 1000;

FileLastWrite remembered; // the file as loadSettings last read it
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
} // namespace

void rememberSettingsStamp() { remembered = fileLastWrite(settingsPath); }

void resetSettingsWatch() {
    lookedOnce = false;
    pending = false;
    goneTold = false;
    for (size_t i = 0; i < startOnlyKeyCount; ++i) {
        const uint32_t value = readSetting(startOnlyKeys[i], 0);
        startOnlyValues[i] = {value, value};
    }
}

SettingsFileCheck checkSettingsFile() {
    const uint32_t now = tickCount();
    if (lookedOnce && now - lastLook < checkEveryMs) return SettingsFileCheck::Same;
    lookedOnce = true;
    lastLook = now;

    const FileLastWrite stamp = fileLastWrite(settingsPath);
    if (stamp == remembered) {
        pending = false; // edited back, or saved by the menu meanwhile
        return SettingsFileCheck::Same;
    }
    // Editors save by deleting and renaming, and a large file is written in pieces: the
    // stamp must hold still for one look before the file is read.
    if (!pending || !(stamp == pendingStamp)) {
        pending = true;
        pendingStamp = stamp;
        return SettingsFileCheck::Same;
    }
    if (!stamp.exists) {
        if (goneTold) return SettingsFileCheck::Same;
        goneTold = true;
        return SettingsFileCheck::Gone;
    }
    goneTold = false;
    pending = false;
    return SettingsFileCheck::Reload; // its loadSettings remembers the new stamp
}

StartOnlyChange startOnlyKeyChange(size_t index, uint32_t& value) {
    value = readSetting(startOnlyKeys[index], 0);
    StartOnlyValue& v = startOnlyValues[index];
    if (value == v.last) return StartOnlyChange::Same;
    v.last = value;
    return value == v.inUse ? StartOnlyChange::BackInUse : StartOnlyChange::NextStart;
}
