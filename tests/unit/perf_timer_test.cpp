// The performance timer: runs frame by frame, the dispatch in the frame, the clock.
#include "timing_support.h"

#include "main/frame_update.h"
#include "menu/menu_actions.h"
#include "settings/settings.h"
#include "telemetry/vehicle_readout.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace {
struct TimerFrame {
    uint32_t advanceMs; // the clock moves on by this before the frame
    float speed;        // m/s
    bool stopped;       // the game's standing-still answer
    const char* phase;  // phase text drawn, "" for none
    const char* elapsed;
    bool reverse = false; // gear text "R" (gear 0 read, rolling), else "N"
};

struct RunCase {
    const char* name;
    int units;
    float start, stop; // display unit
    uint32_t clock;    // at the first frame
    std::vector<TimerFrame> frames;
    std::vector<uint32_t> recordedMs; // the board's records after the run
};

constexpr uint32_t clock0 = 1000000;

class PerfTimerTest : public TimingTest {
  protected:
    // The gear comes from the game, which reads gear 0: "R" while rolling, unless the
    // handbrake control says "N".
    void SetUp() override {
        TimingTest::SetUp();
        setVehicleReadout(ReadoutSource::Natives);
        simWorld().readoutNatives = true;
        simWorld().gear = 0;
    }
    // One frame of whichever run the speeds ask for, as the frame's dispatch picks it.
    void step(const TimerFrame& f) {
        WorldState& w = simWorld();
        w.clock += f.advanceMs;
        w.speed = f.speed;
        w.stopped = f.stopped;
        w.control76 = f.reverse ? 0 : 200;
        simBeginFrame(0);
        // What the pass has read before it steps the timer.
        forgetPassAnswers();
        HudState.vehicle = w.vehicle;
        HudState.speed = w.speed;
        if (PerfTimer.run != TimerRunSpeed)
            runDistanceTimer();
        else if (PerfTimer.stopSpeed > PerfTimer.startSpeed)
            runAccelerationTimer();
        else
            runDecelerationTimer();
    }
    static std::vector<std::string> expected(const TimerFrame& f) {
        if (*f.phase) return {f.phase, f.elapsed};
        return {f.elapsed};
    }
    // A step that must draw what the frame names.
    void check(const TimerFrame& f) {
        step(f);
        EXPECT_EQ(texts(), expected(f));
    }
    // A visible pass of the whole frame.
    void pass(uint32_t advanceMs = 28) {
        simWorld().clock += advanceMs;
        simBeginFrame(0);
        updateFrame();
    }
};
} // namespace

