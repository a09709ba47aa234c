// Every entry's action, driven by its key, with the file it leaves and the settings after.
#include "menu_test_support.h"

#include "menu/menu_actions.h"
#include "menu/menu_draw.h"

#include <filesystem>
#include <functional>

using MenuActionsTest = MenuTest;

namespace {
const std::vector<std::string> visuals = {"Visuals/Graphic settings"};
std::vector<std::string> at(std::vector<std::string> path, const char* entry) {
    path.push_back(entry);
    return path;
}
} // namespace

// Each row: the entry, the key pressed on it, the lines the file holds after the menu key's
// (nullptr: the file is left as it was) and the settings that differ afterwards.
TEST_F(MenuActionsTest, EveryEntrySavesItsKeyAndReloads) {
    const struct {
        std::vector<std::string> path;
        int key;
        const char* file;
        std::function<void(SettingsRecord&)> changes;
    } cases[] = {
        {{"Skins", "ZVK:Vantor"}, vkSelect, "load_skin_id=1\r\n", [](SettingsRecord&) {}},
        {{"Skins", "ZVK:Mirel"},
         vkSelect,
         "load_skin_id=2\r\n",
         [](SettingsRecord& s) { s.load_skin_id = 2; }},
        {{"Skins", "Modern"},
         vkSelect,
         "load_skin_id=3\r\n",
         [](SettingsRecord& s) { s.load_skin_id = 3; }},
        {{"Skins", "Custom"},
         vkSelect,
         "load_skin_id=4\r\n",
         [](SettingsRecord& s) { s.load_skin_id = 4; }},
        {{"Units", "kmph"}, vkSelect, "speed_units=1\r\n", [](SettingsRecord&) {}},
        {{"Units", "mph"},
         vkSelect,
         "speed_units=0\r\n",
         [](SettingsRecord& s) {
             s.speed_units = 0;
             s.speedFactor = 2.23694f;
         }},
        {{"Units", "m/s"},
         vkSelect,
         "speed_units=2\r\n",
         [](SettingsRecord& s) {
             s.speed_units = 2;
             s.speedFactor = 1.0f;
         }},
        {{"Timers", "Mileage Counter"},
         vkSelect,
         "counter_mileage=1\r\n",
         [](SettingsRecord& s) { s.counter_mileage = 1; }},
        {at(visuals, "Max speed in red"), vkSelect, "enable_max_red_speed=0\r\n",
         [](SettingsRecord& s) { s.enable_max_red_speed = 0; }},
        {at(visuals, "Night Light"), vkSelect, "enable_night_light=0\r\n",
         [](SettingsRecord& s) { s.enable_night_light = 0; }},
        {at(visuals, "Hide in 1st person"), vkSelect, "enable_first_view=1\r\n",
         [](SettingsRecord& s) { s.enable_first_view = 1; }},
        // The first step moves one step from where the gauge is: no key reads as its default.
        {at(visuals, "Scale"), vkRight, "scale=1020\r\n",
         [](SettingsRecord& s) { s.scale = 1020u * 0.001f; }},
        {at(visuals, "Scale"), vkLeft, "scale=980\r\n",
         [](SettingsRecord& s) { s.scale = 980u * 0.001f; }},
        {at(visuals, "PosX"), vkRight, "posx=8520\r\n",
         [](SettingsRecord& s) { s.posx = 8520u * 0.0001f; }},
        {at(visuals, "PosX"), vkLeft, "posx=8480\r\n",
         [](SettingsRecord& s) { s.posx = 8480u * 0.0001f; }},
        {at(visuals, "PosY"), vkRight, "posy=8520\r\n",
         [](SettingsRecord& s) { s.posy = 8520u * 0.0001f; }},
        {at(visuals, "PosY"), vkLeft, "posy=8480\r\n",
         [](SettingsRecord& s) { s.posy = 8480u * 0.0001f; }},
        {at(visuals, "Set to Default"), vkSelect,
         "scale=1000\r\nposy=8500\r\nposx=8500\r\nupdate_hertz=28\r\n",
         [](SettingsRecord& s) { s.update_hertz = 28; }},
        {at(visuals, "Accuracy"), vkRight, "update_hertz=1\r\n",
         [](SettingsRecord& s) { s.update_hertz = 1; }},
        {at(visuals, "Accuracy"), vkLeft, "update_hertz=0\r\n", [](SettingsRecord&) {}},
        {{"Display Speedo in...", "Hide speedo"},
         vkSelect,
         nullptr,
         [](SettingsRecord& s) { s.hideSpeedo = 1; }},
        {{"Display Speedo in...", "Bicycle HUD"},
         vkSelect,
         "enable_bicycle=0\r\n",
         [](SettingsRecord& s) { s.enable_bicycle = 0; }},
        {{"Display Speedo in...", "Bike HUD"},
         vkSelect,
         "enable_bike=0\r\n",
         [](SettingsRecord& s) { s.enable_bike = 0; }},
        {{"Display Speedo in...", "Boat HUD"},
         vkSelect,
         "enable_boat=0\r\n",
         [](SettingsRecord& s) { s.enable_boat = 0; }},
        {{"Display Speedo in...", "Car HUD"},
         vkSelect,
         "enable_car=0\r\n",
         [](SettingsRecord& s) { s.enable_car = 0; }},
        {{"Display Speedo in...", "Heli HUD"},
         vkSelect,
         "enable_heli=0\r\n",
         [](SettingsRecord& s) { s.enable_heli = 0; }},
        {{"Display Speedo in...", "Plane HUD"},
         vkSelect,
         "enable_plane=0\r\n",
         [](SettingsRecord& s) { s.enable_plane = 0; }},
        {{"Display Speedo in...", "Quadbike HUD"},
         vkSelect,
         "enable_quadbike=0\r\n",
         [](SettingsRecord& s) { s.enable_quadbike = 0; }},
        {{"Display Speedo in...", "Train HUD"},
         vkSelect,
         "enable_train=0\r\n",
         [](SettingsRecord& s) { s.enable_train = 0; }},
        {{"Display Speedo in...", "Jetski HUD"},
         vkSelect,
         "enable_submersible=0\r\n",
         [](SettingsRecord& s) { s.enable_submersible = 0; }},
        // Memory only: the timer's entries write nothing.
        {{"Timers", "Performance Timer", "Start"}, vkRight, nullptr, [](SettingsRecord&) {}},
        {{"Timers", "Performance Timer", "Stop"}, vkLeft, nullptr, [](SettingsRecord&) {}},
        {{"Timers", "Performance Timer", "READY"}, vkSelect, nullptr, [](SettingsRecord&) {}},
        {{"Timers", "Performance Timer", "Show past times"},
         vkSelect,
         nullptr,
         [](SettingsRecord&) {}},
        {{"Timers", "Performance Timer", "Reset times board"},
         vkSelect,
         nullptr,
         [](SettingsRecord&) {}},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& p : c.path) name += "/" + p;
        freshStart();
        ASSERT_NE(highlight(c.path), nullptr) << name;
        SettingsRecord expected = Settings;
        c.changes(expected);
        press(c.key);
        EXPECT_EQ(soundCount(), 1) << name;
        EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + (c.file ? c.file : "")) << name;
        EXPECT_EQ(settingsDiff(Settings, expected), "") << name;
    }
}

