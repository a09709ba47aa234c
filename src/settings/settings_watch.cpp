#include "settings/settings_watch.h"

#include "platform/platform.h"
#include "settings/settings.h"

namespace {
constexpr uint32_t checkEveryMs = 1000;

// The file as the plugin last knew it whole: read by loadSettings, or written by the plugin
// over a file so known.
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
} // namespace

bool takeSettingsStamp() {
    const FileLastWrite stamp = fileLastWrite(settingsPath);
    const bool edited = readThisStart && !(stamp == known);
    known = stamp;
    readThisStart = true;
    return edited;
}

bool settingsFileKnown() { return fileLastWrite(settingsPath) == known; }
void rememberSettingsStamp() { known = fileLastWrite(settingsPath); }

void resetSettingsWatch() {
    readThisStart = false;
    lookedOnce = false;
    pending = false;
    goneTold = false;
    for (size_t i = 0; i < startOnlyKeyCount; ++i) {
        const uint32_t value = readSetting(startOnlyKeys[i]);
        startOnlyValues[i] = {value, value};
    }
}

SettingsFileCheck checkSettingsFile() {
    const uint32_t now = tickCount();
    if (lookedOnce && now - lastLook < checkEveryMs) return SettingsFileCheck::Same;
    lookedOnce = true;
    lastLook = now;

    const FileLastWrite stamp = fileLastWrite(settingsPath);
    if (stamp == known) {
        pending = false; // edited back, or taken in meanwhile by a save's or READY's read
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
    return SettingsFileCheck::Reload; // its loadSettings knows the new stamp
}

StartOnlyChange startOnlyKeyChange(size_t index, uint32_t& value) {
    value = readSetting(startOnlyKeys[index]);
    StartOnlyValue& v = startOnlyValues[index];
    if (value == v.last) return StartOnlyChange::Same;
    v.last = value;
    return value == v.inUse ? StartOnlyChange::BackInUse : StartOnlyChange::NextStart;
}