TEST_F(PerfTimerTest, RunsFrameByFrame) {
    // Each threshold is met where the speed crossed it, on the straight line between the pass
    // before and the pass that sees it; without a crossing to place, at the pass.
    const RunCase cases[] = {
        {"acceleration from standstill, 0-100 kmph",
         1,
         0.0f,
         100.0f,
         clock0,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"}, // any speed is >= 0: SET lasts one frame
             {28, 0.0f, true, "~g~READY", "0.000s"},
             // Moves: timed from where it passed 0.3 m/s, half-way since the pass before.
             {28, 0.6f, false, "~g~READY", "0.014s"},
             {1000, 20.0f, false, "", "1.014s"},  // 72 km/h, not the old 27.8 stop
             {4234, 27.78f, false, "", "5.247s"}, // 100.008 km/h: Stop met 1 ms before
             {28, 27.9f, false, "~b~TIME", "5.247s"},
             {1000, 30.0f, false, "~b~TIME", "5.247s"}, // frozen, recorded once
         },
         {5247}},
        {"from a standstill, still under 0.3 m/s when READY ends",
         1,
         0.0f,
         100.0f,
         clock0,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"},
             {28, 0.0f, true, "~g~READY", "0.000s"},
             {28, 0.2f, false, "~g~READY", "0.000s"}, // rolling, but not yet at 0.3 m/s
             {28, 0.2f, false, "", "0.000s"},         // the run waits at 0.000s
             {28, 1.2f, false, "", "0.025s"},         // 0.3 m/s 3 ms after the pass before
             {1000, 28.0f, false, "", "1.017s"},      // Stop met 8 ms before
             {28, 28.0f, false, "~b~TIME", "1.017s"},
         },
         {1017}},
        {"from a standstill, the game's standing test letting go above 0.3 m/s",
         1,
         0.0f,
         100.0f,
         clock0,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"},
             {28, 0.9f, true, "~g~READY", "0.000s"}, // creeping, still standing as the game says
             // Off: 0.3 m/s lay before the last standing pass, so the run starts there.
             {28, 2.0f, false, "~g~READY", "0.028s"},
             {1000, 28.0f, false, "", "1.019s"}, // 7.2 to 100.8 km/h: Stop met 9 ms before
             {28, 28.0f, false, "~b~TIME", "1.019s"},
         },
         {1019}},
        {"acceleration from a rolling start, 50-100 kmph",
         1,
         50.0f,
         100.0f,
         clock0,
         {
             {0, 10.0f, false, "~r~SET", "0.000s"}, // 36 km/h: below Start
             // 54 km/h: Start crossed 22 ms after the pass before, where the run starts.
             {28, 15.0f, false, "~r~SET", "0.000s"},
             {28, 16.0f, false, "~g~READY", "0.034s"}, // already moving: READY for one frame
             {12500, 28.0f, false, "", "12.30s"},      // Stop met 231 ms before
             {28, 28.0f, false, "~b~TIME", "12.30s"},
         },
         {12303}},
        {"a rolling start already above Start when armed: no crossing, timed from READY's end",
         1,
         50.0f,
         100.0f,
         clock0,
         {
             {0, 20.0f, false, "~r~SET", "0.000s"}, // 72 km/h
             {28, 20.0f, false, "~g~READY", "0.000s"},
             {1000, 30.0f, false, "", "0.778s"}, // 108 km/h: Stop met 222 ms before
             {28, 30.0f, false, "~b~TIME", "0.778s"},
         },
         {778}},
        {"deceleration ending at Stop, 100-20 kmph",
         1,
         100.0f,
         20.0f,
         clock0,
         {
             {0, 20.0f, false, "~r~SET", "0.000s"}, // 72 km/h: waits for Start
             {28, 30.0f, false, "~r~SET", "0.000s"},
             {28, 29.0f, false, "~g~READY", "0.000s"}, // 104.4 km/h: still above Start
             // 97.2 km/h: timed from 100 km/h, crossed 17 ms after the pass before.
             {28, 27.0f, false, "~g~READY", "0.011s"},
             {3000, 10.0f, false, "", "3.011s"},
             {2000, 5.5f, false, "", "4.986s"}, // 19.8 km/h: Stop met 25 ms before
             {28, 0.0f, true, "~b~TIME", "4.986s"},
         },
         {4986}},
        {"deceleration ending on R, 100-20 kmph",
         1,
         100.0f,
         20.0f,
         clock0,
         {
             {0, 30.0f, false, "~r~SET", "0.000s"},
             {28, 27.0f, false, "~g~READY", "0.007s"}, // 100 km/h 21 ms after the pass before
             {1000, 20.0f, false, "", "1.007s"},
             {1500, 15.0f, false, "", "2.507s", true}, // 54 km/h, but in reverse: at the pass
             {28, 15.0f, false, "~b~TIME", "2.507s", true},
         },
         {2507}},
        {"time-out after 200 000 ms",
         1,
         0.0f,
         100.0f,
         clock0,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"},
             {28, 1.0f, false, "~g~READY", "0.020s"}, // 0.3 m/s 8 ms after the pass before
             {199979, 20.0f, false, "", "199.9s"},
             {1, 20.0f, false, "", "200.0s"}, // exactly 200 000: still running
             {1, 20.0f, false, "", "200.0s"}, // 200 001: over, at the pass
             {28, 20.0f, false, "~b~TIME", "200.0s"},
         },
         {200001}},
        {"the tick counter wraps inside the run",
         1,
         0.0f,
         100.0f,
         0xFFFFFFFFu - 1000u,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"},
             {28, 1.0f, false, "~g~READY", "0.020s"},
             {5234, 28.0f, false, "", "5.211s"}, // Stop met 43 ms before
             {28, 28.0f, false, "~b~TIME", "5.211s"},
         },
         {5211}},
        {"mph, 0-60",
         0,
         0.0f,
         60.0f,
         clock0,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"},
             {28, 1.0f, false, "~g~READY", "0.020s"},
             {3000, 26.5f, false, "", "3.020s"}, // 59.3 mph
             {1000, 26.9f, false, "", "3.826s"}, // 60.2 mph: 60 met 194 ms before
             {28, 26.9f, false, "~b~TIME", "3.826s"},
         },
         {3826}},
        {"a unit outside 0 to 2 times in m/s",
         7,
         0.0f,
         27.7778f,
         clock0,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"},
             {28, 1.0f, false, "~g~READY", "0.020s"},
             {2000, 27.7f, false, "", "2.020s"},
             {1000, 27.8f, false, "", "2.798s"}, // 27.7778 m/s met 222 ms before
             {28, 27.8f, false, "~b~TIME", "2.798s"},
         },
         {2798}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        PerfTimer = PerfTimerState{};
        resetPastTimes();
        Settings.speed_units = c.units;
        Settings.speedFactor = 3.6f; // what the gauge kept; the timer goes by speed_units
        PerfTimer.enabled = 1;
        PerfTimer.startSpeed = c.start;
        PerfTimer.stopSpeed = c.stop;
        simWorld().clock = c.clock;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            step(c.frames[i]);
            EXPECT_EQ(texts(), expected(c.frames[i])) << "frame " << i;
            EXPECT_TRUE(simFrame().errors.empty()) << "frame " << i;
        }
        std::vector<float> recorded, want;
        for (const PastTime& p : pastTimes) recorded.push_back(p.seconds);
        for (uint32_t ms : c.recordedMs) want.push_back(static_cast<float>(ms) * 0.001f);
        EXPECT_EQ(recorded, want);
        EXPECT_FALSE(PerfTimer.recordPending);
    }
}

