// The mileage counter: its text by unit, the sum of the ped's moves, the no-sample rule.
#include "timing_support.h"

#include "main/frame_update.h"
#include "settings/settings.h"

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
class MileageTest : public TimingTest {
  protected:
    void moveTo(float x, float y, float z) {
        simWorld().position[0] = x;
        simWorld().position[1] = y;
        simWorld().position[2] = z;
    }
    // The step, `ms` after the previous one at the speed of now, and its text where no
    // gauge keeps it.
    void counterPass(uint32_t ms = 28) {
        simWorld().clock += ms;
        simBeginFrame(0);
        runMileageCounter();
        drawMileageText(fixedMileagePlace());
    }
    // The speed as updateFrame reads it, for the steps run without it.
    static void driveAt(float metresPerSecond) {
        simWorld().speed = metresPerSecond;
        HudState.speed = metresPerSecond;
    }
    int distanceCalls() {
        int n = 0;
        for (uint64_t h : nativeHashes()) n += h == Native::distanceBetween;
        return n;
    }
};
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST_F(MileageTest, TextShowsFourCharactersAndTheUnit) {
    const struct {
        int units;
        float metres;
        const char* text;
    } cases[] = {
        {1, 0.0f, "0.00 km"},        {1, 1500.0f, "1.50 km"},      {1, 12500.0f, "12.5 km"},
        {1, 123000.0f, "123. km"},   {1, 1234000.0f, "1234 km"},   {1, 12345000.0f, "1234 km"},
        {0, 0.0f, "0.00 miles"},     {0, 1609.344f, "1.00 miles"}, {2, 1609.344f, "1.00 miles"},
        {7, 16100.0f, "10.0 miles"},
    };
    hudOpacity = 0.8f;
    for (const auto& c : cases) {
        Settings.speed_units = c.units;
        MileageCounter.totalMetres = c.metres;
        MileageCounter.lastPosition = {0.0f, 0.0f, 0.0f};
        counterPass();
        ASSERT_EQ(texts(), std::vector<std::string>{c.text}) << c.metres;
        const TextDraw& t = simFrame().draws[0].text;
        EXPECT_FLOAT_EQ(t.x, 0.85f);
        EXPECT_FLOAT_EQ(t.y, 0.93f);
        EXPECT_FLOAT_EQ(t.scaleY, 0.5f);
        EXPECT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}), (std::vector<int>{255, 255, 255, 204}));
    }
}

TEST_F(MileageTest, SumsTheMovesFromTheFirstSample) {
    Settings.speed_units = 1;
    driveAt(10.0f);
    moveTo(100.0f, 200.0f, 30.0f);
    counterPass(); // first pass: no previous sample, nothing added
    EXPECT_EQ(distanceCalls(), 0);
    EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 0.0f);
    const struct {
        float x, y, z;
        uint32_t ms; // at 10 m/s a step may be 15 m a second + 5 m
        float total;
        const char* text;
    } moves[] = {
        {400.0f, 600.0f, 30.0f, 34000, 500.0f, "0.50 km"},
        {400.0f, 600.0f, 30.0f, 28, 500.0f, "0.50 km"},     // standing still
        {400.0f, 600.0f, 1230.0f, 28, 500.0f, "0.50 km"},   // a climb: the distance is flat
        {100.0f, 200.0f, 30.0f, 34000, 1000.0f, "1.00 km"}, // back: the way counts, not the place
        {100.0f, 215.0f, 30.0f, 1000, 1015.0f, "1.01 km"},  // just within a second's reach
    };
    for (const auto& m : moves) {
        moveTo(m.x, m.y, m.z);
        counterPass(m.ms);
        EXPECT_FLOAT_EQ(MileageCounter.totalMetres, m.total);
        EXPECT_EQ(texts(), std::vector<std::string>{m.text});
        EXPECT_FLOAT_EQ(MileageCounter.lastPosition.z, m.z) << "the new sample";
    }
}

