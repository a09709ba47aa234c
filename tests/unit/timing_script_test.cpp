// What a script start does to the timer, the board and the mileage: the menu's values go
// back to their start values, the run, the records and the total stay.
#include "timing_support.h"

#include "main/script_main.h"
#include "settings/settings.h"

#include <functional>
#include <map>

namespace {
// Runs scriptMain for as many frames as `script` has entries; entry i runs after frame i
// has been drawn, with that frame's texts, and prepares the next one.
void runScript(std::vector<std::function<void(const std::vector<std::string>&)>> script) {
    static std::vector<std::function<void(const std::vector<std::string>&)>> frames;
    static size_t frameAt;
    frames = std::move(script);
    frameAt = 0;
    simBeginFrame(0);
    runScriptFrames(
        static_cast<int>(frames.size()),
        [] {
            std::vector<std::string> t = frameTexts();
            simBeginFrame(0);
            simWorld().clock += 28; // a full pass every frame
            frames[frameAt++](t);
        },
        0);
    EXPECT_EQ(frameAt, frames.size()) << "every frame of the script ran";
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool hasTimerText(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        if (t == "~r~SET" || t == "~g~READY" || t == "~b~TIME" || (!t.empty() && t.back() == 's'))
            return true;
    return false;
}

using TimingScriptTest = TimingTest;
} // namespace

// Start and Stop are in the display unit: Stop is 100 km/h in each unit's own numbers.
TEST_F(TimingScriptTest, EveryStartSetsTheMenuValuesForTheLoadedUnit) {
    const struct {
        const char* file; // nullptr: no settings file
        float stop;
    } cases[] = {
        {nullptr, 100.0f},           {"speed_units=1", 100.0f},   {"speed_units=0", 60.0f},
        {"speed_units=2", 27.7778f}, {"speed_units=7", 27.7778f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        std::remove("ZVKgauge.ini");
        if (c.file) writeFile("ZVKgauge.ini", std::string("[ZVKgauge]\r\n") + c.file + "\r\n");
        PerfTimer.enabled = 1;
        PerfTimer.startSpeed = 12.5f;
        PerfTimer.stopSpeed = 3.0f;
        showPastTimes = 1;
        runScript({[](const std::vector<std::string>&) {}});
        EXPECT_EQ(PerfTimer.enabled, 0);
        EXPECT_EQ(showPastTimes, 0);
        EXPECT_FLOAT_EQ(PerfTimer.startSpeed, 0.0f);
        EXPECT_FLOAT_EQ(PerfTimer.stopSpeed, c.stop);
    }
}

// A restart in the middle of a run: the timer is off, the board and the mileage keep what
// they had, and once armed again SET shows the interrupted run's last time.
TEST_F(TimingScriptTest, RestartInTheMiddleOfARun) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nspeed_units=1\r\ncounter_mileage=1\r\n");
    WorldState& w = simWorld();
    auto moveBy = [&w](float dx, float dy) {
        w.position[0] += dx;
        w.position[1] += dy;
    };
    w.position[0] = 100.0f, w.position[1] = 200.0f, w.position[2] = 30.0f;
    w.speed = 0.0f;
    w.stopped = true;
    w.control76 = 200;

    using Texts = const std::vector<std::string>&;
    runScript({
        [](Texts) { toggleTimer(); }, // READY
        [&w](Texts t) {               // SET, then READY while standing
            EXPECT_TRUE(has(t, "~r~SET"));
            w.stopped = false;
            w.speed = 5.0f;
        },
        // Time passes in steps under a second: a longer gap between two passes counts
        // nothing towards a run.
        [&w, moveBy](Texts t) { // READY: timed from 0.3 m/s, 2 ms after the last pass
            EXPECT_TRUE(has(t, "~g~READY"));
            w.clock += 972;
            w.speed = 10.0f;
            moveBy(9.0f, 12.0f); // 15 m in 1 s at up to 10 m/s
        },
        [&w, moveBy](Texts t) {
            EXPECT_TRUE(has(t, "1.026s"));
            w.clock += 972;
            w.speed = 28.0f;
            moveBy(21.0f, 28.0f); // 35 m in 1 s at up to 28 m/s
        },
        [](Texts t) { // done at 100.8 km/h: 100 was met 12 ms before
            EXPECT_TRUE(has(t, "2.014s"));
            EXPECT_TRUE(has(t, "0.05 km"));
        },
        [&w](Texts t) { // TIME, recorded; READY twice for a second run
            EXPECT_TRUE(has(t, "~b~TIME"));
            toggleTimer();
            toggleTimer();
            w.speed = 0.0f;
            w.stopped = true;
        },
        [&w](Texts t) {
            EXPECT_TRUE(has(t, "~r~SET"));
            w.stopped = false;
            w.speed = 3.0f;
        },
        [&w, moveBy](Texts t) { // READY: the second run started 3 ms after the last pass
            EXPECT_TRUE(has(t, "~g~READY"));
            w.clock += 750;
            w.speed = 10.0f;
            moveBy(6.0f, 8.0f); // 10 m in 0.778 s at up to 10 m/s
        },
        [&w, moveBy](Texts t) {
            EXPECT_TRUE(has(t, "0.803s"));
            w.clock += 722;
            moveBy(6.0f, 8.0f); // 10 m in 0.75 s
        },
        [](Texts t) { // running: 1.553 s so far; the script starts again here
            EXPECT_TRUE(has(t, "1.553s"));
            EXPECT_TRUE(has(t, "0.07 km"));
        },
    });
    ASSERT_EQ(PerfTimer.phase, TimerPhase::Running);
    ASSERT_EQ(std::distance(pastTimes.begin(), pastTimes.end()), 1);

    runScript({
        [&w, moveBy](Texts t) {
            EXPECT_FALSE(hasTimerText(t)) << "the timer is off";
            EXPECT_EQ(PerfTimer.phase, TimerPhase::Running) << "the run keeps its phase";
            EXPECT_TRUE(PerfTimer.recordPending);
            EXPECT_TRUE(has(t, "0.07 km")) << "the mileage keeps its total";
            w.clock += 5000;
            moveBy(-30.0f, -40.0f);
            PerfTimer.startSpeed = 50.0f; // Start set in the menu, above the speed now
            toggleTimer();
            menuOpen = true;
        },
        [](Texts t) {
            EXPECT_TRUE(has(t, "~r~SET"));
            EXPECT_TRUE(has(t, "1.553s")) << "the interrupted run's last time";
            EXPECT_TRUE(has(t, "0.12 km"));
            EXPECT_TRUE(has(t, "#1~g~ Time: 2.014s (0-100 kmph) Test Car"))
                << "the board keeps its row";
        },
    });
    EXPECT_EQ(PerfTimer.phase, TimerPhase::Set);
}
