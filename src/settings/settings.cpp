#include "settings/settings.h"

#include "platform/platform.h"
#include "settings/settings_watch.h"

#include <cstdio>
#include <cstring>

SettingsRecord Settings;
SettingsEditEffects settingsEditEffects = nullptr;

// Only the first failure of a start is told: a held key fails once a frame.
static bool writeFailedThisStart = false;
static std::string failedWrite;

static int readKey(const char* key, int defaultValue) {
    return static_cast<int>(profileReadInt(settingsSection, key, defaultValue, settingsPath));
}

// The profile reader hands back an unsigned value; the scaled fields take it as such.
static float readScaled(const char* key, int defaultValue, float factor) {
    return static_cast<float>(profileReadInt(settingsSection, key, defaultValue, settingsPath)) *
           factor;
}

// A navigation key the file names, or the keypad's code for a missing or unusable value.
static int readMenuKey(const char* key, int keypadCode) {
    uint32_t code = profileReadInt(settingsSection, key, keypadCode, settingsPath);
    return code >= 1 && code <= 254 ? static_cast<int>(code) : keypadCode;
}

void loadSettings() {
    // Before the reads: an edit landing during them is read again.
    const bool edited = takeSettingsStamp();
    const SettingsRecord before = Settings;
    SettingsRecord& s = Settings;
    s.speed_units = readKey("speed_units", 1);
    s.enable_first_view = readKey("enable_first_view", 0);
    s.wait_for_car_name = readKey("wait_for_car_name", 0);
    s.transparency_percent = readScaled("transparency_percent", 80, 0.01f);
    s.hide_hud_key = readKey("hide_hud_key", 0);
    s.posx = readScaled("posx", 8500, 0.0001f);
    s.posy = readScaled("posy", 8500, 0.0001f);
    s.scale = readScaled("scale", 1000, 0.001f);
    s.enable_night_light = readKey("enable_night_light", 1);
    s.load_skin_id = readKey("load_skin_id", 1);
    s.enable_max_red_speed = readKey("enable_max_red_speed", 1);
    s.update_hertz = readKey("update_hertz", 0);
    s.counter_mileage = readKey("counter_mileage", 0);
    s.font = readKey("font", 0);
    s.enable_bicycle = readKey("enable_bicycle", 1);
    s.enable_bike = readKey("enable_bike", 1);
    s.enable_boat = readKey("enable_boat", 1);
    s.enable_car = readKey("enable_car", 1);
    s.enable_heli = readKey("enable_heli", 1);
    s.enable_plane = readKey("enable_plane", 1);
    s.enable_quadbike = readKey("enable_quadbike", 1);
    s.enable_train = readKey("enable_train", 1);
    s.enable_submersible = readKey("enable_submersible", 1);
    s.menu_up_key = readMenuKey("menu_up_key", numpad8);
    s.menu_down_key = readMenuKey("menu_down_key", numpad2);
    s.menu_select_key = readMenuKey("menu_select_key", numpad5);
    s.menu_back_key = readMenuKey("menu_back_key", numpad0);
    s.menu_left_key = readMenuKey("menu_left_key", numpad4);
    s.menu_right_key = readMenuKey("menu_right_key", numpad6);
    // Read with a default no file value gives, so that the log can tell a missing key from
    // a refused one.
    s.rpm_offset = readKey("rpm_offset", -1);
    s.gear_offset = readKey("gear_offset", -1);
    s.aspect_correction = readKey("aspect_correction", 1);
    s.vehicle_readout = readKey("vehicle_readout", 0);
    // On when the key is missing, so a gamepad opens the menu out of the box.
    s.pad_menu = readKey("pad_menu", 1);
    s.pad_menu_hold =
        padHoldFor(profileReadInt(settingsSection, "pad_menu_hold", padHoldDefault, settingsPath));
    s.pad_menu_press = padPressFor(
        profileReadInt(settingsSection, "pad_menu_press", padPressDefault, settingsPath),
        s.pad_menu_hold);
    // Only 1 turns it on: a mistyped value keeps the gauge where it always was.
    s.safe_zone = readKey("safe_zone", 0) == 1 ? 1 : 0;
    // A run type the timer does not know times between Start and Stop, as a file without
    // the key does.
    const uint32_t run = readSetting("timer_run", 0);
    s.timer_run = run <= 2 ? static_cast<int>(run) : 0;
    // Only 1 writes the file: a mistyped value keeps the board in memory, as it always was.
    s.save_past_times = readKey("save_past_times", 0) == 1 ? 1 : 0;

    if (s.update_hertz > 28) s.update_hertz = 28;
    if (s.update_hertz < 0) s.update_hertz = 0;

    // An unknown unit keeps the factor of the previous load.
    switch (s.speed_units) {
    case SpeedUnitMph: s.speedFactor = 2.23694f; break;
    case SpeedUnitKmph: s.speedFactor = 3.6f; break;
    case SpeedUnitMetres: s.speedFactor = 1.0f; break;
    default: break;
    }

    if (edited && settingsEditEffects) settingsEditEffects(before);
}

template <typename T, size_t N>
static T* settingOf(const SettingField<T> (&fields)[N], const char* key) {
    for (const SettingField<T>& f : fields)
        if (std::strcmp(f.key, key) == 0) return &(Settings.*f.field);
    return nullptr;
}

int* intSetting(const char* key) { return settingOf(intSettingFields, key); }
float* floatSetting(const char* key) { return settingOf(floatSettingFields, key); }

std::string takeFailedWrite() {
    std::string told;
    told.swap(failedWrite);
    return told;
}

// The file-backed fields need no reset here: loadSettings, which runs before the first
// frame, sets every one of them, to the key's default where the file has none.
void resetMemoryOnlySettings() {
    writeFailedThisStart = false;
    failedWrite.clear();
    Settings.hideSpeedo = 0;
    resetSettingsWatch();
}

uint32_t readSetting(const char* key, int missingDefault) {
    return profileReadInt(settingsSection, key, missingDefault, settingsPath);
}

void writeSetting(const char* key, uint32_t value) {
    // Room for every 32-bit value: a hand-edited scale or position stepped from far out of
    // range must not lose digits on its way to the file.
    char text[12];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    // Written over the file as the plugin knows it, the file stays known: the reload that
    // follows is no edit. Over a hand edit not yet taken in, that reload takes it in.
    const bool known = settingsFileKnown();
    const bool written = profileWriteString(settingsSection, key, text, settingsPath);
    if (known) rememberSettingsStamp();
    if (!written && !writeFailedThisStart) {
        writeFailedThisStart = true;
        failedWrite = std::string(key) + "=" + text;
    }
}

void saveSetting(const char* key, uint32_t value) {
    writeSetting(key, value);
    loadSettings();
}