TEST_F(MenuActionsTest, FlipTogglesTwiceWritesBothWays) {
    highlight({"Visuals/Graphic settings", "Night Light"});
    press(vkSelect);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "enable_night_light=0\r\n");
    press(vkSelect);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "enable_night_light=1\r\n");
    EXPECT_EQ(Settings.enable_night_light, 1);

    // A value other than 0 and 1 in the file counts as on: the flip writes "0".
    writeFile("ZVKgauge.ini", menuKeyFile + "enable_night_light=2\r\n");
    loadSettings();
    press(vkSelect);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "enable_night_light=0\r\n");
}

// The step works on the stored integer at its thresholds; going up past the top starts
// again at 0, and the three tops differ.
TEST_F(MenuActionsTest, FileStepsAtTheirThresholds) {
    const struct {
        const char* entry;
        const char* key;
        uint32_t stored;
        int vk;
        const char* written;
    } cases[] = {
        {"Scale", "scale", 2000, vkRight, "0"},
        {"Scale", "scale", 1999, vkRight, "2019"},
        {"Scale", "scale", 60, vkLeft, "40"},
        {"Scale", "scale", 51, vkLeft, "31"},
        {"Scale", "scale", 50, vkLeft, "0"},
        {"Scale", "scale", 40, vkLeft, "0"},
        {"PosX", "posx", 9990, vkRight, "10010"},
        {"PosX", "posx", 10000, vkRight, "0"},
        {"PosX", "posx", 10010, vkRight, "0"},
        {"PosY", "posy", 10000, vkRight, "10020"},
        {"PosY", "posy", 99990, vkRight, "100010"},
        {"PosY", "posy", 100000, vkRight, "0"},
        {"PosY", "posy", 0, vkLeft, "0"},
        // Hand-edited values far out of range: the profile reader's unsigned value, and a
        // write with all its digits (a nine-character buffer would cut it to 429496727).
        {"PosY", "posy", 4294967291u, vkLeft, "4294967271"},
        {"Scale", "scale", 4294967291u, vkRight, "0"},
    };
    for (const auto& c : cases) {
        highlight({"Visuals/Graphic settings", c.entry});
        writeFile("ZVKgauge.ini", menuKeyFile + c.key + "=" + std::to_string(c.stored) + "\r\n");
        loadSettings();
        Settings.scale = Settings.posx = Settings.posy = 0.5f; // memory is not the source
        press(c.vk);
        std::string written = readFile("ZVKgauge.ini");
        EXPECT_EQ(written, menuKeyFile + c.key + "=" + c.written + "\r\n")
            << c.entry << " from " << c.stored;
        SettingsRecord mem = Settings;
        loadSettings();
        EXPECT_EQ(settingsDiff(mem, Settings), "") << "memory equals the file";
    }
}