// The eighth and the quarter mile: SET waits for a vehicle slower than 0.5 m/s, READY holds
// while the game says it stands, the run starts as one from a standstill does and ends where
// the distance summed from the speed reaches the line, with the speed there under the time.
// Start and Stop play no part, equal or not; a run that times out is not recorded.
TEST_F(PerfTimerTest, RunsOverADistance) {
    struct DistanceCase {
        const char* name;
        int run;
        float start, stop;
        std::vector<TimerFrame> frames;
        const char* trap;                 // the line under the time once done; "" for none
        std::vector<uint32_t> recordedMs; // the board's records after the run
        int trapSpeed;                    // the record's, km/h
    };
    const DistanceCase cases[] = {
        {"a quarter mile",
         TimerRunQuarterMile,
         0.0f,
         100.0f,
         {
             {0, 3.0f, false, "~r~SET", "0.000s"},  // rolling: not yet at the line
             {28, 0.4f, false, "~r~SET", "0.000s"}, // under 0.5 m/s: armed
             {28, 0.0f, true, "~g~READY", "0.000s"},
             {28, 0.6f, false, "~g~READY", "0.014s"}, // off: timed from 0.3 m/s, half-way
             {10000, 40.0f, false, "", "10.01s"},     // 203 m so far
             // 402.336 m reached 4.983 s into this stretch, at 40 m/s.
             {10000, 40.0f, false, "", "14.99s"},
             {28, 40.0f, false, "~b~TIME", "14.99s"},
         },
         "144 kmph",
         {14997},
         144},
        {"a quarter mile whose standing test lets go above 0.3 m/s",
         TimerRunQuarterMile,
         0.0f,
         100.0f,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"},
             {28, 0.8f, true, "~g~READY", "0.000s"},
             // Off: timed, and 0.039 m counted, from the last standing pass.
             {28, 2.0f, false, "~g~READY", "0.028s"},
             {10000, 40.0f, false, "", "10.02s"}, // 210.039 m so far
             // 402.336 m reached 4.807 s into this stretch, at 40 m/s.
             {10000, 40.0f, false, "", "14.83s"},
             {28, 40.0f, false, "~b~TIME", "14.83s"},
         },
         "144 kmph",
         {14835},
         144},
        {"an eighth mile, Start equal to Stop, rolling under 0.3 m/s at first",
         TimerRunEighthMile,
         50.0f,
         50.0f,
         {
             {0, 10.0f, false, "~r~SET", "0.000s"},
             {28, 0.2f, false, "~r~SET", "0.000s"},
             {28, 0.2f, true, "~g~READY", "0.000s"},
             {28, 0.2f, false, "~g~READY", "0.000s"}, // not standing, under 0.3 m/s
             {28, 0.2f, false, "", "0.000s"},         // waits at 0.000s
             {28, 3.0f, false, "", "0.027s"},         // 0.3 m/s 1 ms after the pass before
             // 201.168 m reached 67.041 s into this stretch, at 3 m/s: done at once.
             {70000, 3.0f, false, "", "67.06s"},
             {28, 3.0f, false, "~b~TIME", "67.06s"},
         },
         "10 kmph",
         {67068},
         10},
        {"an eighth mile that times out",
         TimerRunEighthMile,
         0.0f,
         100.0f,
         {
             {0, 0.0f, true, "~r~SET", "0.000s"},
             {28, 0.0f, true, "~g~READY", "0.000s"},
             {28, 1.0f, false, "~g~READY", "0.020s"},
             {199000, 1.0f, false, "", "199.0s"}, // 199 m
             {1000, 1.0f, false, "", "200.0s"},   // 200.020 s: over, 1 m short
             {28, 1.0f, false, "~b~TIME", "200.0s"},
         },
         "",
         {},
         0},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PerfTimer = PerfTimerState{};
        resetPastTimes();
        Settings.speed_units = SpeedUnitKmph;
        Settings.timer_run = c.run;
        PerfTimer.run = c.run;
        PerfTimer.enabled = 1;
        PerfTimer.startSpeed = c.start;
        PerfTimer.stopSpeed = c.stop;
        simWorld().clock = clock0;
        simWorld().position[0] = 100.0f;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            simWorld().position[0] += 5000.0f; // a position that jumps shortens nothing
            step(c.frames[i]);
            std::vector<std::string> want = expected(c.frames[i]);
            if (PerfTimer.phase == TimerPhase::Done && *c.trap) want.push_back(c.trap);
            EXPECT_EQ(texts(), want) << "frame " << i;
            for (uint64_t hash : nativeHashes())
                EXPECT_NE(hash, Native::entityPosition) << "frame " << i;
        }
        std::vector<std::pair<uint32_t, int>> recorded, wanted;
        for (const PastTime& p : pastTimes)
            recorded.push_back(
                {static_cast<uint32_t>(std::lround(p.seconds * 1000.0f)), p.trapSpeed});
        for (uint32_t ms : c.recordedMs) wanted.push_back({ms, c.trapSpeed});
        EXPECT_EQ(recorded, wanted);
        for (const PastTime& p : pastTimes) EXPECT_EQ(p.run, c.run);
    }
    Settings.timer_run = TimerRunSpeed;
}

