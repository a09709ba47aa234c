#include "settings/settings.h"

#include "log/log_notes.h"
#include "platform/platform.h"
#include "settings/settings_state.h"
#include "settings/settings_watch.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

SettingsRecord Settings;
constinit SettingsState settingsState;

// ---- Reading the file --------------------------------------------------------------------

// Each field from the profile reader's unsigned value, as its row says.
static void readInto(const SettingsRecord& s, int& field, const char* key, int missing,
                     SettingRead read) {
    const uint32_t stored = profileReadInt(settingsSection, key, missing, settingsPath);
    switch (read.kind) {
    case SettingRead::Clamped: {
        const int v = static_cast<int>(stored);
        field = v < read.low ? read.low : v > read.high ? read.high : v;
        return;
    }
    case SettingRead::MenuKey:
        field = stored >= 1 && stored <= 254 ? static_cast<int>(stored) : missing;
        return;
    case SettingRead::PadHold: field = padHoldFor(stored); return;
    case SettingRead::PadPress: field = padPressFor(stored, s.pad_menu_hold); return;
    case SettingRead::UpTo:
        field = stored <= static_cast<uint32_t>(read.high) ? static_cast<int>(stored) : 0;
        return;
    default: field = static_cast<int>(stored); return;
    }
}

// The profile reader hands back an unsigned value; the scaled fields take it as such.
static void readInto(const SettingsRecord&, float& field, const char* key, int missing,
                     SettingRead read) {
    field = static_cast<float>(profileReadInt(settingsSection, key, missing, settingsPath)) *
            read.factor;
}

[[maybe_unused]] static void readInto(const SettingsRecord&, SettingText& field, const char* key,
                                      const char* missing, SettingRead) {
    readSettingText(key, missing, field);
}

void readSettingText(const char* key, const char* missing, SettingText& out) {
    profileReadString(settingsSection, key, missing, out.text, sizeof out.text, settingsPath);
}

void loadSettings() {
    // Before the reads: an edit landing during them is read again.
    const bool edited = takeSettingsStamp();
    const SettingsRecord before = Settings;
    SettingsRecord& s = Settings;
#define ZVK_SETTING(key, type, atLoad, missing, reads, ...)                                        \
    readInto(s, s.key, #key, missing, reads);
#include "settings/settings_table.h"
#undef ZVK_SETTING

    // An unknown unit keeps the factor of the previous load.
    switch (s.speed_units) {
    case SpeedUnitMph: s.speedFactor = 2.23694f; break;
    case SpeedUnitKmph: s.speedFactor = 3.6f; break;
    case SpeedUnitMetres: s.speedFactor = 1.0f; break;
    default: break;
    }

    if (edited && settingsState.editEffects) settingsState.editEffects(before);
}

// ---- Each key's field and default ----------------------------------------------------------

template <typename T, typename U> static T* fieldIf(U& field) {
    if constexpr (std::is_same_v<T, U>)
        return &field;
    else
        return nullptr;
}

int* intSetting(const char* key) {
#define ZVK_SETTING(k, ...)                                                                        \
    if (std::strcmp(key, #k) == 0) return fieldIf<int>(Settings.k);
#include "settings/settings_table.h"
#undef ZVK_SETTING
    return nullptr;
}

float* floatSetting(const char* key) {
#define ZVK_SETTING(k, ...)                                                                        \
    if (std::strcmp(key, #k) == 0) return fieldIf<float>(Settings.k);
#include "settings/settings_table.h"
#undef ZVK_SETTING
    return nullptr;
}

static int numberOr0(int missing) { return missing; }
[[maybe_unused]] static int numberOr0(const char*) { return 0; }

int settingDefault(const char* key) {
#define ZVK_SETTING(k, type, atLoad, missing, ...)                                                 \
    if (std::strcmp(key, #k) == 0) return numberOr0(missing);
#include "settings/settings_table.h"
#undef ZVK_SETTING
    return 0;
}

uint32_t readSetting(const char* key) {
    return profileReadInt(settingsSection, key, settingDefault(key), settingsPath);
}

// The file-backed fields need no reset here: loadSettings, which runs before the first
// frame, sets every one of them, to the key's default where the file has none.
void resetMemoryOnlySettings() {
    settingsState.writeFailedThisStart = false;
    Settings.hideSpeedo = 0;
    resetSettingsWatch();
}

void writeSetting(const char* key, uint32_t value) {
    // Room for every 32-bit value: a hand-edited scale or position stepped from far out of
    // range must not lose digits on its way to the file.
    char text[12];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    writeSettingText(key, text);
}

void writeSettingText(const char* key, const char* text) {
    // Written over the file as the plugin knows it, the file stays known: the reload that
    // follows is no edit. Over a hand edit not yet taken in, that reload takes it in.
    const bool known = settingsFileKnown();
    const bool written = profileWriteString(settingsSection, key, text, settingsPath);
    if (known) rememberSettingsStamp();
    // A failed write snaps the menu's value back, so a player needs to hear why.
    if (!written && !settingsState.writeFailedThisStart) {
        settingsState.writeFailedThisStart = true;
        addNote(NoteFrom::SettingsWrite,
                "warning: could not write %s=%s to ZVKgauge.ini (read-only, open in another "
                "program, or in a protected folder?): the menu's changes do not stick",
                key, text);
    }
}

void saveSetting(const char* key, uint32_t value) {
    writeSetting(key, value);
    loadSettings();
}