// The jump rule at its edges: 1.5 x the faster speed x the time (at least 50 ms) + 5 m.
TEST_F(MileageTest, JumpRuleAddsOnlyWhatCouldBeDriven) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float metres, speedNow, speedLast;
        uint32_t nowTick, lastTick;
        bool driven;
    } cases[] = {
        {"at the reach", 20.0f, 10.0f, 0.0f, 2000, 1000, true},
        {"beyond it", 20.01f, 10.0f, 0.0f, 2000, 1000, false},
        {"the faster speed is the last one", 20.0f, 0.0f, 10.0f, 2000, 1000, true},
        {"the faster speed is now", 35.0f, 20.0f, 10.0f, 2000, 1000, true},
        {"standing: 5 m", 5.0f, 0.0f, 0.0f, 601000, 1000, true},
        {"standing: a 2 km jump after ten minutes", 2000.0f, 0.0f, 0.0f, 601000, 1000, false},
        {"a pass shorter than 50 ms counts as 50", 6.5f, 20.0f, 20.0f, 1010, 1000, true},
        {"and no more", 6.51f, 20.0f, 20.0f, 1010, 1000, false},
        {"the same tick", 6.5f, 20.0f, 20.0f, 1000, 1000, true},
        {"a clock that went backwards counts 50 ms", 6.5f, 20.0f, 20.0f, 1000, 5000, true},
        {"not more", 7.0f, 20.0f, 20.0f, 1000, 5000, false},
        {"a clock that wrapped counts forward", 20.0f, 10.0f, 10.0f, 500, 0xFFFFFFFFu - 499, true},
        {"a NaN speed is 0", 6.0f, NAN, NAN, 2000, 1000, false},
        {"a NaN speed beside a real one", 20.0f, NAN, 10.0f, 2000, 1000, true},
        {"an infinite speed is 0", 6.0f, inf, -inf, 2000, 1000, false},
        {"a negative speed is 0", 6.0f, -100.0f, 0.0f, 2000, 1000, false},
        {"a NaN distance", NAN, 10.0f, 10.0f, 2000, 1000, false},
        {"an infinite distance", inf, 10.0f, 10.0f, 2000, 1000, false},
        {"an hour at 50 m/s", 270005.0f, 50.0f, 50.0f, 3601000, 1000, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepWasDriven(c.metres, c.speedNow, c.speedLast, c.nowTick, c.lastTick), c.driven)
            << c.what;
}

// A step the rule refuses adds nothing, yet its end is the next sample: driving on from
// there counts again.
TEST_F(MileageTest, TeleportAddsNothingAndDrivingOnCounts) {
    Settings.speed_units = 1;
    driveAt(30.0f);
    moveTo(100.0f, 100.0f, 10.0f);
    counterPass();
    moveTo(100.0f, 2100.0f, 10.0f); // 2 km in one pass
    counterPass();
    EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 0.0f);
    EXPECT_FLOAT_EQ(MileageCounter.lastPosition.y, 2100.0f);
    moveTo(100.0f, 2101.0f, 10.0f);
    counterPass();
    EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 1.0f);
    EXPECT_EQ(MileageCounter.lastTick, simWorld().clock);
    EXPECT_FLOAT_EQ(MileageCounter.lastSpeed, 30.0f);
}

// A previous sample with a coordinate of 0 or not a number adds nothing, and the pass still
// takes a new sample.
TEST_F(MileageTest, ZeroOrNanCoordinateIsNoPreviousSample) {
    const Vector3 lasts[] = {
        {0.0f, 5.0f, 5.0f},       {5.0f, 0.0f, 5.0f},       {5.0f, 5.0f, 0.0f},
        {-0.0f, 5.0f, 5.0f},      {notANumber, 5.0f, 5.0f}, {5.0f, notANumber, 5.0f},
        {5.0f, 5.0f, notANumber},
    };
    for (const Vector3& last : lasts) {
        MileageCounter.totalMetres = 10.0f;
        MileageCounter.lastPosition = last;
        moveTo(500.0f, 500.0f, 500.0f);
        counterPass();
        EXPECT_EQ(distanceCalls(), 0);
        EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 10.0f);
        EXPECT_FLOAT_EQ(MileageCounter.lastPosition.x, 500.0f);
    }
    // Negative coordinates are ordinary ones.
    driveAt(10.0f);
    MileageCounter.lastPosition = {-3.0f, -4.0f, 5.0f};
    MileageCounter.lastTick = simWorld().clock;
    moveTo(-3.0f, -16.0f, 5.0f);
    counterPass(1000);
    EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 22.0f);
}