// The line under a distance run's time: where it sits and how it looks, in the unit shown.
TEST_F(PerfTimerTest, TrapSpeedSitsUnderTheTime) {
    hudOpacity = 0.5f;
    Settings.timer_run = PerfTimer.run = TimerRunQuarterMile;
    PerfTimer.enabled = 1;
    PerfTimer.phase = TimerPhase::Done;
    PerfTimer.recordPending = false;
    PerfTimer.reachedLine = true;
    PerfTimer.trapSpeed = 52.0f;
    const struct {
        int units;
        const char* text;
    } cases[] = {{SpeedUnitKmph, "187 kmph"},
                 {SpeedUnitMph, "116 mph"},
                 {SpeedUnitMetres, "52 m/s"},
                 {7, "52 "}};
    for (const auto& c : cases) {
        Settings.speed_units = c.units;
        step({0, 0.0f, true, "", ""});
        const TextDraw* t = findText(c.text);
        ASSERT_NE(t, nullptr) << c.text << ": " << ::testing::PrintToString(texts());
        EXPECT_FLOAT_EQ(t->x, 0.5f);
        EXPECT_FLOAT_EQ(t->y, 0.95f);
        EXPECT_FLOAT_EQ(t->scaleY, 0.7f);
        EXPECT_EQ(t->a, 127);
        EXPECT_EQ(t->shadow[0], 20);
    }
    Settings.timer_run = TimerRunSpeed;
}

// A gear that was not read is not reverse: with no pool to read it from, a deceleration run
// rolls on to its Stop speed instead of ending on its first running frame.
TEST_F(PerfTimerTest, DecelerationIgnoresAGearThatWasNotRead) {
    setVehicleReadout(ReadoutSource::Memory); // and no pool planted
    Settings.speed_units = 1;
    PerfTimer.enabled = 1;
    PerfTimer.startSpeed = 100.0f;
    PerfTimer.stopSpeed = 0.0f;
    const TimerFrame frames[] = {
        {0, 30.0f, false, "~r~SET", "0.000s", true},
        {28, 27.0f, false, "~g~READY", "0.007s", true}, // 97.2 km/h: timed from 100 km/h
        {28, 20.0f, false, "", "0.035s", true},         // rolling, gear unread: runs on
        {3000, 0.0f, true, "", "3.035s", true},         // at Stop: done
        {28, 0.0f, true, "~b~TIME", "3.035s", true},
    };
    for (const TimerFrame& f : frames) check(f);
    std::vector<float> recorded;
    for (const PastTime& p : pastTimes) recorded.push_back(p.seconds);
    EXPECT_EQ(recorded, std::vector<float>{3.035f});
}

