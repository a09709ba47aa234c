// The settings record and its INI file ".\ZVKgauge.ini", section "ZVKgauge".
//
// loadSettings() reads all 23 keys, then the optional menu navigation keys, memory
// offsets and aspect correction, into Settings,
// clamps update_hertz to 0..28 and derives speedFactor. saveSetting() writes one key and
// reloads, so memory always equals the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The menu's navigation keys when the file names none: the numeric keypad.
constexpr int numpad8 = 0x68, numpad2 = 0x62, numpad5 = 0x65, numpad0 = 0x60, numpad4 = 0x64,
              numpad6 = 0x66;

// The values before the first load; only hideSpeedo and, for an unknown unit, speedFactor
// are ever seen, since the file is read before the first frame.
struct SettingsRecord {
    int speed_units = 0;
    int enable_first_view = 0;
    int wait_for_car_name = 0;
    float transparency_percent = 0.0f; // fade target, 0.8 for a stored 80
    int hide_hud_key = 0;
    float posx = 0.85f, posy = 0.85f; // gauge centre, screen fractions
    float scale = 1.0f;
    int enable_night_light = 0;
    int load_skin_id = 0;
    int enable_max_red_speed = 0;
    int update_hertz = 0;
    int counter_mileage = 0;
    int font = 0;
    int enable_bicycle = 1, enable_bike = 1, enable_boat = 1, enable_car = 1, enable_heli = 1,
        enable_plane = 1, enable_quadbike = 1, enable_train = 1, enable_submersible = 1;

    // Virtual-key codes of the menu's navigation, for keyboards without a keypad. A file
    // value of 1..254 is taken; a missing key or any other value keeps the keypad's code.
    int menu_up_key = numpad8, menu_down_key = numpad2, menu_select_key = numpad5,
        menu_back_key = numpad0, menu_left_key = numpad4, menu_right_key = numpad6;

    // Field offsets in vehicle memory that a player can set after a game update; see
    // offsetOverride. -1: the key is missing.
    int rpm_offset = -1, gear_offset = -1;

    // Nonzero (the default): the gauge keeps its 16:9 shape and size on every screen
    // (aspectFactor, gauge/readouts.h). 0: its widths follow the screen's, as they used to.
    int aspect_correction = 1;

    // Where the revolutions and the gear come from (telemetry/vehicle_readout.h): 0 (and any
    // unknown value) by the game's build, 1 vehicle memory, 2 the game's natives.
    int vehicle_readout = 0;

    // The menu from a gamepad, as frontend control indices: with the hold button down, the
    // press button opens and closes it. pad_menu 0 is off; anything else is on.
    int pad_menu = 1, pad_menu_hold = 206, pad_menu_press = 188;

    // 1: the gauge's place maps into the game's safe zone, as the game's own HUD keeps
    // inside it (gauge/gauge_place.h). 0, a missing key and any other value: posx and posy
    // are fractions of the whole screen.
    int safe_zone = 0;

    // The performance timer's run (timing/perf_timer.h): 0 between Start and Stop, 1 the
    // eighth mile, 2 the quarter mile. A missing key and any other value read as 0.
    int timer_run = 0;

    // 1: every recorded run is also appended to ZVKgauge_times.csv beside this file, which
    // is read at start for the personal bests (timing/past_times_file.h). 0, a missing key
    // and any other value: the board alone, in memory.
    int save_past_times = 0;

    int hideSpeedo = 0;       // memory only: the menu's "Hide speedo"
    float speedFactor = 0.0f; // metres per second to the display unit
};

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

// The offset a stored rpm_offset or gear_offset value names, or 0 to keep the build table:
// only 1 to 0x3FFF can be a field of the vehicle.
constexpr int offsetOverride(int stored) { return stored >= 1 && stored <= 0x3FFF ? stored : 0; }

enum SpeedUnit { SpeedUnitMph = 0, SpeedUnitKmph = 1, SpeedUnitMetres = 2 };

extern SettingsRecord Settings;

constexpr const char* settingsPath = ".\\ZVKgauge.ini";

// Every key loadSettings reads, in its order: the 23 of the settings file, then the
// optional navigation keys, memory offsets, aspect correction, the readout's source, the
// pad's menu buttons, the safe zone, the timer's run and the file of past times.
constexpr const char* settingsKeys[] = {"speed_units",
                                        "enable_first_view",
                                        "wait_for_car_name",
                                        "transparency_percent",
                                        "hide_hud_key",
                                        "posx",
                                        "posy",
                                        "scale",
                                        "enable_night_light",
                                        "load_skin_id",
                                        "enable_max_red_speed",
                                        "update_hertz",
                                        "counter_mileage",
                                        "font",
                                        "enable_bicycle",
                                        "enable_bike",
                                        "enable_boat",
                                        "enable_car",
                                        "enable_heli",
                                        "enable_plane",
                                        "enable_quadbike",
                                        "enable_train",
                                        "enable_submersible",
                                        "menu_up_key",
                                        "menu_down_key",
                                        "menu_select_key",
                                        "menu_back_key",
                                        "menu_left_key",
                                        "menu_right_key",
                                        "rpm_offset",
                                        "gear_offset",
                                        "aspect_correction",
                                        "vehicle_readout",
                                        "pad_menu",
                                        "pad_menu_hold",
                                        "pad_menu_press",
                                        "safe_zone",
                                        "timer_run",
                                        "save_past_times"};
