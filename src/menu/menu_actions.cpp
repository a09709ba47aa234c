#include "menu/menu_actions.h"

#include "settings/settings.h"
#include "timing/mileage.h"
#include "timing/perf_timer.h"

void chooseSkin(int skinId) {
    Settings.load_skin_id = skinId;
    saveSetting("load_skin_id", static_cast<uint32_t>(skinId));
}

// Both unit entries reset the timer's speeds even when the unit is already chosen.
void chooseKmph() {
    setDefaultTimerSpeeds(SpeedUnitKmph);
    Settings.speed_units = SpeedUnitKmph;
    saveSetting("speed_units", SpeedUnitKmph);
}

void chooseMph() {
    Settings.speed_units = SpeedUnitMph;
    writeSetting("speed_units", SpeedUnitMph);
    setDefaultTimerSpeeds(SpeedUnitMph);
    loadSettings();
}

void chooseMetresPerSecond() {
    Settings.speed_units = SpeedUnitMetres;
    saveSetting("speed_units", SpeedUnitMetres);
}

void flipAndSave(const char* key, int& flag) {
    flag = flag == 0 ? 1 : 0;
    saveSetting(key, flag != 0 ? 1 : 0);
}

// Switching on and switching off alike clear the total and take a fresh first sample.
void toggleMileageCounter() {
    int& on = Settings.counter_mileage;
    on = on == 0 ? 1 : 0;
    resetMileageCounter();
    saveSetting("counter_mileage", on != 0 ? 1 : 0);
}

uint32_t fileStep(uint32_t stored, bool increase, uint32_t upper) {
    if (increase) return stored >= upper ? 0 : stored + 20;
    return stored <= 50 ? 0 : stored - 20;
}

void stepStoredSetting(const char* key, int missingDefault, uint32_t upper, bool increase) {
    // The file, not memory, is the source of the step. A missing key reads as the value it
    // loads as, not as some other number that would make the gauge jump.
    uint32_t stored = readSetting(key, missingDefault);
    saveSetting(key, fileStep(stored, increase, upper));
}

void stepAccuracy(int delta) {
    int hertz = Settings.update_hertz + delta;
    if (hertz < 0) hertz = 0;
    if (hertz > 28) hertz = 28;
    Settings.update_hertz = hertz;
    saveSetting("update_hertz", static_cast<uint32_t>(hertz));
}

// 28 for update_hertz, not the 0 a missing key reads as; one reload after the four writes.
void saveDefaultPlacement() {
    writeSetting("scale", 1000);
    writeSetting("posy", 8500);
    writeSetting("posx", 8500);
    writeSetting("update_hertz", 28);
    loadSettings();
}

void flipInMemory(int& flag) { flag = flag == 0 ? 1 : 0; }

void stepStartSpeed(float delta) {
    float v = PerfTimer.startSpeed + delta;
    if (v < 0.0f) v = 0.0f;
    if (v > 500.0f) v = 500.0f;
    PerfTimer.startSpeed = v;
}

void stepStopSpeed(float delta) {
    float v = PerfTimer.stopSpeed + delta;
    if (v < 0.0f) v = 0.0f;
    if (v > 500.0f) v = 0.0f; // past the top starts again from nothing
    PerfTimer.stopSpeed = v;
}
