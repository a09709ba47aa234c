// The memory path's check of its offsets: the driving time it counts, what silences it, and
// the line it leaves in the log, first on its own and then in whole starts of the script.
#include "sim/test_game.h"
#include "sim/version_block.h"
#include "test_support.h"

#include "log/log_notes.h"
#include "main/script_main.h"
#include "telemetry/memory_check.h"
#include "telemetry/vehicle_readout.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
std::string rpmLine(const char* offset, bool natives = false) {
    return std::string("vehicle memory: in 10 s of driving no revolutions read at ") + offset +
           " looked like revolutions (0.2 to 1.0); this build may keep them elsewhere: "
           "rpm_offset sets the offset" +
           (natives ? " or vehicle_readout=2" : "");
}
std::string gearLine(const char* offset) {
    return std::string("vehicle memory: in 10 s of driving no gears read at ") + offset +
           " looked like gears (1 to 15); this build may keep them elsewhere: gear_offset sets "
           "the offset";
}
std::string noPatternLine(bool natives = false) {
    return std::string("vehicle memory: in 10 s of driving nothing was read: the pattern was "
                       "not found, so no reads are made and rpm_offset and gear_offset change "
                       "nothing") +
           (natives ? "; vehicle_readout=2 asks the game instead" : "");
}

using Notes = std::vector<std::pair<int, std::string>>; // the pass that wrote it, the line

// Passes `step` ms apart from `firstNow`, each driving with revolutions 0.05 and gear 3
// read at the build's offsets, unless `vary` says otherwise; the lines, with the pass after
// which each came.
Notes runPasses(int passes, uint32_t firstNow, uint32_t step, void (*vary)(int, MemoryCheckPass&)) {
    Notes notes;
    uint32_t now = firstNow;
    for (int i = 0; i < passes; ++i, now += step) {
        MemoryCheckPass pass;
        pass.now = now;
        pass.driving = true;
        pass.rpmRead = pass.gearRead = true;
        pass.rpm = 0.05f;
        pass.gear = 3;
        pass.rpmOffset = 0x7D4;
        pass.gearOffset = 0x7A0;
        if (vary) vary(i, pass);
        checkMemoryPass(pass);
        char line[noteSize];
        while (takeNote(line)) notes.emplace_back(i, line);
    }
    return notes;
}

const MemoryCheckStart found{true, false};
} // namespace

