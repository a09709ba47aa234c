// Few faults: after a failed read of game memory every read pauses a second; three failures
// of a field's reads in a row with one pool stop that field's reads until the pool moves or
// the script starts again, a failed walk counting for both fields; a pool variable that
// cannot be read only pauses; the log says so once per start.
#include "sim/test_game.h"
#include "test_support.h"

#include "main/frame_update.h"
#include "settings/settings.h"
#include "telemetry/memory_faults.h"
#include "telemetry/vehicle_memory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
class MemoryFaultsTest : public WorldTest {
  protected:
    TestGame game;
    uintptr_t variable = 0;

    void SetUp() override {
        WorldTest::SetUp();
        game.plant();
        scanEntityPool();
        game.put(0x0203, 3);
        game.write(0x7D4, 0.6f, 3, 0x7A0);
        simWorld().speed = 10.0f;
        variable = reinterpret_cast<uintptr_t>(game.poolVariableSlot);
    }
    // The pool variable holds `pool`; 0x10 leads nowhere.
    void setPool(uintptr_t pool) { std::memcpy(game.poolVariableSlot, &pool, sizeof pool); }
    uintptr_t goodPool() { return reinterpret_cast<uintptr_t>(&game.pool); }

    // One visible pass, `afterMs` after the previous one: how many reads it made.
    int passAfter(uint32_t afterMs) {
        simWorld().clock += afterMs;
        simBeginFrame(0);
        updateFrame();
        return frame().memoryReadCount;
    }
    std::string log() { return readFile("ZVKgauge.log"); }
    // What this frame's reads answered: the revolutions and the gear, or -1 for a field
    // that was not read.
    static float rpmNow() {
        float rpm;
        return readMemoryRpm(rpm) ? rpm : -1.0f;
    }
    static int gearNow() {
        int gear;
        return readMemoryGear(gear) ? gear : -1;
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

std::string hex(uintptr_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v));
    return text;
}
} // namespace

TEST_F(MemoryFaultsTest, AFailedReadPausesEveryReadForOneSecond) {
    EXPECT_EQ(passAfter(0), 6) << "variable, header, flag, item, revolutions, gear";
    // The vehicle's fields lead past the readable memory.
    game.setEntity(0x0203, game.end() - 0x7A0 - 2);
    EXPECT_EQ(passAfter(28), 5) << "the walk, then the revolutions fail: no gear read after";
    EXPECT_EQ(HudState.rpm, 0.0f);
    for (uint32_t step : {28u, 500u, 471u}) { // 999 ms after the failure
        EXPECT_EQ(passAfter(step), 0) << "paused";
        EXPECT_EQ(HudState.rpm, 0.0f) << "the needle rests";
    }
    game.put(0x0203, 3);
    EXPECT_EQ(passAfter(1), 6) << "a second after the failure, reads resume";
    EXPECT_FLOAT_EQ(HudState.rpm, 0.6f);
}

TEST_F(MemoryFaultsTest, ThreeFailedWalksWithOnePoolStopReadsUntilThePoolMoves) {
    game.pool.flags = reinterpret_cast<signed char*>(0x10); // a game update broke the pool
    EXPECT_EQ(passAfter(0), 3) << "variable, header, flag: failure 1 of each field";
    EXPECT_EQ(passAfter(1000), 3) << "failure 2";
    EXPECT_EQ(passAfter(1000), 3) << "failure 3";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(passAfter(1000), 1) << "stopped: only the variable is read, to see it change";
    const std::string stopped = "vehicle memory: the walk through the pool at " + hex(goodPool()) +
                                " failed 3 reads in a row, the last at " + hex(0x10 + 2) +
                                "; revolutions and gear reads stop until the pool moves or the "
                                "script restarts\r\n";
    EXPECT_EQ(count(log(), stopped), 1) << log();
    EXPECT_EQ(count(log(), "vehicle memory:"), 1) << "one line names both fields";

    // The game moves its pool (here: the same pool through a new address is a new value).
    game.pool.flags = game.flags;
    EXPECT_EQ(passAfter(28), 1) << "the same pool value stays stopped, repaired or not";
    TestGame moved;
    moved.put(0x0203, 3);
    moved.write(0x7D4, 0.7f, 4, 0x7A0);
    setPool(reinterpret_cast<uintptr_t>(&moved.pool));
    EXPECT_EQ(passAfter(28), 6) << "a new pool: reads resume";
    EXPECT_FLOAT_EQ(HudState.rpm, 0.7f);
}

