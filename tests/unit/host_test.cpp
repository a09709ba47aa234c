// Native calls and the drawing primitives, as the simulated host records them.
#include "test_support.h"

#include "host/draw.h"
#include "host/natives.h"
#include "main/frame_update.h"
#include "settings/settings.h"

#include <cstring>

using HostTest = WorldTest;

// Widens a float's own bits to 64 with the high half zero, the form in which the host records a
// float argument: 0.5f becomes 0x3F000000. A plain cast would convert the value instead and give
// 0.
static uint64_t floatSlot(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

TEST_F(HostTest, ArgumentsFillTheLowHalfOnly) {
    callNative(Native::textColour, -1, 255, 0, 7);
    callNative(Native::textScale, 0.5f, -2.0f);
    const auto& calls = frame().natives;
    ASSERT_EQ(calls.size(), 2u);
    // The int -1 arrives as 32 set bits with a zero high half; sign-extended to the slot's 64 bits
    // it would be 0xFFFFFFFFFFFFFFFF.
    EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{0x00000000FFFFFFFFull, 255, 0, 7}));
    EXPECT_EQ(calls[1].args, (std::vector<uint64_t>{floatSlot(0.5f), floatSlot(-2.0f)}));
    EXPECT_TRUE(frame().errors.empty());
}

TEST_F(HostTest, ResultsReadAsIntFloatAndVector) {
    simWorld().ped = 0x0101;
    // A negative handle shows that an int result keeps its sign.
    simWorld().vehicle = -7;
    simWorld().speed = 12.25f;
    simWorld().position[0] = 1.5f;
    simWorld().position[1] = -2.0f;
    simWorld().position[2] = 300.0f;
    EXPECT_EQ(callNative<int>(Native::pedVehicle, 0x0101), -7);
    simWorld().vehicle = 0x0203;
    EXPECT_FLOAT_EQ(callNative<float>(Native::entitySpeed, 0x0203), 12.25f);
    Vector3 p = callNative<Vector3>(Native::entityPosition, 0x0101, 0);
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, -2.0f);
    EXPECT_FLOAT_EQ(p.z, 300.0f);
}

TEST_F(HostTest, HudTextIsTheTenStepSequenceWithHudConstants) {
    // Full opacity makes the expected alpha 255 in the colour call below.
    hudOpacity = 1.0f;
    Settings.font = 4;
    drawHudText("~r~123", 0.85f, 0.9f, 0.6f, 10, 20, 30);

    const std::vector<uint64_t> order = {
        Native::textFont,      Native::textScale,      Native::textColour,  Native::textWrap,
        Native::textCentre,    Native::textDropShadow, Native::textOutline, Native::beginText,
        Native::addTextString, Native::endTextDraw};
    // The indexes below rest on this order: c[0] is the font, c[2] the colour and c[9] the draw
    // itself.
    EXPECT_EQ(nativeHashes(), order);
    const auto& c = frame().natives;
    EXPECT_EQ(c[0].args, (std::vector<uint64_t>{4}));
    // The one size passed in fills both scale arguments.
    EXPECT_EQ(c[1].args, (std::vector<uint64_t>{floatSlot(0.6f), floatSlot(0.6f)}));
    EXPECT_EQ(c[2].args, (std::vector<uint64_t>{10, 20, 30, 255}));
    EXPECT_EQ(c[3].args, (std::vector<uint64_t>{floatSlot(0.0f), floatSlot(1.0f)}));
    EXPECT_EQ(c[4].args, (std::vector<uint64_t>{1}));
    EXPECT_EQ(c[5].args, (std::vector<uint64_t>{20, 20, 20, 20, 20}));
    EXPECT_EQ(c[6].args, (std::vector<uint64_t>{1, 0, 0, 0, 205}));
    // The draw's third slot, 0 as scripts push it, rather than what an earlier call left.
    EXPECT_EQ(c[9].args, (std::vector<uint64_t>{floatSlot(0.85f), floatSlot(0.9f), 0}));

    ASSERT_EQ(frame().draws.size(), 1u);
    const TextDraw& t = frame().draws[0].text;
    EXPECT_EQ(t.command, "STRING");
    EXPECT_EQ(t.text, "~r~123");
    // The message is evaluated only when the expectation fails, so errors[0] is read only when
    // there is an error.
    EXPECT_TRUE(frame().errors.empty()) << frame().errors[0];
}

TEST_F(HostTest, HudTextAlphaIsOpacityTimes255Truncated) {
    // 0.5 and 0.999 tell truncation from rounding: 0.5 * 255 = 127.5 gives 127, and 254.745 gives
    // 254, where rounding would give 128 and 255.
    const struct {
        float opacity;
        int alpha;
    } cases[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {0.8f, 204}, {0.999f, 254}};
    for (const auto& c : cases) {
        // A new frame for each case, so the counts of one draw and ten natives below cover a
        // single call.
        simBeginFrame(0);
        hudOpacity = c.opacity;
        drawHudText("", 0.5f, 0.5f, 1.0f, 255, 255, 255);
        ASSERT_EQ(frame().draws.size(), 1u) << "an empty text still runs every step";
        EXPECT_EQ(frame().draws[0].text.a, c.alpha) << "opacity " << c.opacity;
        EXPECT_EQ(frame().natives.size(), 10u);
    }
}

