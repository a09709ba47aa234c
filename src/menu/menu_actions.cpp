#include "menu/menu_actions.h"

#include "gauge/skin_folders.h"
#include "gauge/skin_table.h"
#include "menu/menu_model.h"
#include "settings/settings.h"
#include "timing/mileage.h"
#include "timing/perf_timer.h"

#include <cstring>
#include <iterator>

void chooseSkin(int skinId) { saveSetting("load_skin_id", static_cast<uint32_t>(skinId)); }

void chooseSkinOf(MenuItem* item) {
    for (const SkinEntry& skin : skinTable) {
        if (skin.id < 1 || item->label != skin.label) continue;
        // "Custom" is the files at the top of custom_ZVKgauge; a file that never named a
        // folder is left as it was.
        if (&skin == &customSkin() && !Settings.custom_skin.view().empty())
            writeSettingText("custom_skin", "");
        chooseSkin(skin.id);
    }
}

void chooseSkinFolder(MenuItem* item) {
    const std::span<const SkinFolder> folders = skinFolders();
    if (item->folder < 0 || static_cast<size_t>(item->folder) >= folders.size()) return;
    writeSettingText("custom_skin", folders[static_cast<size_t>(item->folder)].name);
    chooseSkin(customSkin().id);
}

// Both unit entries reset the timer's speeds even when the unit is already chosen.
void chooseKmph() {
    setDefaultTimerSpeeds(SpeedUnitKmph);
    saveSetting("speed_units", SpeedUnitKmph);
}

void chooseMph() {
    writeSetting("speed_units", SpeedUnitMph);
    setDefaultTimerSpeeds(SpeedUnitMph);
    loadSettings();
}

// The timer's speeds stay as they are: m/s has no customary run to fall back to, so the
// speeds set before stay, read as metres per second from now on.
void chooseMetresPerSecond() { saveSetting("speed_units", SpeedUnitMetres); }

void flipAndSave(MenuItem* item) { saveSetting(item->setting, *item->intValue == 0 ? 1 : 0); }

// Switching on and switching off alike clear the total and take a fresh first sample.
void toggleMileageCounter() {
    const uint32_t on = Settings.counter_mileage == 0 ? 1 : 0;
    resetMileageCounter();
    saveSetting("counter_mileage", on);
}

uint32_t fileStep(uint32_t stored, bool increase, uint32_t upper) {
    if (increase) return stored >= upper ? 0 : stored + 20;
    return stored <= 50 ? 0 : stored - 20;
}

// The stored value at which a step up starts again from 0. PosY runs on to 100000, ten times
// past the screen's foot, where PosX stops at 10000, its right edge: so the menu has always
// stepped, and a stored file may hold such a value.
static const struct {
    const char* setting;
    uint32_t upper;
} fileSteps[] = {{"scale", 2000}, {"posx", 10000}, {"posy", 100000}};

static void stepStored(const char* key, bool increase) {
    for (const auto& f : fileSteps) {
        if (std::strcmp(f.setting, key) != 0) continue;
        // The file, not memory, is the source of the step. A missing key reads as the
        // value it loads as, not as some other number that would make the gauge jump.
        const uint32_t stored = readSetting(key);
        saveSetting(key, fileStep(stored, increase, f.upper));
    }
}

void stepStoredDown(MenuItem* item) { stepStored(item->setting, false); }
void stepStoredUp(MenuItem* item) { stepStored(item->setting, true); }

void stepAccuracy(int delta) {
    int hertz = Settings.update_hertz + delta;
    if (hertz < 0) hertz = 0;
    if (hertz > 28) hertz = 28;
    saveSetting("update_hertz", static_cast<uint32_t>(hertz));
}

void stepTimerRun(int delta) {
    constexpr int runs = static_cast<int>(std::size(timerRunNames));
    const int run = ((Settings.timer_run + delta) % runs + runs) % runs;
    saveSetting("timer_run", static_cast<uint32_t>(run));
    // The timer's texts do not name the run type: an armed timer times what the line shows,
    // from SET, rather than go on with a run the player has just chosen against.
    if (PerfTimer.enabled && PerfTimer.run != Settings.timer_run) rearmTimer();
}

// The defaults of scale, posy and posx, but 28 for update_hertz, not the 0 a missing key
// reads as; one reload after the four writes.
void saveDefaultPlacement() {
    writeSetting("scale", settingDefault("scale"));
    writeSetting("posy", settingDefault("posy"));
    writeSetting("posx", settingDefault("posx"));
    writeSetting("update_hertz", 28);
    loadSettings();
}

void flipInMemory(MenuItem* item) { *item->intValue = *item->intValue == 0 ? 1 : 0; }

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
