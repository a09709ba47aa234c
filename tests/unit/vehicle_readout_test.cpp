// Where the revolutions and the gear come from: the game's file version, the rule that picks
// memory or the game's natives, the natives' path frame by frame, and what the log says.
#include "sim/test_game.h"
#include "sim/version_block.h"
#include "test_support.h"

#include "gauge/readouts.h"
#include "host/natives.h"
#include "main/frame_update.h"
#include "main/script_main.h"
#include "settings/settings.h"
#include "telemetry/file_version.h"
#include "telemetry/telemetry_state.h"
#include "telemetry/vehicle_readout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
// Parses and formats in one step; a refused block comes back as "unknown". The longest text,
// 65535.65535.65535.65535, is 23 characters and must fit in fileVersionTextSize with its
// terminator.
std::string version(const std::string& block) {
    char text[fileVersionTextSize];
    return fileVersionText(parseFileVersion(block.data(), block.size()), text);
}

// Counts by starting the next search one character after each hit. The log test needs a count and
// not just a find, because a note must appear exactly once.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
} // namespace

// ---- The file version --------------------------------------------------------------------------

TEST(FileVersion, ReadsTheFixedInfoAndRefusesWhatIsNotWhole) {
    const std::string good = versionResourceBlock(1, 0, 3586, 0);
    auto spoilt = [&](size_t at, unsigned char byte) {
        std::string s = good;
        s[at] = static_cast<char>(byte);
        return s;
    };
    // The spoilt offsets follow the resource's layout: total length at 0, value length at 2, key
    // from 6, signature at 40. The fixed info is 52 bytes, so a value length of 51 is too short
    // and the whole needs 40 + 52 = 92. Setting byte 1 to 0x7F makes the length over 32000, far
    // past the buffer; a length of 4 does not even cover the 6-byte header.
    const struct {
        const char* what;
        std::string block;
        const char* read;
    } cases[] = {
        {"a release", good, "1.0.3586.0"},
        {"the newer edition", versionResourceBlock(1, 0, 889, 19), "1.0.889.19"},
        {"every field at its widest", versionResourceBlock(65535, 65535, 65535, 65535),
         "65535.65535.65535.65535"},
        {"the block with room after it", good + std::string(64, '\xCC'), "1.0.3586.0"},
        {"nothing", "", "unknown"},
        {"the header alone", good.substr(0, 6), "unknown"},
        {"cut in the key", good.substr(0, 20), "unknown"},
        {"cut in the fixed info", good.substr(0, good.size() - 1), "unknown"},
        {"a bad signature", spoilt(40, 0xBC), "unknown"},
        {"a zero value length", spoilt(2, 0), "unknown"},
        {"a value length short of the fixed info", spoilt(2, 51), "unknown"},
        {"another key", spoilt(6, 'W'), "unknown"},
        {"a length past the buffer", spoilt(1, 0x7F), "unknown"},
        {"a length shorter than its header", spoilt(0, 4), "unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(version(c.block), c.read) << c.what;
    // Blocks as the resource compiler writes them, string tables and all (the fuzz seeds).
    for (const char* seed : {"windres_1_0_3586_0.bin", "windres_1_0_889_19.bin"}) {
        // A seed that cannot be opened gives an empty block, which reads as "unknown", so a
        // missing file fails the comparison rather than passing unseen.
        std::ifstream in(std::string(ZVK_SOURCE_DIR "/tests/fuzz/corpus/file_version/") + seed,
                         std::ios::binary);
        const std::string block{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(version(block),
                  std::string(seed) == "windres_1_0_3586_0.bin" ? "1.0.3586.0" : "1.0.889.19");
    }
    // The size alone would be enough for a whole block, so the null pointer has to be refused
    // before anything is read.
    EXPECT_FALSE(parseFileVersion(nullptr, 92).known);
}

// ---- The rule ----------------------------------------------------------------------------------

TEST(VehicleReadoutRule, NativesOnlyWhereTheBuildHasThemOrThePlayerSaysSo) {
    auto v = [](unsigned a, unsigned b, unsigned c) { return FileVersion{true, a, b, c, 0}; };
    const FileVersion unknown{};
    const ReadoutSource M = ReadoutSource::Memory, N = ReadoutSource::Natives;
    // Keys 1 and 2 win over any version; 0, 3 and -1 leave the choice to the build. Then the file
    // version must start with 1.0, so 2.0.3586 counts as unknown. From 3095 on the natives are
    // taken at game version 1001 as well as at 94 or 95; below that, 811 is enough at 1001 but not
    // at 1000.
    const struct {
        FileVersion version;
        int gameVersion, key;
        ReadoutSource source;
        const char* reason;
    } cases[] = {
        {v(1, 0, 3094), 94, 0, M, "(build before 3095)"},
        {v(1, 0, 3095), 94, 0, N, "(build 3095 or later)"},
        {v(1, 0, 3586), 95, 0, N, "(build 3095 or later)"},
        {v(1, 0, 810), 1001, 0, M, "(newer edition before build 811)"},
        {v(1, 0, 1), 1001, 0, M, "(newer edition before build 811)"},
        {v(1, 0, 810), 1001, 2, N, "(vehicle_readout=2)"},
        {v(1, 0, 811), 1001, 0, N, "(newer edition, build 811 or later)"},
        {v(1, 0, 811), 1000, 0, M, "(build before 3095)"},
        {v(1, 0, 3095), 1001, 0, N, "(build 3095 or later)"},
        {v(2, 0, 3586), 95, 0, M, "(file version unknown)"},
        {v(1, 1, 3586), 95, 0, M, "(file version unknown)"},
        {v(1, 1, 900), 1001, 0, M, "(file version unknown)"},
        {unknown, 95, 0, M, "(file version unknown)"},
        {unknown, 1001, 0, M, "(file version unknown)"},
        {v(1, 0, 3586), 95, 1, M, "(vehicle_readout=1)"},
        {v(1, 0, 2944), 80, 2, N, "(vehicle_readout=2)"},
        {unknown, 4, 2, N, "(vehicle_readout=2)"},
        {v(1, 0, 3586), 95, 3, N, "(build 3095 or later)"},
        {v(1, 0, 2944), 80, 3, M, "(build before 3095)"},
        {v(1, 0, 3586), 95, -1, N, "(build 3095 or later)"},
        {v(1, 0, 2944), 80, -1, M, "(build before 3095)"},
    };
    for (const auto& c : cases) {
        const ReadoutChoice choice = chooseVehicleReadout(c.version, c.gameVersion, c.key);
        const std::string what = std::to_string(c.version.a) + "." + std::to_string(c.version.b) +
                                 "." + std::to_string(c.version.c) + (c.version.known ? "" : "?") +
                                 " game version " + std::to_string(c.gameVersion) + " key " +
                                 std::to_string(c.key);
        EXPECT_EQ(choice.source, c.source) << what;
        // The reason is compared as well, since different rules can give the same source: 1.0.810
        // at 1001 and 1.0.2944 at 80 both choose memory, each with its own text.
        EXPECT_STREQ(readoutReasonText(choice.reason), c.reason) << what;
    }
}

// ---- Each frame on the natives ---------------------------------------------------------------

class NativesReadoutTest : public WorldTest {
  protected:
    // The base class goes first, as it sets up the world these lines then change. The source is
    // set directly here, with no script start to choose it from a file version.
    void SetUp() override {
        WorldTest::SetUp();
        simWorld().readoutNatives = true;
        setVehicleReadout(ReadoutSource::Natives);
        hudOpacity = 0.8f;
    }
    // One whole frame; the hashes it asked.
    void pass() {
        // 28 ms between frames makes each one a full pass. simBeginFrame comes before updateFrame
        // because it opens the record that nativeHashes and frame() read afterwards.
        simWorld().clock += 28;
        simBeginFrame(0);
        updateFrame();
    }
    int calls(uint64_t hash) {
        const auto h = nativeHashes();
        return static_cast<int>(std::count(h.begin(), h.end(), hash));
    }
};

// The needle and the gear follow the game's answers while the planted memory says otherwise,
// each native asked once a frame, and no game memory is read or walked.
TEST_F(NativesReadoutTest, TheNeedleAndGearFollowTheGameAndMemoryIsNeverRead) {
    TestGame game;
    game.put(0x0203, 3);
    game.write(0x7D4, 0.9f, 5, 0x7A0); // what memory would say
    WorldState& w = simWorld();
    w.nativeRpmSet = w.nativeGearSet = true;
    w.nativeRpm = 0.6f;
    w.nativeGear = 2;
    w.speed = 12.0f;
    w.stopped = false;
    // Three passes, yet the counts below expect one call: the record covers the last frame only,
    // so a native asked twice in a frame would show as 2.
    for (int i = 0; i < 3; ++i) pass();
    EXPECT_FLOAT_EQ(HudState.rpm, 0.6f);
    EXPECT_EQ(calls(Native::vehicleRevRatio), 1);
    EXPECT_EQ(calls(Native::vehicleDriveGear), 1);
    EXPECT_EQ(frame().memoryReadCount, 0);
    EXPECT_EQ(frame().gameVersionCalls, 0) << "no walk asks for the game version";
    const std::vector<std::string> texts = frameTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "~r~2"), texts.end());
    EXPECT_TRUE(frame().errors.empty());

    // The screen applies unchanged: a reading below 0.2 rests the needle.
    w.nativeRpm = 0.15f;
    // HudState.rpm still holds 0.6 from the passes above, so 0 here means the pass replaced it and
    // did not just ignore the low reading.
    pass();
    EXPECT_EQ(HudState.rpm, 0.0f);
}

// Gear 0 from the game reads as the memory field's did: "1" standing, "R" rolling; the gear is
// never "not read" on this path.
TEST_F(NativesReadoutTest, GearZeroIsReverseWhileRolling) {
    simWorld().gear = 0;
    for (bool stopped : {true, false}) {
        simWorld().stopped = stopped;
        // No whole frame runs here, so the test sets the vehicle itself and makes the calls that
        // come before gearText. The second round changes only stopped and expects another text, so
        // no answer from the first round may be kept.
        HudState.vehicle = simWorld().vehicle;
        simBeginFrame(0);
        startVehicleFrame();
        forgetPassAnswers();
        EXPECT_EQ(gearText(), stopped ? "1" : "R");
        EXPECT_TRUE(readVehicleGear().read);
    }
}

// Each raw gear value is logged the first time it appears, up to sixteen; the lowest
// revolutions with the engine running at most once a minute, and only while it falls.
TEST_F(NativesReadoutTest, TheLogKeepsWhatTheGameAnswers) {
    WorldState& w = simWorld();
    auto frameNotes = [&](int gear, float rpm, bool engine, uint32_t stepMs) {
        w.gear = gear;
        w.rpm = rpm;
        w.engineRunning = engine;
        w.clock += stepMs;
        simBeginFrame(0);
        updateFrame();
    };
    frameNotes(1, 0.25f, true, 0);
    frameNotes(1, 0.25f, true, 28);
    frameNotes(0, 0.21f, true, 28);  // lower, but within the minute
    frameNotes(2, 0.10f, false, 28); // the engine is off: not an idle reading
    // The minute has passed, 60084 ms after the first note. What gets written is 0.210, the lowest
    // value met since then, and not this frame's 0.22. That starts a new minute, in which the 0.19
    // that follows 28 ms later stays unwritten.
    frameNotes(-1, 0.22f, true, 60000);
    frameNotes(-1, 0.19f, true, 28);
    // The gears 1, 0, 2 and -1 have used four of the sixteen places, so 3 to 14 fill the other
    // twelve and 15 is the first one dropped. The 27 frames take 756 ms, too short for another
    // revolutions line.
    for (int g = 3; g < 30; ++g) frameNotes(g, 0.5f, true, 28);
    const std::string log = readFile("ZVKgauge.log");
    for (int g : {1, 0, 2, -1, 3, 14})
        EXPECT_EQ(count(log, "the gear native answered " + std::to_string(g) + " for the first "),
                  1u)
            << g << "\n"
            << log;
    EXPECT_EQ(count(log, "the gear native answered 15 "), 0u) << "sixteen values at most";
    EXPECT_EQ(count(log, "(the last of 16 values noted)"), 1u);
    EXPECT_EQ(count(log, "with the engine running: 0.250\r\n"), 1u) << log;
    // 0.210 is not below 0.2, so the line must end right after the number, without the remark
    // about the resting needle.
    EXPECT_EQ(count(log, "with the engine running: 0.210 (the needle rests below 0.2)"), 0u);
    EXPECT_EQ(count(log, "with the engine running: 0.210\r\n"), 1u) << "after the minute";
    EXPECT_EQ(count(log, "0.100"), 0u) << "engine off";
    EXPECT_EQ(count(log, "0.190"), 0u) << "within the minute after 0.210";
}

// ---- At each start ---------------------------------------------------------------------------

using ReadoutStartTest = WorldTest;

TEST_F(ReadoutStartTest, EachStartChoosesAndLogsWhy) {
    // Each row lists text the log must hold and text it must not. The row that forces the natives
    // on an older build expects one text spanning two lines, which also fixes that the warning
    // comes directly before the choice. The same vehicle_readout=2 on 3586 must not cause that
    // warning, and 7 is reported but then leaves the choice to the build.
    const struct {
        const char* what;
        std::string block;
        int gameVersion;
        const char* settings;
        bool natives;
        std::vector<std::string> says, never;
    } cases[] = {
        {"a build with the natives",
         versionResourceBlock(1, 0, 3586, 0),
         95,
         "",
         true,
         {"vehicle: file version 1.0.3586.0, game version 95: revolutions and gear from the "
          "game's natives (build 3095 or later)\r\n",
          "memory: no game memory is read, so no read needs a guard\r\n"},
         {"memory: pattern", "memory: revolutions at", "warning: vehicle_readout"}},
        {"an older build",
         versionResourceBlock(1, 0, 2944, 0),
         80,
         "",
         false,
         {"vehicle: file version 1.0.2944.0, game version 80: revolutions and gear from vehicle "
          "memory (build before 3095)\r\n",
          "memory: pattern found at game+0x", "memory: reads guarded by "},
         {"warning: vehicle_readout"}},
        {"the newer edition before the natives",
         versionResourceBlock(1, 0, 700, 0),
         1001,
         "",
         false,
         {"vehicle: file version 1.0.700.0, game version 1001: revolutions and gear from "
          "vehicle memory (newer edition before build 811)\r\n"},
         {"build before 3095"}},
        {"no version resource",
         "",
         4,
         "",
         false,
         {"vehicle: file version unknown, game version 4: revolutions and gear from vehicle "
          "memory (file version unknown)\r\n"},
         {}},
        {"the natives forced on an older build",
         versionResourceBlock(1, 0, 2944, 0),
         80,
         "[ZVKgauge]\r\nvehicle_readout=2\r\n",
         true,
         {"warning: vehicle_readout=2 on a game not known to be build 3095 or later (811 or "
          "later on the newer edition): the script host stops an older game at the first "
          "read\r\nvehicle: file version 1.0.2944.0, game version 80: revolutions and gear from "
          "the game's natives (vehicle_readout=2)\r\n"},
         {}},
        {"the natives forced where the build has them",
         versionResourceBlock(1, 0, 3586, 0),
         95,
         "[ZVKgauge]\r\nvehicle_readout=2\r\n",
         true,
         {"(vehicle_readout=2)\r\n"},
         {"warning: vehicle_readout"}},
        {"memory forced",
         versionResourceBlock(1, 0, 3586, 0),
         95,
         "[ZVKgauge]\r\nvehicle_readout=1\r\n",
         false,
         {"revolutions and gear from vehicle memory (vehicle_readout=1)\r\n"},
         {}},
        {"an unknown value",
         versionResourceBlock(1, 0, 3586, 0),
         95,
         "[ZVKgauge]\r\nvehicle_readout=7\r\n",
         true,
         {"warning: vehicle_readout=\"7\" reads as 7: an unknown source: chosen by the game's "
          "build",
          "(build 3095 or later)\r\n"},
         {}},
    };
    for (const auto& c : cases) {
        // The last row's settings must not reach this one; a row without settings runs with no
        // file at all.
        std::remove("ZVKgauge.ini");
        if (*c.settings) writeFile("ZVKgauge.ini", c.settings);
        TestGame game;
        WorldState& w = simWorld();
        w.versionResource = c.block;
        w.gameBuild = c.gameVersion;
        // Follows the expected source and not the build, so that on 2944 with vehicle_readout=2
        // the simulated game still has the natives and the frames can run without errors.
        w.readoutNatives = c.natives;
        onLibraryLoad();
        runScriptFrames(2);
        EXPECT_EQ(telemetryState.readout == ReadoutSource::Natives, c.natives) << c.what;
        // With the natives chosen the address must be null, so one left over from an earlier row
        // on the memory path would fail here too.
        EXPECT_EQ(entityPoolPattern.address != nullptr, !c.natives)
            << c.what << ": the pattern is searched for on the memory path only";
        EXPECT_EQ(w.guardedReadsAttached, !c.natives) << c.what;
        EXPECT_TRUE(frame().errors.empty()) << c.what;
        // The log has to start afresh for each row: the natives forced on an older build write a
        // warning that the next row forbids.
        const std::string log = readFile("ZVKgauge.log");
        for (const std::string& s : c.says)
            EXPECT_NE(log.find(s), std::string::npos) << c.what << ": " << s << "\n" << log;
        for (const std::string& s : c.never)
            EXPECT_EQ(log.find(s), std::string::npos) << c.what << ": " << s << "\n" << log;
        // Clears this start's choice, so the next row has to make its own.
        resetTelemetryState();
    }
}
