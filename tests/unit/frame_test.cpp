// One pass of the frame: visibility, fade, speed text, the aircraft branch, the skins.
#include "test_support.h"

#include "gauge/skin_table.h"
#include "host/natives.h"
#include "main/frame_update.h"
#include "main/hud_visibility.h"
#include "settings/settings.h"
#include "telemetry/vehicle_readout.h"
#include "timing/perf_timer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {
class FrameTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        simWorld().speed = 10.0f;
    }
    // Runs one pass the way the loop does, with the world's answers refreshed.
    void pass() {
        simBeginFrame(0);
        updateFrame();
    }
    bool called(uint64_t hash) {
        auto h = nativeHashes();
        return std::find(h.begin(), h.end(), hash) != h.end();
    }
};
} // namespace

TEST_F(FrameTest, VisibilityStepsAndTheirOpacity) {
    constexpr float unchanged = 0.5f;
    const struct {
        const char* step;
        std::function<void()> setup;
        float opacity; // after the pass: unchanged (0.5) or dropped to 0
    } cases[] = {
        {"1 hide speedo", [] { Settings.hideSpeedo = 1; }, 0.0f},
        {"2 ped missing", [] { simWorld().pedExists = false; }, unchanged},
        {"3 player inactive", [] { simWorld().playerActive = false; }, unchanged},
        {"4 vehicle missing", [] { simWorld().vehicleExists = false; }, unchanged},
        {"4 on foot: the game says handle 0 does not exist", [] { simWorld().vehicle = 0; },
         unchanged},
        // A handle below 1 that exists: the game never answers so, but the rule stands.
        {"5 vehicle below 1", [] { simWorld().vehicle = -5; }, 0.0f},
        {"6 ped not in vehicle", [] { simWorld().pedInVehicle = false; }, 0.0f},
        {"7 first person, hidden there",
         [] {
             simWorld().viewMode = 4;
             Settings.enable_first_view = 1;
         },
         0.0f},
        {"8 ped test", [] { simWorld().hideTestPed = 1; }, unchanged},
        {"9 player test", [] { simWorld().hideTestPlayer = 1; }, unchanged},
        {"10 screen test", [] { simWorld().hideTestScreen = 1; }, unchanged},
        {"11 second ped test", [] { simWorld().hideTestPedSecond = 1; }, unchanged},
        {"12 HUD component 3", [] { simWorld().hudComponent[3] = true; }, unchanged},
        {"13 waiting for the name",
         [] {
             Settings.wait_for_car_name = 1;
             simWorld().vehicleNameTest = 0;
         },
         0.0f},
        {"14 vehicle name showing",
         [] {
             Settings.wait_for_car_name = 1;
             simWorld().hudComponent[6] = true;
         },
         0.0f},
        {"15 kind disabled", [] { Settings.enable_car = 0; }, unchanged},
        // The game's own screens: back at once after the pause menu, faded in after the rest.
        {"16 the pause menu, the pass's answer", [] { HudState.pauseMenu = true; }, unchanged},
        {"17 the screen faded out", [] { simWorld().screenFadedOut = true; }, 0.0f},
        {"18 the screen fading out", [] { simWorld().screenFadingOut = true; }, 0.0f},
        {"19 a character switch", [] { simWorld().playerSwitch = true; }, 0.0f},
        {"20 a cutscene", [] { simWorld().cutscene = true; }, 0.0f},
    };
    for (const auto& c : cases) {
        simReset();
        resetSettingsForTest();
        HudState = HudStateRecord{1, 0x0101, 0x0203, 0.0f, "", 0.0f};
        c.setup();
        HudState.vehicle = simWorld().vehicle;
        hudOpacity = 0.5f;
        EXPECT_FALSE(isHudVisible()) << c.step;
        EXPECT_FLOAT_EQ(hudOpacity, c.opacity) << c.step;
    }
}

