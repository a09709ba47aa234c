// The library entry and the script's start-up and loop.
#include "test_support.h"

#include "gauge/gauge_objects.h"
#include "main/frame_update.h"
#include "main/script_main.h"
#include "settings/settings.h"

namespace {
std::vector<int> waits;

// The waits scriptMain asks for over `frames` frames.
void runFrames(int frames) {
    waits.clear();
    runScriptFrames(frames, [] { waits.push_back(simFrame().wait); });
}
} // namespace

using ScriptTest = WorldTest;

TEST_F(ScriptTest, DllMainRegistersOnProcessAttachOnly) {
    int module;
    for (unsigned long reason : {0ul, 2ul, 3ul}) {
        EXPECT_EQ(DllMain(&module, reason, nullptr), 1);
        EXPECT_EQ(simRegisteredEntry(), nullptr) << "reason " << reason;
    }
    EXPECT_EQ(DllMain(&module, 1, nullptr), 1);
    EXPECT_EQ(simRegisteredModule(), &module);
    EXPECT_EQ(simRegisteredEntry(), &scriptMain);
}

TEST_F(ScriptTest, WaitFollowsUpdateHertz) {
    const struct {
        const char* file; // nullptr: no settings file
        int wait;
    } cases[] = {{nullptr, 28},          {"update_hertz=0", 28},  {"update_hertz=28", 0},
                 {"update_hertz=40", 0}, {"update_hertz=-5", 28}, {"update_hertz=abc", 28},
                 {"update_hertz=10", 18}};
    for (const auto& c : cases) {
        std::remove("ZVKgauge.ini");
        if (c.file) writeFile("ZVKgauge.ini", std::string("[ZVKgauge]\r\n") + c.file + "\r\n");
        runFrames(3);
        EXPECT_EQ(waits, (std::vector<int>{c.wait, c.wait, c.wait})) << (c.file ? c.file : "none");
    }
}

TEST_F(ScriptTest, EveryStartResetsTheDefaultsButNotTheOpacity) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nenable_car=0\r\n");
    runFrames(1);
    EXPECT_EQ(Settings.enable_car, 0);
    Settings.hideSpeedo = 1;
    Settings.enable_boat = 0; // changed in memory only
    hudOpacity = 0.4f;
    runFrames(1);
    EXPECT_EQ(Settings.hideSpeedo, 0);
    EXPECT_EQ(Settings.enable_boat, 1);
    EXPECT_EQ(Settings.enable_car, 0) << "the file is read after the reset";
    EXPECT_FLOAT_EQ(hudOpacity, 0.4f);
}

TEST_F(ScriptTest, RateChangedInMemoryAppliesFromTheNextWait) {
    waits.clear();
    runScriptFrames(3, [] {
        waits.push_back(simFrame().wait);
        Settings.update_hertz = 20;
    });
    EXPECT_EQ(waits, (std::vector<int>{28, 8, 8}));
}

// The library load builds the gauge objects and scans memory; the script start builds them
// again, and only the ids of that second construction stay in the objects.
TEST_F(ScriptTest, StartReplacesTheObjectsMadeAtLoad) {
    onLibraryLoad();
    ASSERT_EQ(frame().created.size(), 16u);
    int loadBackground = frame().created[0].id;
    EXPECT_EQ(vantorSkin.background, loadBackground);

    simBeginFrame(0);
    runFrames(1);
    ASSERT_EQ(frame().created.size(), 16u) << "every texture is requested again";
    EXPECT_EQ(vantorSkin.background, frame().created[0].id);
    EXPECT_NE(vantorSkin.background, loadBackground);
    EXPECT_EQ(airspeedGauge.needle, frame().created[15].id);
}