constexpr size_t settingsKeyCount = sizeof settingsKeys / sizeof settingsKeys[0];
constexpr const char* settingsSection = "ZVKgauge";

void loadSettings();
// What a hand edit of the file sets off beyond the settings it changes (the log's lines, the
// mileage sample's drop), given the settings before the read that took it in. loadSettings
// runs it whenever its read takes in an edit, so the edit applies whole, once, whichever
// read finds it first: the watch's, a menu save's, the timer's arming. Set by the script's
// start; null runs nothing.
using SettingsEditEffects = void (*)(const SettingsRecord& before);
extern SettingsEditEffects settingsEditEffects;

// The field each key of the file loads into: the int fields (flags, numbers, key codes,
// offsets) and the scaled float fields. A menu entry names its setting once, by its key.
template <typename T> struct SettingField {
    const char* key;
    T SettingsRecord::*field;
};
inline constexpr SettingField<int> intSettingFields[] = {
    {"speed_units", &SettingsRecord::speed_units},
    {"enable_first_view", &SettingsRecord::enable_first_view},
    {"wait_for_car_name", &SettingsRecord::wait_for_car_name},
    {"hide_hud_key", &SettingsRecord::hide_hud_key},
    {"enable_night_light", &SettingsRecord::enable_night_light},
    {"load_skin_id", &SettingsRecord::load_skin_id},
    {"enable_max_red_speed", &SettingsRecord::enable_max_red_speed},
    {"update_hertz", &SettingsRecord::update_hertz},
    {"counter_mileage", &SettingsRecord::counter_mileage},
    {"font", &SettingsRecord::font},
    {"enable_bicycle", &SettingsRecord::enable_bicycle},
    {"enable_bike", &SettingsRecord::enable_bike},
    {"enable_boat", &SettingsRecord::enable_boat},
    {"enable_car", &SettingsRecord::enable_car},
    {"enable_heli", &SettingsRecord::enable_heli},
    {"enable_plane", &SettingsRecord::enable_plane},
    {"enable_quadbike", &SettingsRecord::enable_quadbike},
    {"enable_train", &SettingsRecord::enable_train},
    {"enable_submersible", &SettingsRecord::enable_submersible},
    {"menu_up_key", &SettingsRecord::menu_up_key},
    {"menu_down_key", &SettingsRecord::menu_down_key},
    {"menu_select_key", &SettingsRecord::menu_select_key},
    {"menu_back_key", &SettingsRecord::menu_back_key},
    {"menu_left_key", &SettingsRecord::menu_left_key},
    {"menu_right_key", &SettingsRecord::menu_right_key},
    {"rpm_offset", &SettingsRecord::rpm_offset},
    {"gear_offset", &SettingsRecord::gear_offset},
    {"aspect_correction", &SettingsRecord::aspect_correction},
    {"vehicle_readout", &SettingsRecord::vehicle_readout},
    {"pad_menu", &SettingsRecord::pad_menu},
    {"pad_menu_hold", &SettingsRecord::pad_menu_hold},
    {"pad_menu_press", &SettingsRecord::pad_menu_press},
    {"safe_zone", &SettingsRecord::safe_zone},
    {"timer_run", &SettingsRecord::timer_run},
    {"save_past_times", &SettingsRecord::save_past_times},
};
inline constexpr SettingField<float> floatSettingFields[] = {
    {"transparency_percent", &SettingsRecord::transparency_percent},
    {"posx", &SettingsRecord::posx},
    {"posy", &SettingsRecord::posy},
    {"scale", &SettingsRecord::scale},
};
// The field in Settings that `key` loads into; nullptr for another key.
int* intSetting(const char* key);
float* floatSetting(const char* key);
// At every script start, before the file is read: "Hide speedo" off, no failed write told
// yet, and the watch of the file from afresh. Every other field is the file's, read right
// after.
void resetMemoryOnlySettings();
// The integer stored under one key, unsigned as the profile reader gives it, or the default
// when the file or the key is missing.
uint32_t readSetting(const char* key, int missingDefault);
// Writes one key as its decimal text, without reading the file back.
void writeSetting(const char* key, uint32_t value);
// The first write of this script start that failed ("key=value"; a read-only or locked
// ZVKgauge.ini, a protected folder), handed out once for the log; "" otherwise. A failed
// write snaps the menu's value back, so a player needs to hear why.
std::string takeFailedWrite();
// Writes one key as its decimal text and reads the whole file back.
void saveSetting(const char* key, uint32_t value);
