// Settings against real INI files in a fresh folder.
#include "test_support.h"

#include "ini_cases.h"

#include "platform/platform.h"
#include "settings/settings.h"
#include <algorithm>
#include <cstdio>
#include <iterator>

using SettingsTest = WorldTest;

TEST_F(SettingsTest, NoFileGivesTheDefaults) {
    loadSettings();
    const SettingsRecord& s = Settings;
    EXPECT_EQ(s.speed_units, 1);
    EXPECT_FLOAT_EQ(s.speedFactor, 3.6f);
    EXPECT_FLOAT_EQ(s.transparency_percent, 0.8f);
    EXPECT_FLOAT_EQ(s.posx, 0.85f);
    EXPECT_FLOAT_EQ(s.posy, 0.85f);
    EXPECT_FLOAT_EQ(s.scale, 1.0f);
    EXPECT_EQ(s.update_hertz, 0);
    EXPECT_EQ(s.hide_hud_key, 0);
    EXPECT_EQ(s.enable_night_light, 1);
    EXPECT_EQ(s.enable_max_red_speed, 1);
    EXPECT_EQ(s.counter_mileage, 0);
    EXPECT_EQ(s.load_skin_id, 1);
    EXPECT_EQ(s.safe_zone, 0) << "the fixed place, as before the key existed";
    EXPECT_EQ(s.timer_run, 0) << "runs between Start and Stop, as before the key existed";
    EXPECT_EQ(s.save_past_times, 0) << "the board in memory only, as before the key existed";
    for (int flag : {s.enable_bicycle, s.enable_bike, s.enable_boat, s.enable_car, s.enable_heli,
                     s.enable_plane, s.enable_quadbike, s.enable_train, s.enable_submersible})
        EXPECT_EQ(flag, 1);
    EXPECT_FALSE(fileExists("ZVKgauge.ini")) << "loading never creates the file";
}

TEST_F(SettingsTest, ValuesScaleAndClamp) {
    const struct {
        const char* line;
        float SettingsRecord::*scaled;
        int SettingsRecord::*plain;
        double expected;
    } cases[] = {
        {"transparency_percent=100", &SettingsRecord::transparency_percent, nullptr, 1.0},
        {"transparency_percent=150", &SettingsRecord::transparency_percent, nullptr, 1.5},
        {"posx=10000", &SettingsRecord::posx, nullptr, 1.0},
        {"scale=2000", &SettingsRecord::scale, nullptr, 2.0},
        // Scaled fields take the read as unsigned: -1 is 4294967295 x 0.001.
        {"scale=-1", &SettingsRecord::scale, nullptr, 4294967295.0f * 0.001f},
        {"update_hertz=40", nullptr, &SettingsRecord::update_hertz, 28},
        {"update_hertz=28", nullptr, &SettingsRecord::update_hertz, 28},
        {"update_hertz=-5", nullptr, &SettingsRecord::update_hertz, 0},
        {"update_hertz=abc", nullptr, &SettingsRecord::update_hertz, 0},
        {"update_hertz=12", nullptr, &SettingsRecord::update_hertz, 12},
        {"load_skin_id=9", nullptr, &SettingsRecord::load_skin_id, 9},
        {"font=-3", nullptr, &SettingsRecord::font, -3},
        // Only 1 maps the gauge into the safe zone; anything else keeps the fixed place.
        {"safe_zone=1", nullptr, &SettingsRecord::safe_zone, 1},
        {"safe_zone=2", nullptr, &SettingsRecord::safe_zone, 0},
        {"safe_zone=-1", nullptr, &SettingsRecord::safe_zone, 0},
        // The three run types; one the timer does not know is a run between Start and Stop.
        {"timer_run=1", nullptr, &SettingsRecord::timer_run, 1},
        {"timer_run=2", nullptr, &SettingsRecord::timer_run, 2},
        {"timer_run=3", nullptr, &SettingsRecord::timer_run, 0},
        {"timer_run=-1", nullptr, &SettingsRecord::timer_run, 0},
        // Only 1 writes the file of past times.
        {"save_past_times=1", nullptr, &SettingsRecord::save_past_times, 1},
        {"save_past_times=2", nullptr, &SettingsRecord::save_past_times, 0},
        {"save_past_times=yes", nullptr, &SettingsRecord::save_past_times, 0},
    };
    for (const auto& c : cases) {
        writeFile("ZVKgauge.ini", std::string("[ZVKgauge]\r\n") + c.line + "\r\n");
        loadSettings();
        if (c.scaled)
            EXPECT_FLOAT_EQ(Settings.*c.scaled, static_cast<float>(c.expected)) << c.line;
        else
            EXPECT_EQ(Settings.*c.plain, static_cast<int>(c.expected)) << c.line;
    }
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nupdate_hertz=40\r\n");
    loadSettings();
    EXPECT_EQ(readFile("ZVKgauge.ini"), "[ZVKgauge]\r\nupdate_hertz=40\r\n") << "the file keeps 40";
}

