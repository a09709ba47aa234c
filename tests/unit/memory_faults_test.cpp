// Few faults: after a failed read of game memory every read pauses a second; three failed
// walks with one pool stop the reads until the pool moves or the script starts again; a
// pool variable that cannot be read only pauses; the log says so once per start.
#include "sim/test_game.h"
#include "test_support.h"

#include "main/frame_update.h"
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

TEST_F(MemoryFaultsTest, ThreeFailuresWithOnePoolStopReadsUntilThePoolMoves) {
    game.pool.flags = reinterpret_cast<signed char*>(0x10); // a game update broke the pool
    EXPECT_EQ(passAfter(0), 3) << "variable, header, flag: failure 1";
    EXPECT_EQ(passAfter(1000), 3) << "failure 2";
    EXPECT_EQ(passAfter(1000), 3) << "failure 3";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(passAfter(1000), 1) << "stopped: only the variable is read, to see it change";
    const std::string stopped = "memory: 3 reads failed with the pool at " + hex(goodPool()) +
                                ", the last at " + hex(0x10 + 2) +
                                ": no more reads until the pool moves or the script restarts\r\n";
    EXPECT_EQ(count(log(), stopped), 1) << log();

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
    EXPECT_EQ(count(log(), "memory: 3 reads failed"), 2) << log();
}

// A failure is counted against a pool only while the walks keep failing: a walk that reads
// the vehicle's field in between shows the pool works.
TEST_F(MemoryFaultsTest, AWorkingWalkStartsTheCountAgain) {
    for (int round = 0; round < 4; ++round) {
        game.pool.flags = reinterpret_cast<signed char*>(0x10);
        EXPECT_EQ(passAfter(1000), 3) << "round " << round << ": fails";
        EXPECT_EQ(passAfter(1000), 3) << "round " << round << ": fails again";
        game.pool.flags = game.flags;
        EXPECT_EQ(passAfter(1000), 6) << "round " << round << ": works, never stopped";
    }
    EXPECT_EQ(count(log(), "memory: 3 reads failed"), 0);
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
