// The settings record and its INI file ".\ZVKgauge.ini", section "ZVKgauge".
//
// Every key is one row of settings_table.h: its field, its default, how it reads, what the
// start log checks and shows of it. loadSettings() reads every key into Settings and derives
// speedFactor; saveSetting() writes one key and reloads, so memory always equals the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The menu's navigation keys when the file names none: the numeric keypad.
constexpr int numpad8 = 0x68, numpad2 = 0x62, numpad5 = 0x65, numpad0 = 0x60, numpad4 = 0x64,
              numpad6 = 0x66;

// The pad's buttons as loadSettings takes them from the file's values: a hold outside the
// controls' indices is RB, and a press outside them or equal to the hold is dpad up (dpad
// down when the hold is dpad up).
constexpr int padHoldDefault = 206, padPressDefault = 188;
constexpr int padHoldFor(uint32_t stored) {
    return stored <= 360 ? static_cast<int>(stored) : padHoldDefault;
}
constexpr int padPressFor(uint32_t stored, int hold) {
    if (stored <= 360 && static_cast<int>(stored) != hold) return static_cast<int>(stored);
    return hold == padPressDefault ? 187 : padPressDefault;
}

// A setting that is a text: what the file holds, blanks and one pair of outer quotes
// removed, cut to settingTextSize - 1 characters (the profile reader's limit for the buffer).
constexpr size_t settingTextSize = 64;
struct SettingText {
    char text[settingTextSize];
    std::string_view view() const { return text; }
};

// How a stored value becomes its field: the "reads" column of settings_table.h.
struct SettingRead {
    enum Kind {
        AsRead,   // the profile reader's unsigned value, as an int
        Scaled,   // that value as a float, times `factor`
        Clamped,  // as read, held to low .. high
        MenuKey,  // a virtual-key code 1 .. 254, or else the key's default
        PadHold,  // padHoldFor
        PadPress, // padPressFor, against the hold button read before it
        UpTo,     // as read when 0 .. high, else 0: a mistyped value is the key's off
        Text,     // a SettingText
    };
    Kind kind = AsRead;
    float factor = 1.0f;
    const char* meaning = nullptr; // Scaled: what the value means, printf's format of the field
    int low = 0, high = 0;
};
constexpr SettingRead asRead() { return {}; }
constexpr SettingRead scaled(float factor, const char* meaning) {
    return {SettingRead::Scaled, factor, meaning};
}
constexpr SettingRead clamped(int low, int high) {
    return {SettingRead::Clamped, 1.0f, nullptr, low, high};
}
constexpr SettingRead menuKey() { return {SettingRead::MenuKey}; }
constexpr SettingRead padHold() { return {SettingRead::PadHold}; }
constexpr SettingRead padPress() { return {SettingRead::PadPress}; }
constexpr SettingRead upTo(int most) { return {SettingRead::UpTo, 1.0f, nullptr, 0, most}; }
constexpr SettingRead onlyOne() { return upTo(1); }
constexpr SettingRead asText() { return {SettingRead::Text}; }

// One field per key of the file, at the value it has from library load until the first read,
// then the two that only memory holds.
struct SettingsRecord {
#define ZVK_SETTING(key, type, atLoad, ...) type key{atLoad};
#include "settings/settings_table.h"
#undef ZVK_SETTING

    int hideSpeedo = 0;       // memory only: the menu's "Hide speedo"
    float speedFactor = 0.0f; // metres per second to the display unit
};

// The offset a stored rpm_offset or gear_offset value names, or 0 to keep the build table:
// only 1 to 0x3FFF can be a field of the vehicle.
constexpr int offsetOverride(int stored) { return stored >= 1 && stored <= 0x3FFF ? stored : 0; }

enum SpeedUnit { SpeedUnitMph = 0, SpeedUnitKmph = 1, SpeedUnitMetres = 2 };

extern SettingsRecord Settings;

constexpr const char* settingsPath = ".\\ZVKgauge.ini";

// Every key loadSettings reads, in its order.
constexpr const char* settingsKeys[] = {
#define ZVK_SETTING(key, ...) #key,
#include "settings/settings_table.h"
#undef ZVK_SETTING
};
constexpr size_t settingsKeyCount = sizeof settingsKeys / sizeof settingsKeys[0];
constexpr const char* settingsSection = "ZVKgauge";

void loadSettings();
// What a hand edit of the file sets off beyond the settings it changes (the log's lines, the
// mileage sample's drop), given the settings before the read that took it in. loadSettings
// runs it whenever its read takes in an edit, so the edit applies whole, once, whichever
// read finds it first: the watch's, a menu save's, the timer's arming. The script's start
// sets it (settings_state.h); null runs nothing.
using SettingsEditEffects = void (*)(const SettingsRecord& before);

// The field in Settings that `key` loads into; nullptr for another key.
int* intSetting(const char* key);
float* floatSetting(const char* key);
// At every script start, before the file is read: "Hide speedo" off, no failed write told
// yet, and the watch of the file from afresh. Every other field is the file's, read right
// after.
void resetMemoryOnlySettings();
// What a missing number key reads as (its default in the table); 0 for another key.
int settingDefault(const char* key);
// The integer stored under one key, unsigned as the profile reader gives it, or the key's
// default when the file or the key is missing.
uint32_t readSetting(const char* key);
// A text setting read as loadSettings reads it: the file's text, or `missing` when the file or
// the key is missing.
void readSettingText(const char* key, const char* missing, SettingText& out);
// Writes one key as its decimal text, without reading the file back. The first write of a
// start that fails (a read-only or locked ZVKgauge.ini, a protected folder) is told in the log.
void writeSetting(const char* key, uint32_t value);
// The same for a text key, written as it is.
void writeSettingText(const char* key, const char* text);
// Writes one key as its decimal text and reads the whole file back.
void saveSetting(const char* key, uint32_t value);