TEST_F(MenuActionsTest, AccuracyStaysWithinItsRange) {
    highlight({"Visuals/Graphic settings", "Accuracy"});
    writeFile("ZVKgauge.ini", menuKeyFile + "update_hertz=28\r\n");
    loadSettings();
    press(vkRight);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "update_hertz=28\r\n");
    EXPECT_EQ(Settings.update_hertz, 28);
    // A file value of 40 reads as 28; the step starts from memory and writes 27.
    writeFile("ZVKgauge.ini", menuKeyFile + "update_hertz=40\r\n");
    loadSettings();
    press(vkLeft);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "update_hertz=27\r\n");
}

// The Run line names its value, left and right step round the three run types and save
// timer_run; select neither acts nor enters it. A file value it has no name for reads as
// Speed, so the steps go on from there.
TEST_F(MenuActionsTest, RunStepsRoundItsThreeTypes) {
    MenuItem* run = highlight({"Timers", "Performance Timer", "Run"});
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(currentMenu->selectedIndex, 5) << "after the entries players' keys know";
    const struct {
        int key;
        const char* line;  // the menu's line after the key
        const char* saved; // timer_run in the file
    } steps[] = {
        {vkRight, "Run: <<1/8 mile>>", "1"}, {vkRight, "Run: <<1/4 mile>>", "2"},
        {vkRight, "Run: <<Speed>>", "0"},    {vkLeft, "Run: <<1/4 mile>>", "2"},
        {vkLeft, "Run: <<1/8 mile>>", "1"},  {vkSelect, "Run: <<1/8 mile>>", "1"},
    };
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(currentMenu->label, "Performance Timer") << "select enters nothing";
        char line[menuLineSize];
        EXPECT_EQ(std::string(menuLineText(*run, line)), s.line);
        EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "timer_run=" + s.saved + "\r\n");
    }
    writeFile("ZVKgauge.ini", menuKeyFile + "timer_run=7\r\n");
    loadSettings();
    press(vkLeft);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "timer_run=2\r\n");
    EXPECT_EQ(Settings.timer_run, 2);
}

// Four writes in their order, one reload; nothing else is touched.
TEST_F(MenuActionsTest, SetToDefaultWritesTheFourPlacementKeys) {
    writeFile("ZVKgauge.ini", menuKeyFile + "posx=100\r\nscale=300\r\nload_skin_id=3\r\n"
                                            "update_hertz=5\r\nenable_car=0\r\n");
    loadSettings();
    highlight({"Visuals/Graphic settings", "Set to Default"});
    press(vkSelect);
    EXPECT_EQ(readFile("ZVKgauge.ini"),
              menuKeyFile + "posx=8500\r\nscale=1000\r\nload_skin_id=3\r\nupdate_hertz=28\r\n"
                            "enable_car=0\r\nposy=8500\r\n");
    EXPECT_FLOAT_EQ(Settings.scale, 1.0f);
    EXPECT_FLOAT_EQ(Settings.posx, 0.85f);
    EXPECT_FLOAT_EQ(Settings.posy, 0.85f);
    EXPECT_EQ(Settings.update_hertz, 28);
    EXPECT_EQ(Settings.load_skin_id, 3);
    EXPECT_EQ(Settings.enable_car, 0);
}