// With the first pass adding nothing and each later one its step, 28 ms passes reach
// 28 x 358 = 10024 ms, past the 10 s, on pass 358; 100 ms passes reach 10100 on pass 101.
// A field read at another offset from pass k on counts afresh from k's step: its line comes
// on pass k + 357.
TEST(MemoryCheck, CountsDrivingTimeAndSpeaksOnceAStart) {
    const struct {
        const char* what;
        MemoryCheckStart start;
        bool started;
        int passes;
        uint32_t firstNow, step;
        void (*vary)(int, MemoryCheckPass&);
        Notes notes;
    } cases[] = {
        {"revolutions never in range",
         found,
         true,
         1000,
         5000,
         28,
         nullptr,
         {{358, rpmLine("0x7D4")}}},
        {"exactly 10 s is not past it", found, true, 101, 5000, 100, nullptr, {}},
        {"a pass's step is capped at 100 ms",
         found,
         true,
         1000,
         5000,
         1000,
         nullptr,
         {{101, rpmLine("0x7D4")}}},
        {"a clock that goes back counts as a capped step",
         found,
         true,
         1000,
         50000,
         static_cast<uint32_t>(-28),
         nullptr,
         {{101, rpmLine("0x7D4")}}},
        {"a tick count that wraps",
         found,
         true,
         1000,
         0xFFFFFF00u,
         28,
         nullptr,
         {{358, rpmLine("0x7D4")}}},
        {"standing passes add nothing; the first drive adds its step",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) { p.driving = i >= 100; },
         {{457, rpmLine("0x7D4")}}},
        {"passes that did not read the revolutions add nothing to them",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) { p.rpmRead = i >= 100; },
         {{457, rpmLine("0x7D4")}}},
        {"one stray reading in range silences the field",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) { p.rpm = i == 200 ? 0.5f : 0.05f; },
         {}},
        {"a right reading on a pass that does not count silences nothing",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) {
             p.driving = i != 200;
             p.rpm = i == 200 ? 0.5f : 0.05f;
         },
         {{359, rpmLine("0x7D4")}}},
        {"after the line a right reading changes nothing",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) { p.rpm = i == 500 ? 0.5f : 0.05f; },
         {{358, rpmLine("0x7D4")}}},
        {"the gear on its own",
         found,
         true,
         1000,
         5000,
         28,
         [](int, MemoryCheckPass& p) {
             p.rpm = 0.6f;
             p.gear = 0;
         },
         {{358, gearLine("0x7A0")}}},
        {"both fields, each with its own time",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) {
             p.gear = 0;
             p.gearRead = i >= 10;
         },
         {{358, rpmLine("0x7D4")}, {367, gearLine("0x7A0")}}},
        {"the offsets in use, from the settings",
         found,
         true,
         1000,
         5000,
         28,
         [](int, MemoryCheckPass& p) {
             p.gear = 16;
             p.rpmOffset = 0x900;
             p.gearOffset = 0x960;
         },
         {{358, rpmLine("0x900")}, {358, gearLine("0x960")}}},
        {"moved before the line: the time at the old offset counts for nothing",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) { p.rpmOffset = i < 200 ? 0x7D4 : 0x900; },
         {{557, rpmLine("0x900")}}},
        {"moved after the line: the new offset may have its line",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) { p.rpmOffset = i < 400 ? 0x7D4 : 0x900; },
         {{358, rpmLine("0x7D4")}, {757, rpmLine("0x900")}}},
        {"a right reading silences only its offset",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) {
             p.rpm = i == 10 ? 0.5f : 0.05f;
             p.rpmOffset = i < 100 ? 0x7D4 : 0x900;
         },
         {{457, rpmLine("0x900")}}},
        {"moved and back: the first offset counts afresh too",
         found,
         true,
         1000,
         5000,
         28,
         [](int i, MemoryCheckPass& p) { p.rpmOffset = i >= 300 && i < 310 ? 0x900 : 0x7D4; },
         {{667, rpmLine("0x7D4")}}},
        {"memory forced where the build has the natives",
         {true, true},
         true,
         1000,
         5000,
         28,
         nullptr,
         {{358, rpmLine("0x7D4", true)}}},
        {"no pattern: nothing is read, and after 10 s of driving the log says so",
         {false, false},
         true,
         1000,
         5000,
         28,
         [](int, MemoryCheckPass& p) { p.rpmRead = p.gearRead = false; },
         {{358, noPatternLine()}}},
        {"no pattern, memory forced where the build has the natives",
         {false, true},
         true,
         1000,
         5000,
         28,
         [](int, MemoryCheckPass& p) { p.rpmRead = p.gearRead = false; },
         {{358, noPatternLine(true)}}},
        {"no pattern and no driving",
         {false, false},
         true,
         1000,
         5000,
         28,
         [](int, MemoryCheckPass& p) { p.driving = false; },
         {}},
        {"no start on the memory path: no check", found, false, 1000, 5000, 28, nullptr, {}},
    };
    for (const auto& c : cases) {
        if (c.started)
            startMemoryCheck(c.start);
        else
            stopMemoryCheck();
        EXPECT_EQ(runPasses(c.passes, c.firstNow, c.step, c.vary), c.notes) << c.what;
        if (c.notes.empty()) continue;
        // A new start counts afresh and may speak again.
        startMemoryCheck(c.start);
        EXPECT_EQ(runPasses(c.passes, c.firstNow, c.step, c.vary), c.notes) << c.what << ", again";
    }
    stopMemoryCheck();
}

