// The settings file that ships in the release zip: read by the plugin's own reader, it
// gives the values its comments document, and it documents every key the plugin reads.
#include "test_support.h"

#include "settings/settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
std::string sample() {
    std::ifstream in(ZVK_SOURCE_DIR "/tools/dist/ZVKgauge.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

using ReleaseIniTest = WorldTest;

TEST_F(ReleaseIniTest, LoadsToTheDocumentedValues) {
    const std::string text = sample();
    ASSERT_FALSE(text.empty());
    writeFile("ZVKgauge.ini", text);
    loadSettings();
    const SettingsRecord& s = Settings;
    EXPECT_EQ(s.hide_hud_key, 35) << "End opens the menu: the game binds it to nothing";
    EXPECT_EQ(s.load_skin_id, 1);
    EXPECT_EQ(s.speed_units, 1);
    EXPECT_FLOAT_EQ(s.speedFactor, 3.6f);
    EXPECT_FLOAT_EQ(s.scale, 1.0f);
    EXPECT_FLOAT_EQ(s.posx, 0.85f);
    EXPECT_FLOAT_EQ(s.posy, 0.85f);
    EXPECT_EQ(s.safe_zone, 1) << "the gauge keeps inside the game's safe zone, as its HUD does";
    EXPECT_EQ(s.save_past_times, 1) << "a player's runs outlive the game";
    EXPECT_EQ(s.timer_run, 0) << "the menu chooses the run; a file starts with Start and Stop";
    EXPECT_FLOAT_EQ(s.transparency_percent, 0.8f);
    EXPECT_EQ(s.font, 0);
    EXPECT_EQ(s.enable_night_light, 1);
    EXPECT_EQ(s.enable_max_red_speed, 1);
    EXPECT_EQ(s.counter_mileage, 0);
    EXPECT_EQ(s.update_hertz, 0);
    EXPECT_EQ(s.enable_first_view, 0);
    EXPECT_EQ(s.wait_for_car_name, 0);
    for (int flag : {s.enable_bicycle, s.enable_bike, s.enable_boat, s.enable_car, s.enable_heli,
                     s.enable_plane, s.enable_quadbike, s.enable_train, s.enable_submersible})
        EXPECT_EQ(flag, 1);
}

TEST(ReleaseIni, DocumentsEveryKeyAndKeepsCommentsOnTheirOwnLines) {
    const std::string text = sample();
    // Set, or shown commented out where its absence is the default.
    for (const char* key : settingsKeys) {
        bool set = text.find(std::string("\n") + key + "=") != std::string::npos;
        bool shown = text.find(std::string("\n;") + key + "=") != std::string::npos;
        EXPECT_TRUE(set || shown) << key;
    }
    // A ';' after a value would be read as part of it by nobody, but a player copying the
    // line might: every comment stands alone.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        bool comment = !line.empty() && line[0] == ';';
        EXPECT_TRUE(comment || line.find(';') == std::string::npos) << line;
        start = end == std::string::npos ? text.size() : end + 1;
    }
}
