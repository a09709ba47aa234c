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

// Process attach registers the script and guards the reads of game memory; process detach
// removes that guard (its exception handler must not outlive the library) and registers
// nothing; thread notifications change nothing.
TEST_F(ScriptTest, DllMainRegistersOnAttachAndGuardsReadsUntilDetach) {
    int module;
    const struct {
        unsigned long reason;
        bool registered, guarded; // afterwards
    } steps[] = {
        {2, false, false}, {3, false, false}, {0, false, false}, {1, true, true},
        {2, true, true},   {3, true, true},   {0, true, false},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(DllMain(&module, s.reason, nullptr), 1) << "reason " << s.reason;
        EXPECT_EQ(simRegisteredEntry(), s.registered ? &scriptMain : nullptr)
            << "reason " << s.reason;
        EXPECT_EQ(simWorld().guardedReadsAttached, s.guarded) << "reason " << s.reason;
    }
    EXPECT_EQ(simRegisteredModule(), &module);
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