// The unit entries set the timer's speeds for their unit, also when it is already chosen;
// m/s leaves them.
TEST_F(MenuActionsTest, UnitsSetTheTimerSpeeds) {
    const struct {
        const char* entry;
        float start, stop;
    } cases[] = {{"kmph", 0.0f, 100.0f}, {"mph", 0.0f, 60.0f}, {"m/s", 12.5f, 33.0f}};
    for (const auto& c : cases) {
        PerfTimer.startSpeed = 12.5f;
        PerfTimer.stopSpeed = 33.0f;
        highlight({"Units", c.entry});
        press(vkSelect);
        EXPECT_FLOAT_EQ(PerfTimer.startSpeed, c.start) << c.entry;
        EXPECT_FLOAT_EQ(PerfTimer.stopSpeed, c.stop) << c.entry;
    }
}

TEST_F(MenuActionsTest, TimerSpeedsStepByHalvesWithinTheirEnds) {
    const struct {
        const char* entry;
        float PerfTimerState::*field;
        float from;
        int vk;
        float to;
    } cases[] = {
        {"Start", &PerfTimerState::startSpeed, 0.0f, vkRight, 0.5f},
        {"Start", &PerfTimerState::startSpeed, 0.2f, vkLeft, 0.0f},
        {"Start", &PerfTimerState::startSpeed, 500.0f, vkRight, 500.0f},
        {"Start", &PerfTimerState::startSpeed, 499.75f, vkRight, 500.0f},
        {"Stop", &PerfTimerState::stopSpeed, 27.7778f, vkLeft, 27.2778f},
        {"Stop", &PerfTimerState::stopSpeed, 0.2778f, vkLeft, 0.0f},
        {"Stop", &PerfTimerState::stopSpeed, 500.0f, vkRight, 0.0f},
        {"Stop", &PerfTimerState::stopSpeed, 499.5f, vkRight, 500.0f},
    };
    for (const auto& c : cases) {
        highlight({"Timers", "Performance Timer", c.entry});
        PerfTimer.*c.field = c.from;
        press(c.vk);
        EXPECT_FLOAT_EQ(PerfTimer.*c.field, c.to) << c.entry << " from " << c.from;
    }
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile);
}

TEST_F(MenuActionsTest, ReadyShowAndResetTheBoard) {
    highlight({"Timers", "Performance Timer", "READY"});
    PerfTimer.phase = TimerPhase::Done;
    PerfTimer.recordPending = false;
    press(vkSelect);
    EXPECT_EQ(PerfTimer.enabled, 1);
    EXPECT_EQ(PerfTimer.phase, TimerPhase::Set);
    EXPECT_TRUE(PerfTimer.recordPending);
    EXPECT_EQ(showPastTimes, 1) << "arming shows the board";

    // Hide the board, then disarm: the board stays hidden.
    highlight({"Timers", "Performance Timer", "Show past times"});
    press(vkSelect);
    EXPECT_EQ(showPastTimes, 0);
    highlight({"Timers", "Performance Timer", "READY"});
    press(vkSelect);
    EXPECT_EQ(PerfTimer.enabled, 0);
    EXPECT_EQ(showPastTimes, 0);

    pastTimes.push_front(PastTime{0, 100, "kmph", 5.0f});
    latestIndex = 1;
    highlight({"Timers", "Performance Timer", "Reset times board"});
    press(vkSelect);
    EXPECT_TRUE(pastTimes.empty());
    EXPECT_EQ(latestIndex, 0);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile) << "memory only";
}

// On and off alike clear the total and sample the ped where it stands.
TEST_F(MenuActionsTest, MileageCounterRestartsFromThePed) {
    highlight({"Timers", "Mileage Counter"});
    for (int on : {1, 0}) {
        simWorld().position[0] = 10.0f * (on + 1);
        simWorld().position[1] = -3.0f;
        simWorld().position[2] = 7.5f;
        MileageCounter.totalMetres = 1234.0f;
        press(vkSelect);
        EXPECT_EQ(Settings.counter_mileage, on);
        EXPECT_EQ(readFile("ZVKgauge.ini"),
                  menuKeyFile + "counter_mileage=" + std::to_string(on) + "\r\n");
        EXPECT_EQ(MileageCounter.totalMetres, 0.0f);
        EXPECT_EQ(MileageCounter.lastPosition.x, 10.0f * (on + 1));
        EXPECT_EQ(MileageCounter.lastPosition.y, -3.0f);
        EXPECT_EQ(MileageCounter.lastPosition.z, 7.5f);
    }
}

// A write that fails is undone in memory by the reload that follows it.
TEST_F(MenuActionsTest, AFailedSaveLeavesMemoryAsTheFile) {
    std::filesystem::create_directory("ZVKgauge.ini.tmp"); // the writer cannot put its copy
    highlight({"Skins", "Modern"});
    press(vkSelect);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile);
    EXPECT_EQ(Settings.load_skin_id, 1);
}