// Where the ranges end, and the gear taken as the gauge shows it: by its low 16 bits.
TEST(MemoryCheck, WhatLooksLikeRevolutionsAndAGear) {
    const struct {
        float rpm;
        int gear;
        bool rpmRight, gearRight;
    } cases[] = {
        {0.2f, 1, true, true},         {1.0f, 15, true, true},
        {0.19f, 0, false, false},      {1.01f, 16, false, false},
        {NAN, -1, false, false},       {INFINITY, 0x10000, false, false},
        {-0.5f, 0x10003, false, true}, {0.6f, -65533, true, true}, // -65533 is 0xFFFF0003
    };
    for (const auto& c : cases) {
        startMemoryCheck(found);
        MemoryCheckPass pass;
        pass.driving = pass.rpmRead = pass.gearRead = true;
        pass.rpm = c.rpm;
        pass.gear = c.gear;
        checkMemoryPass(pass);
        // Then a drive of 11 s whose readings prove nothing either way.
        for (uint32_t now = 100; now <= 11000; now += 100) {
            MemoryCheckPass later;
            later.now = now;
            later.driving = later.rpmRead = later.gearRead = true;
            later.rpm = 0.0f;
            later.gear = 0;
            checkMemoryPass(later);
        }
        std::string log;
        char line[noteSize];
        while (takeNote(line)) log += std::string(line) + "\n";
        EXPECT_EQ(log.find("no revolutions") == std::string::npos, c.rpmRight) << c.rpm << "\n"
                                                                               << log;
        EXPECT_EQ(log.find("no gears") == std::string::npos, c.gearRight) << c.gear << "\n" << log;
    }
    stopMemoryCheck();
}

// ---- In the script ---------------------------------------------------------------------------
//
// Whole starts, 100 ms a frame: the check sees only what the frame asked, so the kinds and
// the engine count as the gauge's passes saw them.

namespace {
class MemoryCheckScriptTest : public WorldTest {
  protected:
    // One start of `frames` frames after a library load; the lines of the check it logged.
    // `afterPass(frame)` runs after that frame's pass.
    std::vector<std::string> drive(int frames, const std::function<void(int)>& afterPass = {}) {
        onLibraryLoad(); // empties the log
        int frame = 0;
        runScriptFrames(frames, [&] {
            if (afterPass) afterPass(frame);
            ++frame;
            simWorld().clock += 100;
        });
        std::vector<std::string> lines;
        const std::string log = readFile("ZVKgauge.log");
        for (size_t at = log.find("vehicle memory: "); at != std::string::npos;
             at = log.find("vehicle memory: ", at + 1))
            lines.push_back(log.substr(at, log.find("\r\n", at) - at));
        return lines;
    }
};
} // namespace

TEST_F(MemoryCheckScriptTest, DrivingCountsWhereTheGaugeShowsAGroundVehicle) {
    const struct {
        const char* what;
        unsigned kinds;
        bool engine;
        float speed, rpm;
        int gear;
        std::string settings, block; // the settings file and the game's version resource
        bool pattern;
        std::vector<std::string> lines;
    } cases[] = {
        {"a car", KindCar, true, 10.0f, 0.05f, 3, "", "", true, {rpmLine("0x7D4")}},
        {"a motorbike", KindMotorbike, true, 10.0f, 0.05f, 3, "", "", true, {rpmLine("0x7D4")}},
        {"a quad bike", KindQuadBike, true, 10.0f, 0.05f, 3, "", "", true, {rpmLine("0x7D4")}},
        {"a boat", KindBoat, true, 10.0f, 0.05f, 3, "", "", true, {}},
        {"a bicycle", KindBicycle, true, 10.0f, 0.05f, 3, "", "", true, {}},
        {"a model no kind claims", 0, true, 10.0f, 0.05f, 3, "", "", true, {}},
        {"the engine off", KindCar, false, 10.0f, 0.05f, 3, "", "", true, {}},
        {"5 m/s is not above 5", KindCar, true, 5.0f, 0.05f, 3, "", "", true, {}},
        {"just above 5 m/s", KindCar, true, 5.01f, 0.05f, 3, "", "", true, {rpmLine("0x7D4")}},
        {"a healthy drive", KindCar, true, 30.0f, 0.6f, 3, "", "", true, {}},
        {"the gear wrong", KindCar, true, 30.0f, 0.6f, 0, "", "", true, {gearLine("0x7A0")}},
        {"the gauge hidden in first person reads nothing",
         KindCar,
         true,
         10.0f,
         0.05f,
         3,
         "[ZVKgauge]\r\nenable_first_view=1\r\n",
         "",
         true,
         {}},
        {"an offset from the settings",
         KindCar,
         true,
         10.0f,
         0.05f,
         3,
         "[ZVKgauge]\r\nrpm_offset=0x7D4\r\ngear_offset=0x500\r\n",
         "",
         true,
         {rpmLine("0x7D4"), gearLine("0x500")}},
        {"memory forced on a build with the natives",
         KindCar,
         true,
         10.0f,
         0.05f,
         3,
         "[ZVKgauge]\r\nvehicle_readout=1\r\n",
         versionResourceBlock(1, 0, 3586, 0),
         true,
         {rpmLine("0x7D4", true)}},
        {"no pattern", KindCar, true, 10.0f, 0.6f, 3, "", "", false, {noPatternLine()}},
        {"the natives path checks nothing",
         KindCar,
         true,
         10.0f,
         0.05f,
         3,
         "",
         versionResourceBlock(1, 0, 3586, 0),
         true,
         {}},
    };
    for (const auto& c : cases) {
        std::remove("ZVKgauge.ini");
        if (!c.settings.empty()) writeFile("ZVKgauge.ini", c.settings);
        simReset();
        resetForLoad();
        TestGame game;
        if (!c.pattern) game.image[300] = 0x90; // break the instruction
        game.put(0x0203, 3);
        game.write(0x7D4, c.rpm, c.gear, 0x7A0);
        WorldState& w = simWorld();
        w.kinds = c.kinds;
        w.engineRunning = c.engine;
        w.speed = c.speed;
        w.stopped = false;
        w.viewMode = 4; // first person: hides only with enable_first_view=1
        w.versionResource = c.block;
        w.readoutNatives = !c.block.empty();
        w.gameBuild = c.block.empty() ? 4 : 95;
        w.rpm = c.rpm; // what the natives would answer
        w.gear = c.gear;
        EXPECT_EQ(drive(120), c.lines) << c.what;
        EXPECT_TRUE(frame().errors.empty()) << c.what;
    }
}

