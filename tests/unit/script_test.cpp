// The library entry and the script's start-up and loop.
#include "test_support.h"

#include "gauge/gauge_objects.h"
#include "host/natives.h"
#include "main/frame_update.h"
#include "main/script_main.h"
#include "settings/settings.h"

namespace {
std::vector<int> waits, full;

// A full pass asks for the player; a light pass asks nothing of the game. The record is
// emptied for the next frame.
bool fullPass() {
    bool full = false;
    for (const NativeCallRecord& n : simFrame().natives) full = full || n.hash == Native::playerId;
    simBeginFrame(0);
    return full;
}

// The waits scriptMain asks for over `frames` game frames `clockStep` ms apart, and which of
// them were full passes.
void runFrames(int frames, uint32_t clockStep = 28) {
    waits.clear();
    full.clear();
    runScriptFrames(
        frames,
        [] {
            waits.push_back(simFrame().wait);
            if (fullPass()) full.push_back(static_cast<int>(waits.size()) - 1);
        },
        clockStep);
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

// The script is resumed on every game frame; a frame is a full pass once 28 - update_hertz
// ms have passed since the last one (a full pass begins by asking for the player), and the
// first pass of a start is full. Here the game runs a frame every 7 ms.
TEST_F(ScriptTest, FullPassesFollowUpdateHertz) {
    const struct {
        const char* file; // nullptr: no settings file
        std::vector<int> full;
    } cases[] = {{nullptr, {0, 4, 8}},
                 {"update_hertz=0", {0, 4, 8}},
                 {"update_hertz=28", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                 {"update_hertz=40", {0, 1, 2, 3, 4, 5, 6, 7, 8}}, // held to 28
                 {"update_hertz=-5", {0, 4, 8}},                   // held to 0
                 {"update_hertz=abc", {0, 4, 8}},
                 {"update_hertz=10", {0, 3, 6}}, // every 18 ms
                 {"update_hertz=24", {0, 1, 2, 3, 4, 5, 6, 7, 8}}};
    for (const auto& c : cases) {
        std::remove("ZVKgauge.ini");
        if (c.file) writeFile("ZVKgauge.ini", std::string("[ZVKgauge]\r\n") + c.file + "\r\n");
        runFrames(9, 7);
        EXPECT_EQ(full, c.full) << (c.file ? c.file : "none");
        EXPECT_EQ(waits, std::vector<int>(9, 0)) << "resumed on every frame";
    }
}

// The schedule counts in unsigned ticks: a clock that wraps between two passes still gives
// their distance, and a second start begins with a full pass whatever the clock says.
TEST_F(ScriptTest, TheScheduleSurvivesTheClocksWrapAndEachStartBeginsFull) {
    simWorld().clock = 0xFFFFFFFFu - 10;
    runFrames(9, 7);
    EXPECT_EQ(full, (std::vector<int>{0, 4, 8}));
    runFrames(3, 7);
    EXPECT_EQ(full, (std::vector<int>{0})) << "a new start's first pass is full";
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

TEST_F(ScriptTest, RateChangedInMemoryAppliesFromTheNextFrame) {
    full.clear();
    int n = 0;
    runScriptFrames(
        6,
        [&n] {
            if (fullPass()) full.push_back(n);
            ++n;
            Settings.update_hertz = 20; // every 8 ms
        },
        7);
    EXPECT_EQ(full, (std::vector<int>{0, 2, 4}));
}

// The library load writes the built-in images and asks the host for nothing: it runs under
// the loader's lock, and the host's textures are made from the script. The start writes
// them again and asks for every one.
TEST_F(ScriptTest, TheLoadWritesTheImagesAndTheStartMakesTheTextures) {
    onLibraryLoad();
    EXPECT_TRUE(frame().created.empty()) << "no texture at load";
    for (const SkinImage& image : builtInImages)
        EXPECT_TRUE(fileExists(std::string("custom_ZVKgauge/") + image.file)) << image.file;
    EXPECT_EQ(texturesNamed("vantor")[Layer::Background].texture, 0);

    simBeginFrame(0);
    runScriptFrames(1);
    ASSERT_EQ(frame().created.size(), builtInImageCount)
        << "every texture is requested at the start";
    EXPECT_EQ(texturesNamed("vantor")[Layer::Background].texture, frame().created[0].id);
    EXPECT_EQ(texturesNamed("aircraft")[Layer::Needle].texture,
              frame().created[builtInPlace("aircraft", Layer::Needle)].id);
}