// Both lines are gauge texts: the HUD look, fading with the gauge.
TEST_F(PerfTimerTest, PhaseAndElapsedLinesSitUnderTheScreenCentre) {
    hudOpacity = 0.5f;
    PerfTimer.enabled = 1;
    step({0, 0.0f, true, "~r~SET", "0.000s"});
    const TextDraw* phase = findText("~r~SET");
    const TextDraw* elapsed = findText("0.000s");
    ASSERT_TRUE(phase && elapsed);
    for (const TextDraw* t : {phase, elapsed}) {
        EXPECT_FLOAT_EQ(t->x, 0.5f);
        EXPECT_FLOAT_EQ(t->scaleX, 0.7f);
        EXPECT_FLOAT_EQ(t->scaleY, 0.7f);
        EXPECT_EQ(t->r + t->g + t->b, 3 * 255);
        EXPECT_EQ(t->a, 127);
        EXPECT_EQ(t->shadow[0], 20);
    }
    EXPECT_FLOAT_EQ(phase->y, 0.85f);
    EXPECT_FLOAT_EQ(elapsed->y, 0.9f);
}

TEST_F(PerfTimerTest, ElapsedLineShowsFiveCharactersOfTheSeconds) {
    const struct {
        uint32_t startTick, nowTick;
        const char* text;
    } cases[] = {
        {1000, 6234, "5.234s"},
        {0, 12500, "12.50s"},
        {500, 200528, "200.0s"},
        {0xFFFFF000u, 0x472u, "5.234s"}, // across the wrap
        {7, 7, "0.000s"},
        {0, 999, "0.999s"},
        {0xFFFFFFFFu, 0xFFFFFFFEu, "42949s"}, // a clock read out of order would show this
    };
    for (const auto& c : cases) {
        PerfTimer.phase = TimerPhase::Done;
        PerfTimer.recordPending = false;
        PerfTimer.startTick = c.startTick;
        PerfTimer.nowTick = c.nowTick;
        step({0, 0.0f, true, "", ""});
        EXPECT_EQ(texts(), (std::vector<std::string>{"~b~TIME", c.text})) << c.text;
    }
}

// Where a phase change has no crossing to place (SET met at once, a vehicle already past
// the threshold on the step before), each tick is its own read, Start before Now: with a
// clock that moves on every read the difference left is +1 ms, never a wrapped -1. A
// running step takes its own read, after the move.
TEST_F(PerfTimerTest, EveryTickIsAFreshReadStartFirst) {
    simWorld().clockPerRead = 1;
    PerfTimer.enabled = 1;
    step({0, 1.0f, true, "~r~SET", ""}); // creeping already, as the game says it stands
    EXPECT_EQ(texts().back(), "0.001s");
    step({28, 1.0f, false, "~g~READY", ""});
    EXPECT_EQ(texts().back(), "0.001s");
    uint32_t start = PerfTimer.startTick;
    step({1000, 5.0f, false, "", ""});
    EXPECT_EQ(PerfTimer.nowTick, start + 1002) << "read on this frame, after the move";
    EXPECT_EQ(texts().back(), "1.002s");

    PerfTimer = PerfTimerState{};
    PerfTimer.enabled = 1;
    PerfTimer.startSpeed = 108.0f;
    PerfTimer.stopSpeed = 20.0f;
    step({0, 30.0f, false, "~r~SET", ""}); // 108 km/h, at Start exactly: nothing to cross
    EXPECT_EQ(texts().back(), "0.001s");
    step({28, 27.0f, false, "~g~READY", ""});
    EXPECT_EQ(texts().back(), "0.001s");
}