// A position the game gives as not a number must not poison the total for good.
TEST_F(MileageTest, NanPositionAddsNothing) {
    Settings.speed_units = 1;
    driveAt(10.0f);
    MileageCounter.totalMetres = 1500.0f;
    MileageCounter.lastPosition = {1.0f, 2.0f, 3.0f};
    MileageCounter.lastTick = simWorld().clock;
    moveTo(notANumber, 2.0f, 3.0f);
    counterPass();
    EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 1500.0f);
    EXPECT_EQ(texts(), std::vector<std::string>{"1.50 km"});
    moveTo(4.0f, 6.0f, 3.0f);
    counterPass(); // the NaN sample is no sample
    moveTo(4.0f, 18.0f, 3.0f);
    counterPass(1000);
    EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 1512.0f);
}

// Only visible passes count. The first visible pass after hidden ones adds the hidden way
// when the car could have driven it at the speeds of the two samples, and nothing when not.
TEST_F(MileageTest, FrameCountsHiddenDrivingButNotAJump) {
    Settings.counter_mileage = 1;
    Settings.speed_units = 1;
    const struct {
        const char* what;
        float speedBefore, speedAfter;
        uint32_t hiddenMs; // over four hidden passes
        float total;
        const char* text;
    } cases[] = {
        {"driven hidden at 30 m/s", 30.0f, 30.0f, 4 * 25000, 3000.0f, "3.00 km"},
        {"driven, and slower when shown again", 30.0f, 20.0f, 4 * 25000, 3000.0f, "3.00 km"},
        {"a jump in a few passes", 30.0f, 30.0f, 4 * 28, 0.0f, "0.00 km"},
        {"between two standing samples", 0.0f, 0.0f, 4 * 25000, 0.0f, "0.00 km"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MileageCounter = MileageCounterState{};
        simWorld().pedInVehicle = true;
        simWorld().speed = c.speedBefore;
        simWorld().stopped = c.speedBefore == 0.0f;
        moveTo(100.0f, 100.0f, 10.0f);
        simBeginFrame(0);
        updateFrame();
        EXPECT_NE(findText("0.00 km"), nullptr);

        simWorld().pedInVehicle = false;
        for (float x : {1000.0f, 2000.0f, 2500.0f, 3100.0f}) {
            moveTo(x, 100.0f, 10.0f);
            simWorld().clock += c.hiddenMs / 4;
            simBeginFrame(0);
            updateFrame();
            EXPECT_EQ(findText("0.00 km"), nullptr) << "hidden: not drawn";
            EXPECT_FLOAT_EQ(MileageCounter.lastPosition.x, 100.0f) << "hidden: no sample";
        }
        simWorld().pedInVehicle = true;
        simWorld().speed = c.speedAfter;
        simWorld().stopped = c.speedAfter == 0.0f;
        simBeginFrame(0);
        updateFrame();
        EXPECT_FLOAT_EQ(MileageCounter.totalMetres, c.total);
        EXPECT_NE(findText(c.text), nullptr);
        EXPECT_FLOAT_EQ(MileageCounter.lastPosition.x, 3100.0f) << "the next sample";
    }

    Settings.counter_mileage = 0;
    simBeginFrame(0);
    updateFrame();
    EXPECT_EQ(findText("0.00 km"), nullptr) << "off: not run";
}

// The text lies in the frame of the gauge drawn this frame, after all of the gauge's draws,
// wherever the player moves or scales it; an aircraft keeps it in the aircraft dial's frame
// whatever the skin; with no gauge drawn it stays at the old fixed place.
TEST_F(MileageTest, TextFollowsTheGaugeDrawnThisFrame) {
    struct Case {
        std::string what;
        int skin;
        unsigned kinds;
        float offset; // below posy, times scale; NAN: the fixed place
    };
    // Each skin by its layout, so a skin added that draws as another puts the text where it does.
    const std::pair<const GaugeLayout*, float> offsets[] = {{&vantorLayout, 0.08f},
                                                            {&mirelLayout, 0.11f},
                                                            {&modernLayout, 0.1f},
                                                            {&customLayout, 0.08f}};
    std::vector<Case> cases = {
        {"a plane under Mirel", 2, KindPlane, 0.08f},
        {"a helicopter, no skin", 0, KindHelicopter, 0.08f},
        {"no skin", 0, KindCar, NAN},
        {"a skin past the table's", unknownSkinId, KindCar, NAN},
    };
    for (const SkinEntry& skin : skinTable)
        for (const auto& [layout, offset] : offsets)
            if (skin.id >= 1 && &skin.layout == layout)
                cases.push_back({skin.label, skin.id, KindCar, offset});
    ASSERT_EQ(cases.size(), 4u + skinCount) << "a skin of a layout of its own: its offset here";
    Settings.counter_mileage = 1;
    Settings.speed_units = 1;
    MileageCounter.totalMetres = 12400.0f;
    for (const auto& c : cases)
        for (auto [x, y, scale] :
             {std::tuple{0.85f, 0.85f, 1.0f}, {0.15f, 0.8f, 0.6f}, {0.5f, 0.6f, 2.0f}}) {
            std::string what = std::string(c.what) + " at " + std::to_string(x) + ", " +
                               std::to_string(y) + " scale " + std::to_string(scale);
            Settings.load_skin_id = c.skin;
            simWorld().kinds = c.kinds;
            Settings.posx = x, Settings.posy = y, Settings.scale = scale;
            simBeginFrame(0);
            updateFrame();
            // The last text: a pass that follows another gauge's takes its sprites off after.
            const std::vector<Draw>& draws = simFrame().draws;
            auto last = std::find_if(draws.rbegin(), draws.rend(),
                                     [](const Draw& d) { return d.kind != DrawKind::Texture; });
            ASSERT_NE(last, draws.rend()) << what;
            ASSERT_EQ(last->kind, DrawKind::Text) << what;
            const TextDraw& t = last->text;
            EXPECT_EQ(t.text, "12.4 km") << what;
            if (std::isnan(c.offset)) {
                EXPECT_EQ(t.x, 0.85f) << what;
                EXPECT_EQ(t.y, 0.93f) << what;
                EXPECT_EQ(t.scaleY, 0.5f) << what;
            } else {
                EXPECT_EQ(t.x, x) << what;
                EXPECT_EQ(t.y, y + c.offset * scale) << what;
                EXPECT_EQ(t.scaleY, 0.5f * scale) << what;
            }
        }
    // At the default place the gauges without a place of their own keep the old one.
    Settings.posx = 0.85f, Settings.posy = 0.85f, Settings.scale = 1.0f;
    Settings.load_skin_id = 1;
    simWorld().kinds = KindCar;
    simBeginFrame(0);
    updateFrame();
    EXPECT_FLOAT_EQ(simFrame().draws.back().text.y, 0.93f);
}

// Switching the counter on or off starts again from where the ped stands, at the clock and
// speed of now.
TEST_F(MileageTest, ResetStartsFromThePedsPosition) {
    MileageCounter.totalMetres = 4321.0f;
    MileageCounter.lastPosition = {1.0f, 1.0f, 1.0f};
    MileageCounter.lastTick = 5;
    MileageCounter.lastSpeed = 99.0f;
    moveTo(7.0f, 8.0f, 9.0f);
    driveAt(20.0f);
    resetMileageCounter();
    EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 0.0f);
    EXPECT_FLOAT_EQ(MileageCounter.lastPosition.x, 7.0f);
    EXPECT_FLOAT_EQ(MileageCounter.lastPosition.y, 8.0f);
    EXPECT_FLOAT_EQ(MileageCounter.lastPosition.z, 9.0f);
    EXPECT_EQ(MileageCounter.lastTick, simWorld().clock);
    EXPECT_FLOAT_EQ(MileageCounter.lastSpeed, 20.0f);
    // The speed of the reset alone lets the first step reach 1.5 x 20 m/s x 1 s + 5 m.
    driveAt(0.0f);
    moveTo(7.0f, 43.0f, 9.0f);
    counterPass(1000);
    EXPECT_FLOAT_EQ(MileageCounter.totalMetres, 35.0f);
}