// The pause menu is asked once a pass, before the menu, whether or not the gauge shows; the
// other screens after the kind tests, in order, until the first that hides. A player on foot
// pays the pause menu alone.
TEST_F(FrameTest, TheGameScreensAreAskedLastInTheirOrder) {
    const uint64_t pause = Native::pauseMenuActive, fadedOut = Native::screenFadedOut,
                   fadingOut = Native::screenFadingOut,
                   playerSwitch = Native::playerSwitchInProgress, cutscene = Native::cutsceneActive;
    const struct {
        const char* what;
        std::function<void()> setup;
        std::vector<uint64_t> asked; // of the five, in order
        bool shown;
    } cases[] = {
        {"on foot", [] { simWorld().vehicle = 0; }, {pause}, false},
        {"a kind hidden", [] { Settings.enable_car = 0; }, {pause}, false},
        {"nothing up", [] {}, {pause, fadedOut, fadingOut, playerSwitch, cutscene}, true},
        {"the pause menu", [] { simWorld().pauseMenu = true; }, {pause}, false},
        {"faded out", [] { simWorld().screenFadedOut = true; }, {pause, fadedOut}, false},
        {"fading out and a cutscene",
         [] {
             simWorld().screenFadingOut = true;
             simWorld().cutscene = true;
         },
         {pause, fadedOut, fadingOut},
         false},
        {"a cutscene",
         [] { simWorld().cutscene = true; },
         {pause, fadedOut, fadingOut, playerSwitch, cutscene},
         false},
    };
    for (const auto& c : cases) {
        simReset();
        resetSettingsForTest();
        simWorld().speed = 10.0f;
        c.setup();
        pass();
        std::vector<uint64_t> asked;
        bool afterKinds = false, kindsDone = true;
        for (uint64_t hash : nativeHashes()) {
            if (hash == pause || hash == fadedOut || hash == fadingOut || hash == playerSwitch ||
                hash == cutscene) {
                asked.push_back(hash);
                if (hash != pause) kindsDone = kindsDone && afterKinds;
            }
            if (hash == Native::isSubmersible) afterKinds = true;
        }
        EXPECT_EQ(asked, c.asked) << c.what;
        ASSERT_GE(nativeHashes().size(), 5u);
        EXPECT_EQ(nativeHashes()[4], pause)
            << c.what << ": after the pass's reads, before the menu";
        EXPECT_TRUE(kindsDone) << c.what << ": after the kind tests";
        EXPECT_EQ(called(Native::modelTopSpeed), c.shown) << c.what;
    }
}

// The dead test takes (ped, 0); a slot left unpushed would hold an earlier call's argument.
TEST_F(FrameTest, TheDeadTestGetsItsSecondArgument) {
    pass();
    bool asked = false;
    for (const NativeCallRecord& n : frame().natives)
        if (n.hash == Native::hideTestPed) {
            asked = true;
            EXPECT_EQ(n.args, (std::vector<uint64_t>{0x0101, 0}));
        }
    EXPECT_TRUE(asked);
}

TEST_F(FrameTest, ShowsWhenNothingHides) {
    const struct {
        const char* why;
        std::function<void()> setup;
    } cases[] = {
        {"defaults", [] {}},
        {"first person allowed", [] { simWorld().viewMode = 4; }},
        {"other view hidden in first person",
         [] {
             simWorld().viewMode = 2;
             Settings.enable_first_view = 1;
         }},
        {"name shown and gone", [] { Settings.wait_for_car_name = 1; }},
        {"component 6 without waiting", [] { simWorld().hudComponent[6] = true; }},
        {"a kind no test claims", [] { simWorld().kinds = 0; }},
    };
    for (const auto& c : cases) {
        simReset();
        resetSettingsForTest();
        c.setup();
        HudState = HudStateRecord{1, 0x0101, 0x0203, 0.0f, "", 0.0f};
        hudOpacity = 0.3f;
        EXPECT_TRUE(isHudVisible()) << c.why;
        EXPECT_FLOAT_EQ(hudOpacity, 0.3f) << c.why;
    }
}

TEST_F(FrameTest, EachKindFlagHidesOnlyItsKind) {
    int SettingsRecord::*flags[] = {
        &SettingsRecord::enable_bicycle,    &SettingsRecord::enable_bike,
        &SettingsRecord::enable_boat,       &SettingsRecord::enable_car,
        &SettingsRecord::enable_heli,       &SettingsRecord::enable_plane,
        &SettingsRecord::enable_quadbike,   &SettingsRecord::enable_train,
        &SettingsRecord::enable_submersible};
    for (int flag = 0; flag < 9; ++flag)
        for (int kind = 0; kind < 9; ++kind) {
            resetSettingsForTest();
            Settings.*flags[flag] = 0;
            simWorld().kinds = 1u << kind;
            HudState = HudStateRecord{1, 0x0101, 0x0203, 0.0f, "", 0.0f};
            EXPECT_EQ(isHudVisible(), flag != kind) << "flag " << flag << " kind " << kind;
        }
    // A model that several tests claim must pass the flag of each.
    resetSettingsForTest();
    Settings.enable_submersible = 0;
    simWorld().kinds = KindCar | KindSubmersible;
    EXPECT_FALSE(isHudVisible());
}