TEST_F(SettingsTest, UnknownUnitKeepsThePreviousFactor) {
    const struct {
        int units;
        float factor;
    } steps[] = {{2, 1.0f}, {7, 1.0f}, {0, 2.23694f}, {-1, 2.23694f}, {1, 3.6f}};
    for (const auto& s : steps) {
        writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nspeed_units=" + std::to_string(s.units) + "\r\n");
        loadSettings();
        EXPECT_FLOAT_EQ(Settings.speedFactor, s.factor) << s.units;
    }
}

// A text setting fills its fixed buffer as GetPrivateProfileStringA fills it: the text with
// its blanks and one pair of outer quotes removed, cut to settingTextSize - 1 characters; the
// key's default only where the file, the section or the key is missing, "" for a blank value.
TEST_F(SettingsTest, ATextSettingFillsItsBuffer) {
    const std::string longest(settingTextSize - 1, 'x');
    const struct {
        const char* what;
        std::string file; // "": no file
        std::string text;
    } cases[] = {
        {"no file", "", "fallback"},
        {"no key", "[ZVKgauge]\r\nscale=1000\r\n", "fallback"},
        {"another section's", "[Other]\r\nsome_text=Mine\r\n[ZVKgauge]\r\n", "fallback"},
        {"a word", "[ZVKgauge]\r\nsome_text=Mine\r\n", "Mine"},
        {"blanks around, kept within", "[ZVKgauge]\r\nsome_text =  My Skin  \r\n", "My Skin"},
        {"quoted", "[ZVKgauge]\r\nsome_text=\"  spaced  \"\r\n", "  spaced  "},
        {"blank", "[ZVKgauge]\r\nsome_text=\r\n", ""},
        {"as long as it holds", "[ZVKgauge]\r\nsome_text=" + longest + "\r\n", longest},
        {"longer", "[ZVKgauge]\r\nsome_text=" + longest + "yz\r\n", longest},
    };
    for (const auto& c : cases) {
        std::remove("ZVKgauge.ini");
        if (!c.file.empty()) writeFile("ZVKgauge.ini", c.file);
        SettingText text;
        std::fill(std::begin(text.text), std::end(text.text), 'z');
        readSettingText("some_text", "fallback", text);
        EXPECT_EQ(text.view(), c.text) << c.what;
    }
    // The seam itself with the smallest buffer: the NUL alone.
    char one[1] = {'z'};
    EXPECT_EQ(profileReadString(settingsSection, "some_text", "fallback", one, 1, settingsPath),
              0u);
    EXPECT_EQ(one[0], '\0');
}

TEST_F(SettingsTest, MalformedFilesReadAsWindowsReads) {
    for (const IniReadCase& c : iniReadCases) {
        std::remove("ZVKgauge.ini");
        if (c.content) writeFile("ZVKgauge.ini", c.content);
        EXPECT_EQ(profileReadInt(settingsSection, c.key, c.defaultValue, settingsPath), c.expected)
            << c.name;
    }
}

TEST_F(SettingsTest, SavingOneKeyKeepsEveryOtherLine) {
    const std::string file = "; my gauge\r\n[Other]\r\nx=1\r\n\r\n[ZVKgauge]\r\n"
                             "; comment\r\nposx=8500\r\n  scale = 1500\r\n\r\n[Tail]\r\ny=2\r\n";
    writeFile("ZVKgauge.ini", file);
    saveSetting("posx", 9000);
    EXPECT_EQ(readFile("ZVKgauge.ini"),
              "; my gauge\r\n[Other]\r\nx=1\r\n\r\n[ZVKgauge]\r\n"
              "; comment\r\nposx=9000\r\n  scale = 1500\r\n\r\n[Tail]\r\ny=2\r\n");
    EXPECT_FLOAT_EQ(Settings.posx, 0.9f) << "memory follows the file at once";
    EXPECT_FLOAT_EQ(Settings.scale, 1.5f);

    saveSetting("counter_mileage", 1);
    EXPECT_EQ(
        readFile("ZVKgauge.ini"),
        "; my gauge\r\n[Other]\r\nx=1\r\n\r\n[ZVKgauge]\r\n"
        "; comment\r\nposx=9000\r\n  scale = 1500\r\ncounter_mileage=1\r\n\r\n[Tail]\r\ny=2\r\n");
    EXPECT_EQ(Settings.counter_mileage, 1);
    saveSetting("counter_mileage", 0);
    EXPECT_EQ(Settings.counter_mileage, 0);
}