// The frame steps the timer only when it is on, the gauge shows and the speeds differ; the
// direction follows Start and Stop.
TEST_F(PerfTimerTest, FrameDispatch) {
    const struct {
        const char* name;
        int enabled;
        float start, stop;
        bool hidden;
        TimerPhase after; // from Ready, at 36 km/h on a vehicle standing still
        bool drawn;
        int run = TimerRunSpeed;
    } cases[] = {
        {"off", 0, 0.0f, 100.0f, false, TimerPhase::Ready, false},
        {"equal speeds", 1, 50.0f, 50.0f, false, TimerPhase::Ready, false},
        {"acceleration waits for the wheels", 1, 0.0f, 100.0f, false, TimerPhase::Ready, true},
        {"deceleration starts at or below Start", 1, 100.0f, 20.0f, false, TimerPhase::Running,
         true},
        {"gauge hidden", 1, 100.0f, 20.0f, true, TimerPhase::Ready, false},
        {"a distance run, whatever Start and Stop", 1, 50.0f, 50.0f, false, TimerPhase::Ready, true,
         TimerRunEighthMile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simReset();
        resetSettingsForTest();
        Settings.timer_run = c.run;
        simWorld().speed = 10.0f;
        simWorld().stopped = true;
        simWorld().pedInVehicle = !c.hidden;
        PerfTimer = PerfTimerState{};
        PerfTimer.run = c.run;
        PerfTimer.phase = TimerPhase::Ready;
        PerfTimer.enabled = c.enabled;
        PerfTimer.startSpeed = c.start;
        PerfTimer.stopSpeed = c.stop;
        pass();
        EXPECT_EQ(PerfTimer.phase, c.after);
        EXPECT_EQ(findText("~g~READY") != nullptr, c.drawn);
        EXPECT_EQ(findText("0.000s") != nullptr, c.drawn);
    }
}

// Hidden passes do not step the run, but the time they take counts towards it.
TEST_F(PerfTimerTest, HiddenPassesCountTowardsTheRun) {
    simWorld().speed = 0.0f;
    PerfTimer.enabled = 1;
    pass(0); // SET
    simWorld().stopped = false;
    simWorld().speed = 5.0f;
    pass(); // READY, timed from 0.3 m/s, 2 ms after the standing pass (0.3 / 5 of 28 ms)
    pass(1000);
    EXPECT_NE(findText("1.026s"), nullptr);
    simWorld().pedInVehicle = false;
    for (int i = 0; i < 5; ++i) {
        pass(1000);
        EXPECT_TRUE(texts().empty());
    }
    simWorld().pedInVehicle = true;
    pass(500);
    EXPECT_NE(findText("6.526s"), nullptr);
    EXPECT_EQ(PerfTimer.phase, TimerPhase::Running);
}

// The game stands still in its pause menu, so that time counts nothing towards a run: a full
// pass that sees the pause menu, and a gap of more than a second between two full passes,
// which is all a host shows that leaves the script asleep behind it. Other hidden time
// counts, the car moving meanwhile; a clock sent back leaves the run its time before and
// after. The script's own loop at 28 ms a frame: armed after frame 0, SET on frame 1, the
// run timed from frame 2, then the stretch of `count` frames `gapMs` apart from frame 11,
// then ten frames more: 224 + 280 ms of driving around it.
TEST_F(PerfTimerTest, TimeTheGameStandsStillCountsNothing) {
    const struct {
        const char* what;
        int count;
        uint32_t gapMs;
        void (*during)(bool on);
        const char* elapsed; // on the last frame
    } cases[] = {
        {"30 s of pause menu, the script resumed", 60, 500,
         [](bool on) { simWorld().pauseMenu = on; }, "0.504s"},
        {"30 s in first person, the gauge hidden", 60, 500,
         [](bool on) { simWorld().viewMode = on ? 4 : 1; }, "30.50s"},
        {"30 s faded out", 60, 500, [](bool on) { simWorld().screenFadedOut = on; }, "30.50s"},
        {"30 s asleep behind the pause menu: one gap", 1, 30000, [](bool) {}, "0.504s"},
        {"a gap of 1 s counts", 1, 1000, [](bool) {}, "1.504s"},
        {"a gap of 1.001 s counts nothing", 1, 1001, [](bool) {}, "0.504s"},
        {"the clock sent 10 s back", 1, static_cast<uint32_t>(-10000), [](bool) {}, "0.504s"},
    };
    for (const auto& c : cases) {
        resetForLoad();
        writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nspeed_units=1\r\nenable_first_view=1\r\n");
        WorldState& w = simWorld();
        w.speed = 0.0f;
        w.stopped = true;
        int frame = 0;
        std::vector<std::string> last;
        // Each call prepares the next frame; the loop moves the clock 28 ms after it.
        runScriptFrames(c.count + 21, [&] {
            if (frame == 0) {
                PerfTimer.enabled = 1; // after the start, which switched it off: SET, READY
                w.stopped = false;
                w.speed = 5.0f; // 18 km/h, far from Stop
            }
            const int stretchEnd = 10 + c.count; // the stretch's last frame
            if (frame >= 10 && frame < stretchEnd) w.clock += c.gapMs - 28;
            if (frame == 10) c.during(true);
            if (frame == stretchEnd) c.during(false);
            last = frameTexts();
            simBeginFrame(++frame);
        });
        EXPECT_EQ(PerfTimer.phase, TimerPhase::Running) << c.what;
        EXPECT_NE(std::find(last.begin(), last.end(), c.elapsed), last.end())
            << c.what << ": " << ::testing::PrintToString(last);
    }
}

// The run type is the one armed: a run under way is timed and recorded as what it began as.
// The menu's Run on an armed timer arms it again, from SET, with the type the line shows (the
// texts do not name it, and a run of the type just left would not be the one the player
// chose); a hand edit of timer_run applies from the next arming.
TEST_F(PerfTimerTest, TheRunTypeIsTheArmedOne) {
    struct ChangeStep {
        uint32_t advanceMs;
        float speed; // m/s
        bool stopped;
        std::vector<std::string> shown; // among the pass's texts
        int menuStep = 0;               // the menu's Run stepped by this before the pass
        const char* edit = nullptr;     // timer_run edited by hand before the pass
    };
    const struct {
        const char* name;
        int armed; // timer_run in the file at the arming
        std::vector<ChangeStep> steps;
        std::vector<std::pair<uint32_t, int>> records; // ms, run type
        int runAfter;                                  // the timer's run type after the steps
    } cases[] = {
        {"a speed run under way, Run stepped to 1/4 mile",
         TimerRunSpeed,
         {
             {0, 0.0f, true, {"~r~SET", "0.000s"}},
             {28, 0.0f, true, {"~g~READY", "0.000s"}},
             {28, 0.6f, false, {"~g~READY", "0.014s"}},
             {1000, 20.0f, false, {"1.014s"}},
             // Armed again: the quarter mile waits for the car to stand, counting nothing yet.
             {28, 20.0f, false, {"~r~SET", "1.014s"}, -1},
             {28, 0.0f, true, {"~r~SET", "0.000s"}},
             {28, 0.0f, true, {"~g~READY", "0.000s"}},
             {28, 0.6f, false, {"~g~READY", "0.014s"}},
             {10000, 40.0f, false, {"10.01s"}},
             {10000, 40.0f, false, {"14.99s"}},
             {28, 40.0f, false, {"~b~TIME", "14.99s", "144 kmph"}},
         },
         {{14997, TimerRunQuarterMile}},
         TimerRunQuarterMile},
        {"an eighth mile that timed out, Run stepped to Speed",
         TimerRunEighthMile,
         {
             {0, 0.0f, true, {"~r~SET", "0.000s"}},
             {28, 0.0f, true, {"~g~READY", "0.000s"}},
             {28, 1.0f, false, {"~g~READY", "0.020s"}},
             {199000, 1.0f, false, {"199.0s"}},
             {1000, 1.0f, false, {"200.0s"}},
             {28, 1.0f, false, {"~b~TIME", "200.0s"}},
             {28, 1.0f, false, {"~r~SET", "0.000s"}, -1}, // a new speed run, not a 200 s one
         },
         {},
         TimerRunSpeed},
        {"1/4 mile stepped right through Speed to 1/8 mile, the car rolling",
         TimerRunQuarterMile,
         {
             {0, 10.0f, false, {"~r~SET", "0.000s"}},
             {28, 10.0f, false, {"~r~SET", "0.000s"}, 1},
             {28, 10.0f, false, {"~r~SET", "0.000s"}, 1},
             {28, 10.0f, false, {"~r~SET", "0.000s"}}, // waits for the car to stand
         },
         {},
         TimerRunEighthMile},
        {"a speed run under way, timer_run edited by hand",
         TimerRunSpeed,
         {
             {0, 0.0f, true, {"~r~SET", "0.000s"}},
             {28, 0.0f, true, {"~g~READY", "0.000s"}},
             {28, 0.6f, false, {"~g~READY", "0.014s"}},
             {1000, 20.0f, false, {"1.014s"}},
             {1000, 28.0f, false, {"1.986s"}, 0, "2"}, // Stop met 28 ms before
             {28, 28.0f, false, {"~b~TIME", "1.986s"}},
         },
         {{1986, TimerRunSpeed}},
         TimerRunSpeed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetForLoad();
        const std::string file = "[ZVKgauge]\r\nspeed_units=1\r\ntimer_run=";
        writeFile("ZVKgauge.ini", file + std::to_string(c.armed) + "\r\n");
        PerfTimer.startSpeed = 0.0f;
        PerfTimer.stopSpeed = 100.0f;
        toggleTimer();
        WorldState& w = simWorld();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const ChangeStep& s = c.steps[i];
            if (s.menuStep) stepTimerRun(s.menuStep);
            if (s.edit) {
                writeFile("ZVKgauge.ini", file + s.edit + "\r\n");
                loadSettings();
            }
            w.speed = s.speed;
            w.stopped = s.stopped;
            pass(s.advanceMs);
            for (const std::string& text : s.shown)
                EXPECT_NE(findText(text), nullptr)
                    << "step " << i << ", " << text << ": " << ::testing::PrintToString(texts());
        }
        std::vector<std::pair<uint32_t, int>> records;
        for (const PastTime& p : pastTimes)
            records.push_back({static_cast<uint32_t>(std::lround(p.seconds * 1000.0f)), p.run});
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(PerfTimer.run, c.runAfter);
        toggleTimer();
        toggleTimer();
        EXPECT_EQ(PerfTimer.run, Settings.timer_run) << "the next arming takes the file's";
    }
}

TEST_F(PerfTimerTest, ReadyArmsAndDisarms) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nspeed_units=0\r\n");
    PerfTimer.startSpeed = 10.0f;
    PerfTimer.stopSpeed = 100.0f;
    PerfTimer.phase = TimerPhase::Done;
    PerfTimer.recordPending = false;

    toggleTimer(); // on: the board comes up with it
    EXPECT_EQ(PerfTimer.enabled, 1);
    EXPECT_EQ(PerfTimer.phase, TimerPhase::Set);
    EXPECT_TRUE(PerfTimer.recordPending);
    EXPECT_EQ(showPastTimes, 1);
    EXPECT_EQ(Settings.speed_units, 0) << "the settings are read again";
    EXPECT_FLOAT_EQ(PerfTimer.startSpeed, 10.0f) << "a reload keeps Start and Stop";
    EXPECT_FLOAT_EQ(PerfTimer.stopSpeed, 100.0f);

    showPastTimes = 0;
    PerfTimer.phase = TimerPhase::Running;
    PerfTimer.recordPending = false;
    toggleTimer(); // off: phase and recording re-armed, the board left alone
    EXPECT_EQ(PerfTimer.enabled, 0);
    EXPECT_EQ(PerfTimer.phase, TimerPhase::Set);
    EXPECT_TRUE(PerfTimer.recordPending);
    EXPECT_EQ(showPastTimes, 0);
}