TEST_F(FrameTest, FadeRisesToTheTargetAndDropsAtOnce) {
    const struct {
        float from, target, after;
    } cases[] = {{0.0f, 0.8f, 0.02f}, {0.79f, 0.8f, 0.8f}, {0.8f, 0.5f, 0.5f}, {-0.3f, 0.8f, 0.02f},
                 {0.8f, 0.8f, 0.8f},  {0.0f, 0.0f, 0.0f},  {1.0f, 1.5f, 1.02f}};
    for (const auto& c : cases) {
        Settings.transparency_percent = c.target;
        hudOpacity = c.from;
        pass();
        EXPECT_FLOAT_EQ(hudOpacity, c.after) << c.from << " -> " << c.target;
    }
    // From nothing to the default 0.8: forty single-precision steps of 0.02 land just under
    // 0.8, and the 41st pass settles on the target.
    Settings.transparency_percent = 0.8f;
    hudOpacity = 0.0f;
    int passes = 0;
    while (hudOpacity < 0.8f && passes < 100) pass(), ++passes;
    EXPECT_EQ(passes, 41);
    EXPECT_FLOAT_EQ(hudOpacity, 0.8f);
}

TEST_F(FrameTest, SpeedTextAndRedAboveTopSpeed) {
    const struct {
        int units;
        float speed, top;
        int red;
        const char* text;
    } cases[] = {
        {1, 27.9f, 50.0f, 1, "100"}, {0, 27.9f, 50.0f, 1, "62"},      {2, 27.9f, 50.0f, 1, "27"},
        {1, 52.0f, 50.0f, 1, "187"}, {1, 52.01f, 50.0f, 1, "~r~187"}, {1, 60.0f, 50.0f, 0, "216"},
        {1, 0.0f, 50.0f, 1, "0"},    {1, -3.0f, 50.0f, 1, "-10"},
    };
    for (const auto& c : cases) {
        writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nspeed_units=" + std::to_string(c.units) +
                                      "\r\nenable_max_red_speed=" + std::to_string(c.red) + "\r\n");
        loadSettings();
        simWorld().speed = c.speed;
        simWorld().topSpeed = c.top;
        pass();
        EXPECT_EQ(HudState.speedText, c.text) << c.speed << " m/s, units " << c.units;
    }
}

TEST_F(FrameTest, HiddenPassRefreshesStateButDoesNoGaugeWork) {
    simWorld().vehicle = 0;
    HudState.speedText = "42";
    pass();
    EXPECT_EQ(HudState.player, 1);
    EXPECT_EQ(HudState.ped, 0x0101);
    EXPECT_EQ(HudState.vehicle, 0);
    EXPECT_EQ(HudState.speedText, "42") << "the speed text is only built on visible passes";
    EXPECT_FALSE(called(Native::modelTopSpeed));
    EXPECT_EQ(frame().gameVersionCalls, 0);
    EXPECT_TRUE(frame().draws.empty());
}

TEST_F(FrameTest, AircraftSkipTheEngineReading) {
    for (unsigned kind :
         {unsigned{KindPlane}, unsigned{KindHelicopter}, KindPlane | KindHelicopter}) {
        simWorld().kinds = kind;
        HudState.rpm = 0.7f;
        pass();
        EXPECT_EQ(frame().gameVersionCalls, 0) << kind;
        EXPECT_FLOAT_EQ(HudState.rpm, 0.7f) << "not refreshed for aircraft";
        EXPECT_TRUE(called(Native::isPlane) && called(Native::isHelicopter));
    }
    simWorld().kinds = KindCar;
    pass();
    EXPECT_EQ(frame().gameVersionCalls, 1) << "one walk for the revolutions and the skin's gear";
}