TEST_F(SettingsTest, SavingWithoutAFileCreatesIt) {
    saveSetting("speed_units", 2);
    EXPECT_EQ(readFile("ZVKgauge.ini"), "[ZVKgauge]\r\nspeed_units=2\r\n");
    EXPECT_FLOAT_EQ(Settings.speedFactor, 1.0f);
}

// A script start turns "Hide speedo" off and reads every other field back from the file.
TEST_F(SettingsTest, AStartRestoresTheStartValues) {
    Settings.hideSpeedo = 1;
    Settings.enable_car = 0;
    Settings.posx = 0.1f;
    Settings.update_hertz = 20;
    resetMemoryOnlySettings();
    loadSettings();
    EXPECT_EQ(Settings.hideSpeedo, 0);
    EXPECT_EQ(Settings.enable_car, 1);
    EXPECT_FLOAT_EQ(Settings.posx, 0.85f);
    EXPECT_EQ(Settings.update_hertz, 0);
}

// Every file of the malformed table, then one saved change: the saved key reads back, every
// other key reads as before, and every line of the file survives in its order.
TEST_F(SettingsTest, SavingIntoMalformedFilesKeepsEverythingElse) {
    const char* keys[] = {"speed_units", "posx", "scale", "update_hertz", "enable_car"};
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
                if (i > start) out.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        return out;
    };
    for (const IniReadCase& c : iniReadCases) {
        if (!c.content) continue;
        writeFile("ZVKgauge.ini", c.content);
        const char* saved = std::string(c.key) == "scale" ? "posy" : "scale";
        std::vector<uint32_t> before;
        for (const char* k : keys)
            before.push_back(profileReadInt(settingsSection, k, 77, settingsPath));
        saveSetting(saved, 1234);

        std::string after = readFile("ZVKgauge.ini");
        EXPECT_EQ(profileReadInt(settingsSection, saved, 0, settingsPath), 1234u) << c.name;
        for (size_t i = 0; i < std::size(keys); ++i) {
            if (std::string(keys[i]) == saved) continue;
            EXPECT_EQ(profileReadInt(settingsSection, keys[i], 77, settingsPath), before[i])
                << c.name << ": " << keys[i];
        }
        // The old lines, in order, as a subsequence of the new ones; only the saved key's
        // own line may change.
        std::vector<std::string> oldLines, newLines = lines(after);
        for (const std::string& l : lines(c.content))
            if (l.rfind(std::string(saved) + "=", 0) != 0) oldLines.push_back(l);
        size_t j = 0;
        for (const std::string& l : newLines)
            if (j < oldLines.size() && l == oldLines[j]) ++j;
        EXPECT_EQ(j, oldLines.size()) << c.name << " lost a line:\n" << after;
    }
}

// The optional navigation keys: 1..254 as written, anything else the keypad's code.
TEST_F(SettingsTest, MenuKeysFallBackToTheKeypad) {
    const struct {
        const char* value; // nullptr: no such line
        int up;
    } cases[] = {{nullptr, 0x68}, {"38", 38},    {"1", 1},      {"254", 254},
                 {"0", 0x68},     {"255", 0x68}, {"300", 0x68}, {"-1", 0x68},
                 {"abc", 0x68},   {"", 0x68},    {"0x26", 0x26}};
    for (const auto& c : cases) {
        std::string file = "[ZVKgauge]\r\n";
        if (c.value) file += std::string("menu_up_key=") + c.value + "\r\n";
        writeFile("ZVKgauge.ini", file);
        loadSettings();
        EXPECT_EQ(Settings.menu_up_key, c.up) << (c.value ? c.value : "missing");
    }

    // Each role reads its own key, and a reload after a save picks up a hand edit.
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nmenu_up_key=38\r\nmenu_down_key=40\r\n"
                              "menu_select_key=13\r\nmenu_back_key=8\r\nmenu_left_key=37\r\n");
    saveSetting("enable_car", 0);
    const SettingsRecord& s = Settings;
    EXPECT_EQ(std::vector<int>({s.menu_up_key, s.menu_down_key, s.menu_select_key, s.menu_back_key,
                                s.menu_left_key, s.menu_right_key}),
              std::vector<int>({38, 40, 13, 8, 37, 0x66}));
}