// 100 frames of 100 ms after the first are exactly 10 s: not yet past it.
TEST_F(MemoryCheckScriptTest, SpeaksAfterTenSecondsOnceAStart) {
    TestGame game;
    game.put(0x0203, 3);
    game.write(0x7D4, 0.05f, 3, 0x7A0);
    simWorld().speed = 10.0f;
    simWorld().stopped = false;
    EXPECT_TRUE(drive(101).empty());
    EXPECT_EQ(drive(102), std::vector<std::string>{rpmLine("0x7D4")});
    EXPECT_EQ(drive(600), std::vector<std::string>{rpmLine("0x7D4")}) << "once a start";
}

// A reload that moves an offset checks that field afresh, at the offset it now reads: its
// driving time from nothing, its line again. One that leaves the offset in use where it was
// restarts nothing. The edit is read within 16 frames; the line comes 101 passes after the
// first pass at the new offset.
TEST_F(MemoryCheckScriptTest, AMovedOffsetIsCheckedAfresh) {
    const struct {
        const char* what;
        int editAt;
        const char* keys;
        std::vector<std::string> lines;
    } cases[] = {
        {"moved after the line: the line again, for the new offset",
         110,
         "rpm_offset=0x700\r\n",
         {rpmLine("0x7D4"), rpmLine("0x700")}},
        {"moved before the line: the time at the old offset counts for nothing",
         50,
         "rpm_offset=0x700\r\n",
         {rpmLine("0x700")}},
        {"the gear moved off its right offset: checked again, the revolutions go on",
         50,
         "gear_offset=0x600\r\n",
         {rpmLine("0x7D4"), gearLine("0x600")}},
        {"a refused value keeps the offset: nothing restarts",
         110,
         "rpm_offset=0x4000\r\n",
         {rpmLine("0x7D4")}},
        {"the offset in use, named: nothing restarts",
         110,
         "rpm_offset=0x7D4\r\n",
         {rpmLine("0x7D4")}},
    };
    for (const auto& c : cases) {
        simReset();
        resetForLoad();
        editSettings("[ZVKgauge]\r\n");
        TestGame game;
        game.put(0x0203, 3);
        game.write(0x7D4, 0.05f, 3, 0x7A0); // the gear right, the revolutions not
        simWorld().speed = 10.0f;
        simWorld().stopped = false;
        EXPECT_EQ(drive(260,
                        [&](int f) {
                            if (f == c.editAt) editSettings(std::string("[ZVKgauge]\r\n") + c.keys);
                        }),
                  c.lines)
            << c.what;
    }
}