// Each field has its own count and its own stop. The field that fails stops after three
// failures; the other keeps reading, before (where it is read first) and after the stop.
// Between the failures every read pauses a second, and the needle rests.
TEST_F(MemoryFaultsTest, AFailingFieldStopsAlone) {
    const struct {
        const char* what;
        bool rpmFails;
        int readsWhileFailing; // walk 4, then the fields up to the failing one
        int readsAfter;        // walk 4 and the working field
        float rpmWhileFailing, rpmAfter;
        int gearWhileFailing, gearAfter;
        const char* line;
    } cases[] = {
        {"revolutions", true, 5, 5, -1.0f, -1.0f, -1, 3,
         "vehicle memory: the revolutions at 0x3FFF failed 3 reads in a row; revolutions reads "
         "stop until rpm_offset changes, the pool moves or the script restarts\r\n"},
        {"gear", false, 6, 5, 0.6f, 0.6f, -1, -1,
         "vehicle memory: the gear at 0x3FFF failed 3 reads in a row; gear reads stop until "
         "gear_offset changes, the pool moves or the script restarts\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("ZVKgauge.log");
        scanEntityPool(); // a fresh start for each case
        // Past the game's memory: every read of it fails.
        (c.rpmFails ? Settings.rpm_offset : Settings.gear_offset) = 0x3FFF;
        for (uint32_t after : {1000u, 1000u, 1000u}) {
            EXPECT_EQ(passAfter(after), c.readsWhileFailing);
            EXPECT_FLOAT_EQ(rpmNow(), c.rpmWhileFailing);
            EXPECT_EQ(gearNow(), c.gearWhileFailing) << "paused after the revolutions fail";
            for (uint32_t within : {28u, 500u}) {
                EXPECT_EQ(passAfter(within), 0) << "paused";
                EXPECT_EQ(HudState.rpm, 0.0f) << "the needle rests";
            }
            simWorld().clock -= 528;
        }
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(passAfter(i ? 28 : 1000), c.readsAfter) << "the stopped field is not read";
            EXPECT_FLOAT_EQ(rpmNow(), c.rpmAfter);
            EXPECT_EQ(gearNow(), c.gearAfter);
        }
        if (c.rpmAfter > 0.0f) {
            EXPECT_FLOAT_EQ(HudState.rpm, c.rpmAfter) << "the needle follows";
        }
        EXPECT_EQ(count(log(), c.line), 1) << log();
        EXPECT_EQ(count(log(), "vehicle memory:"), 1) << log();
        Settings.rpm_offset = Settings.gear_offset = -1;
    }
}

// A good read of one field does not forgive the other: a gear that fails between good reads
// of the revolutions stops after three, as a failed walk in between counts for it too. A
// good read of the gear itself starts its count again.
TEST_F(MemoryFaultsTest, AGoodReadStartsOnlyItsOwnFieldsCount) {
    const auto gearFails = [this](bool fails) { Settings.gear_offset = fails ? 0x3FFF : -1; };
    const auto walkFails = [this](bool fails) {
        game.pool.flags = fails ? reinterpret_cast<signed char*>(0x10) : game.flags;
    };
    gearFails(true);
    EXPECT_EQ(passAfter(0), 6) << "gear failure 1";
    EXPECT_EQ(passAfter(1000), 6) << "gear failure 2";
    gearFails(false);
    EXPECT_EQ(passAfter(1000), 6) << "a good gear read: its count starts again";
    gearFails(true);
    EXPECT_EQ(passAfter(1000), 6) << "gear failure 1";
    walkFails(true);
    EXPECT_EQ(passAfter(1000), 3) << "the walk fails: gear 2, revolutions 1";
    walkFails(false);
    EXPECT_EQ(passAfter(1000), 6) << "gear failure 3: the gear stops";
    EXPECT_EQ(passAfter(1000), 5) << "the revolutions go on alone";
    EXPECT_EQ(gearNow(), -1);
    EXPECT_FLOAT_EQ(rpmNow(), 0.6f);
    EXPECT_EQ(count(log(), "vehicle memory: the gear at 0x3FFF failed 3 reads in a row; gear "
                           "reads stop until gear_offset changes, the pool moves or the script "
                           "restarts\r\n"),
              1)
        << log();

    // With the gear stopped, three failed walks stop the revolutions, and the line names the
    // walk, where the last failure was.
    walkFails(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(passAfter(1000), 3) << "walk failure " << i + 1;
    EXPECT_EQ(passAfter(1000), 1) << "both stopped: only the variable is read";
    EXPECT_EQ(count(log(), "vehicle memory: the revolutions failed 3 reads in a row, the last in "
                           "the walk at " +
                               hex(0x10 + 2) +
                               "; revolutions reads stop until rpm_offset changes, the pool "
                               "moves or the script "
                               "restarts\r\n"),
              1)
        << log();
}

// A reload that moves a field to another offset gives it a budget of its own, and its line
// may come again, naming the new offset; one that leaves the offset in use where it was (the
// same offset named, another key changed, a refused value) restarts nothing.
TEST_F(MemoryFaultsTest, AReloadThatMovesAnOffsetStartsItsFieldAfresh) {
    const auto reload = [this](const std::string& keys) {
        writeFile("ZVKgauge.ini", "[ZVKgauge]\r\n" + keys);
        loadSettings();
    };
    const auto stopped = [](const char* at) {
        return std::string("vehicle memory: the revolutions at ") + at +
               " failed 3 reads in a row; revolutions reads stop until rpm_offset changes, the "
               "pool moves or the script restarts\r\n";
    };
    // Three failures in a row: the gear is not read after each (the pause), then alone.
    const auto failThrice = [this](const char* when) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(passAfter(1000), 5) << when << ": the walk and the revolutions, failing";
            EXPECT_EQ(gearNow(), -1) << when << ": paused after the failure";
        }
    };
    const auto staysStopped = [this](const char* when) {
        EXPECT_EQ(passAfter(1000), 5) << when << ": the walk and the gear";
        EXPECT_NE(gearNow(), -1) << when;
        EXPECT_EQ(rpmNow(), -1.0f) << when;
        EXPECT_EQ(passAfter(28), 5) << when << ": nothing failed, nothing paused";
    };

    reload("rpm_offset=0x3FFF\r\n"); // past the game's memory
    failThrice("at 0x3FFF");
    staysStopped("stopped at 0x3FFF");
    for (const char* same : {"rpm_offset=0x3FFF\r\nscale=900\r\n", "rpm_offset=16383\r\n"}) {
        reload(same);
        staysStopped(same);
    }
    reload("rpm_offset=0x3FFE\r\n");
    failThrice("moved to 0x3FFE");
    staysStopped("stopped at 0x3FFE");
    EXPECT_EQ(count(log(), stopped("0x3FFF")), 1) << log();
    EXPECT_EQ(count(log(), stopped("0x3FFE")), 1) << log();

    reload(""); // back to the build's offset, which reads
    EXPECT_EQ(passAfter(1000), 6);
    EXPECT_FLOAT_EQ(rpmNow(), 0.6f);

    // The build's own offset fails, then a refused value leaves it in use.
    game.setEntity(0x0203, game.end() - 0x7D4 - 2);
    failThrice("at the build's 0x7D4");
    reload("rpm_offset=0x4000\r\n");
    staysStopped("a refused value");
    reload("rpm_offset=0x7D4\r\n");
    staysStopped("the build's offset named");
    EXPECT_EQ(count(log(), stopped("0x7D4")), 1) << log();
    EXPECT_EQ(count(log(), "vehicle memory:"), 3) << log();
}