TEST_F(HostTest, MenuPrimitivesPushTheirConstants) {
    setTextColour(1, 2, 3);
    setTextOutline();
    drawRect(0.075f, 0.2f, 0.15f, 0.03f, 0, 0, 0, 190);
    playMenuSound();
    const auto& c = frame().natives;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].args, (std::vector<uint64_t>{1, 2, 3, 255}));
    EXPECT_EQ(c[1].args, (std::vector<uint64_t>{1, 0, 0, 0, 205}));
    EXPECT_EQ(c[2].hash, Native::drawRectangle);
    ASSERT_EQ(c[2].args.size(), 9u) << "the ninth argument, 0, pushed too";
    EXPECT_EQ(c[2].args[7], 190u);
    EXPECT_EQ(c[2].args[8], 0u);
    EXPECT_EQ(c[3].hash, Native::playFrontendSound);
    // The sound id -1, again in the low half only; the recorded sound reads it back as -1 below.
    EXPECT_EQ(c[3].args[0], 0x00000000FFFFFFFFull);
    EXPECT_EQ(c[3].args[3], 0u);
    // The menu's and the board's drop shadow, against the gauge texts' own.
    EXPECT_EQ(std::vector<int>(menuShadow, menuShadow + 5), (std::vector<int>{50, 0, 0, 0, 0}));

    // Four natives leave two draws: the colour and outline calls only set text state, while the
    // rectangle and the sound are each recorded.
    ASSERT_EQ(frame().draws.size(), 2u);
    const RectDraw& r = frame().draws[0].rect;
    EXPECT_FLOAT_EQ(r.x, 0.075f);
    EXPECT_FLOAT_EQ(r.width, 0.15f);
    const SoundPlay& s = frame().draws[1].sound;
    EXPECT_EQ(s.id, -1);
    EXPECT_EQ(s.name, "NAV_UP_DOWN");
    EXPECT_EQ(s.soundSet, "HUD_FRONTEND_DEFAULT_SOUNDSET");
}

// The world itself must notice the faults it exists to catch.
TEST_F(HostTest, WorldFlagsMisuse) {
    // Pushed by hand because callNative fills only the low half of a slot; this value has bit 32
    // alone set.
    nativeInit(Native::textFont);
    nativePush64(0x100000000ull);
    nativeCall();
    // No text was begun in this frame, so ending one is out of order.
    callNative(Native::endTextDraw, 0.1f, 0.1f, 0);
    callNative(Native::drawRectangle, 0.1f, 0.1f, 0.1f, 0.1f, 0, 0, 0, 255); // one short
    callNative(0x1234ull);
    // Four faulty calls but three errors: the unknown hash is listed in unknownNatives instead.
    // The assert also guards the indexing below.
    ASSERT_EQ(frame().errors.size(), 3u);
    EXPECT_NE(frame().errors[0].find("high half"), std::string::npos);
    EXPECT_NE(frame().errors[1].find("in order"), std::string::npos);
    EXPECT_NE(frame().errors[2].find("called with 8 arguments, it takes 9"), std::string::npos)
        << frame().errors[2];
    EXPECT_EQ(frame().unknownNatives, (std::vector<uint64_t>{0x1234}));
}

// A speed curve answers the speed native and the standing-still test on the game's time,
// which stands still while the pause menu is up: the instants a run crosses its thresholds
// are known from the curve.
TEST_F(HostTest, WorldSpeedFollowsItsCurveOnTheGamesTime) {
    WorldState& w = simWorld();
    w.speed = 9.0f; // not read while the curve has points
    // False here, so the stopped answers of 1 below can come only from the curve.
    w.stopped = false;
    w.speedCurve[0] = {1000, 0.0f};
    w.speedCurve[1] = {3000, 10.0f}; // 5 m/s2
    w.speedCurve[2] = {4000, 10.0f}; // a plateau
    w.speedCurvePoints = 3;
    // Game time after each step is 0, 1000, 1500, 1500, 1500, 2000, 4000 and 64000 ms. At 1500 the
    // speed is 10 * (1500 - 1000) / 2000 = 2.5; past the last point it stays at 10.
    const struct {
        uint32_t advance; // ms on the clock before the question
        bool pauseMenu;   // up during that stretch
        float speed;
        int stopped;
    } steps[] = {
        {0, false, 0.0f, 1},     {1000, false, 0.0f, 1},   {500, false, 2.5f, 0},
        {500, true, 2.5f, 0},    {30000, true, 2.5f, 0},   {500, false, 5.0f, 0},
        {2000, false, 10.0f, 0}, {60000, false, 10.0f, 0},
    };
    for (const auto& s : steps) {
        // Set before the clock moves, since the whole stretch counts as paused or not by this
        // flag, and taken down again before the questions.
        w.pauseMenu = s.pauseMenu;
        simAdvanceClock(s.advance);
        w.pauseMenu = false;
        EXPECT_FLOAT_EQ(callNative<float>(Native::entitySpeed, w.vehicle), s.speed) << w.clock;
        EXPECT_EQ(callNative<int>(Native::vehicleStopped, w.vehicle), s.stopped) << w.clock;
    }
    // The two paused stretches, 500 + 30000 ms.
    EXPECT_EQ(w.pausedMs, 30500u);
    EXPECT_DOUBLE_EQ(simGameTime(), 34500.0 - 30500.0 + 60000.0);
    // With no points the plain speed field answers again, although the curve's entries are still
    // filled in.
    w.speedCurvePoints = 0;
    EXPECT_FLOAT_EQ(callNative<float>(Native::entitySpeed, w.vehicle), 9.0f) << "no curve";
}