// A finished run stays on TIME; two presses of READY start the next one, which shows the
// last time under SET until its Start is reached, and is recorded too.
TEST_F(PerfTimerTest, ReArmingShowsTheLastTimeAndRecordsTheNextRun) {
    PerfTimer.enabled = 1;
    PerfTimer.stopSpeed = 100.0f;
    check({0, 0.0f, true, "~r~SET", "0.000s"});
    check({28, 1.0f, false, "~g~READY", "0.020s"});
    check({4000, 28.0f, false, "", "3.987s"});
    check({28, 28.0f, false, "~b~TIME", "3.987s"});
    check({28, 28.0f, false, "~b~TIME", "3.987s"});

    toggleTimer();
    toggleTimer();
    PerfTimer.startSpeed = 50.0f; // a rolling start this time
    check({28, 10.0f, false, "~r~SET", "3.987s"});
    check({28, 20.0f, false, "~r~SET", "0.000s"}); // Start crossed 11 ms after the pass before
    check({28, 20.0f, false, "~g~READY", "0.045s"});
    check({3000, 28.0f, false, "", "2.962s"});
    check({28, 28.0f, false, "~b~TIME", "2.962s"});
    std::vector<std::pair<float, int>> board;
    for (const PastTime& p : pastTimes) board.push_back({p.seconds, p.startSpeed});
    EXPECT_EQ(board, (std::vector<std::pair<float, int>>{{2962 * 0.001f, 50}, {3987 * 0.001f, 0}}));
}