TEST_F(MemoryFaultsTest, AScriptStartForgivesTheFailures) {
    game.pool.flags = reinterpret_cast<signed char*>(0x10);
    for (uint32_t after : {0u, 1000u, 1000u}) passAfter(after);
    EXPECT_EQ(passAfter(1000), 1);
    game.pool.flags = game.flags;
    scanEntityPool(); // what every script start does
    EXPECT_EQ(passAfter(28), 6);
    EXPECT_FLOAT_EQ(HudState.rpm, 0.6f);
    // The log's note comes again after a start.
    game.pool.flags = reinterpret_cast<signed char*>(0x10);
    for (uint32_t after : {1000u, 1000u, 1000u}) passAfter(after);
    EXPECT_EQ(count(log(), "vehicle memory: the walk through the pool"), 2) << log();
}

// A failure is counted against a pool only while the walks keep failing: a walk that reads
// the vehicle's fields in between shows the pool works for both.
TEST_F(MemoryFaultsTest, AWorkingWalkStartsTheCountAgain) {
    for (int round = 0; round < 4; ++round) {
        game.pool.flags = reinterpret_cast<signed char*>(0x10);
        EXPECT_EQ(passAfter(1000), 3) << "round " << round << ": fails";
        EXPECT_EQ(passAfter(1000), 3) << "round " << round << ": fails again";
        game.pool.flags = game.flags;
        EXPECT_EQ(passAfter(1000), 6) << "round " << round << ": works, never stopped";
    }
    EXPECT_EQ(count(log(), "vehicle memory:"), 0);
}

TEST_F(MemoryFaultsTest, AnUnreadablePoolVariableOnlyPauses) {
    entityPoolPattern.address = reinterpret_cast<const unsigned char*>(0x10);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(passAfter(i ? 1000 : 0), 1) << "try " << i << ": the variable, which fails";
        EXPECT_EQ(passAfter(999), 0) << "try " << i << ": paused";
        simWorld().clock -= 999;
    }
    EXPECT_EQ(count(log(), "memory: the pool's variable at 0x10 cannot be read: reads of game "
                           "memory pause a second after each try\r\n"),
              1)
        << log();
}

// The pause is measured on the 32-bit tick, so a count that wraps still ends it.
TEST_F(MemoryFaultsTest, ThePauseEndsAcrossATickWrap) {
    simWorld().clock = 0xFFFFFF00u;
    game.pool.flags = reinterpret_cast<signed char*>(0x10);
    EXPECT_EQ(passAfter(0), 3);
    EXPECT_EQ(passAfter(0x200), 0) << "0x200 ms later, across the wrap";
    EXPECT_EQ(passAfter(800), 3);
}