// A shown pass asks the game each of its questions once, however many of its steps need the
// answer: the model and the kinds (visibility, speed text, aircraft branch), the ped, vehicle
// and speed (the pass and the timer), the engine (the timer's gear test, the needle, the gear
// text) and the standing-still test (the timer's READY, the gear text in gear 0).
TEST_F(FrameTest, AShownPassAsksEachQuestionOnce) {
    const uint64_t askedOnce[] = {
        // The pass's own reads, which the timer takes too.
        Native::playerId, Native::playerPed, Native::pedVehicle, Native::entitySpeed,
        // The model: the kind tests, the speed text, the aircraft branch.
        Native::entityModel, Native::modelTopSpeed, Native::isBicycle, Native::isMotorbike,
        Native::isBoat, Native::isCar, Native::isHelicopter, Native::isPlane, Native::isQuadBike,
        Native::isTrain, Native::isSubmersible,
        // The timer's tests, the needle and the gear text.
        Native::engineRunning, Native::controlValue, Native::vehicleStopped,
        Native::vehicleDriveGear, Native::vehicleRevRatio,
        // The rest of the gauge.
        Native::vehicleHealth, Native::vehicleHealthSecond, Native::vehicleLights,
        Native::screenAspect};
    struct Gauge {
        std::string gauge;
        int skin;
        unsigned kinds;
    };
    std::vector<Gauge> gauges;
    for (const SkinEntry& skin : skinTable)
        if (skin.id >= 1) gauges.push_back({skin.label, skin.id, KindCar});
    gauges.push_back({"airspeed, plane", 1, KindPlane});
    gauges.push_back({"airspeed, helicopter", 2, KindHelicopter});
    const struct {
        const char* run;
        float start, stop;
        TimerPhase phase;
        bool stopped;
    } runs[] = {
        {"accelerating, READY while standing", 0.0f, 100.0f, TimerPhase::Ready, true},
        {"decelerating, running, gear 0 rolling", 100.0f, 20.0f, TimerPhase::Running, false},
    };
    setVehicleReadout(ReadoutSource::Natives); // gear 0 read: the gear text asks if it stands
    WorldState& w = simWorld();
    w.readoutNatives = true;
    w.gear = 0;
    for (const auto& g : gauges)
        for (const auto& r : runs) {
            const std::string name = g.gauge + ", " + r.run;
            Settings.load_skin_id = g.skin;
            w.kinds = g.kinds;
            w.stopped = r.stopped;
            PerfTimer.enabled = 1;
            PerfTimer.startSpeed = r.start;
            PerfTimer.stopSpeed = r.stop;
            PerfTimer.phase = r.phase;
            PerfTimer.startTick = w.clock; // a run just begun, far from its 200 s
            pass();
            const std::vector<uint64_t> asked = nativeHashes();
            auto count = [&](uint64_t hash) {
                return std::count(asked.begin(), asked.end(), hash);
            };
            ASSERT_EQ(count(Native::modelTopSpeed), 1) << name << ": the gauge shows";
            for (uint64_t hash : askedOnce)
                EXPECT_LE(count(hash), 1) << name << ": 0x" << std::hex << std::uppercase << hash;
            EXPECT_EQ(count(Native::vehicleStopped), 1) << name << ": the timer or the gear asks";
            EXPECT_EQ(count(Native::engineRunning), g.kinds == KindCar || !r.stopped ? 1 : 0)
                << name << ": the needle and the gear text ask it, or the reverse test";
        }
}

// The skins players have chosen by their ids so far keep their ids, draws and labels: their
// settings files name them. A skin added takes the next id.
TEST_F(FrameTest, SkinDispatch) {
    const struct {
        int id;
        const GaugeLayout* layout;
        const char* label;
    } skins[] = {{1, &vantorLayout, "ZVK:Vantor"},
                 {2, &mirelLayout, "ZVK:Mirel"},
                 {3, &modernLayout, "Modern"},
                 {4, &customLayout, "Custom"}};
    for (const auto& s : skins) {
        ASSERT_NE(skinForId(s.id), nullptr) << s.id;
        EXPECT_EQ(&skinForId(s.id)->layout, s.layout) << s.id;
        EXPECT_STREQ(skinForId(s.id)->label, s.label) << s.id;
    }
    EXPECT_GE(skinCount, static_cast<int>(std::size(skins)));
    for (int id = 1; id <= skinCount; ++id) {
        ASSERT_NE(skinForId(id), nullptr) << id;
        EXPECT_EQ(skinForId(id)->id, id);
        EXPECT_NE(skinForId(id)->label, nullptr) << id;
    }
    EXPECT_EQ(&aircraftDial().layout, &airspeedLayout) << "planes and helicopters";
    for (int id : {0, unknownSkinId, -1, 100}) EXPECT_EQ(skinForId(id), nullptr) << id;
    // Without a skin the rest of the pass still runs.
    Settings.load_skin_id = unknownSkinId;
    simWorld().speed = 27.9f;
    pass();
    EXPECT_EQ(HudState.speedText, "100");
    EXPECT_EQ(frame().gameVersionCalls, 1);
}
