// The settings record and its INI file ".\ZVKgauge.ini", section "ZVKgauge".
//
// loadSettings() reads all 23 keys into Settings, clamps update_hertz to 0..28 and derives
// speedFactor. saveSetting() writes one key and reloads, so memory always equals the file.
#pragma once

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

    int hideSpeedo = 0;       // memory only: the menu's "Hide speedo"
    float speedFactor = 0.0f; // metres per second to the display unit
};

enum SpeedUnit { SpeedUnitMph = 0, SpeedUnitKmph = 1, SpeedUnitMetres = 2 };

extern SettingsRecord Settings;

constexpr const char* settingsPath = ".\\ZVKgauge.ini";
constexpr const char* settingsSection = "ZVKgauge";

void loadSettings();
// The values restored at every script start, before the file is read.
void resetSettingsDefaults();
// Writes one key as its decimal text and reads the whole file back.
void saveSetting(const char* key, int value);
