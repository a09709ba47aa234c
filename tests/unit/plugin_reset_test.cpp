// What a script start resets and what it keeps, and the load's reset, which takes back
// everything.
#include "test_support.h"

#include "gauge/gauge_state.h"
#include "gauge/readouts.h"
#include "host/sprites.h"
#include "log/log_notes.h"
#include "main/frame_update.h"
#include "main/plugin_reset.h"
#include "menu/menu.h"
#include "menu/menu_pad.h"
#include "settings/settings.h"
#include "state/hud_state.h"
#include "timing/mileage.h"
#include "timing/past_times.h"
#include "timing/perf_timer.h"

namespace {
// A session some way in: a run under way with a board and a mileage, the gauge faded in on
// a moving car, the menu open, and every start-owned value away from its start.
void playSomeWhile() {
    // Each value set from here on differs from what the resets are expected to leave: enabled 1
    // against 0, stopSpeed 55 against 100 or 27.7778. A field left untouched by a reset therefore
    // shows up in the tests.
    PerfTimer.enabled = 1;
    PerfTimer.phase = TimerPhase::Running;
    PerfTimer.startTick = 1234;
    PerfTimer.stopSpeed = 55.0f;
    showPastTimes = 1;
    // The 7.5 seconds given here are what the script start test reads back from the front of the
    // board.
    recordRun(7.5f, 0.0f, 100.0f);
    MileageCounter.totalMetres = 4200.0f;
    HudState.vehicle = 7;
    HudState.speed = 30.0f;
    hudOpacity = 0.8f;
    needleValue = 40.0f;
    needleRotation = 0.9f;
    menuOpen = true;
    currentMenu = &rootMenu;
    Settings.hideSpeedo = 1;
    Settings.scale = 2.0f; // not what the file says
    healthLevel = 1;
    gaugeState.asked = true;
    // A sprite is drawn and the pass finished before the reset, so the zero from spritesKept()
    // afterwards means something was dropped.
    drawSprite(101, 0, levelFace, 100, 0.2f, 0.2f, 0.5f, 0.5f, 0.8f, 0.8f, 0.0f, 1.0f, 1.0f);
    finishSprites();
    // The answer is thrown away: the call is made so that the true expected after a script start
    // is not just the answer to a first call.
    fullPassDue();
    addNote(NoteFrom::Memory, "a line of the last session");
}
} // namespace

TEST_F(WorldTest, AScriptStartResetsItsOwnAndKeepsTheRunTheBoardTheMileageAndTheGauge) {
    // The file has to be there before the reset, which reads it. Its scale of 1500 thousandths
    // comes out as 1.5, apart from both the 2.0 set by playSomeWhile() and the default of 1.0.
    writeFile("ZVKgauge.ini", "[ZVKgauge]\nscale=1500\nspeed_units=1\n");
    playSomeWhile();
    resetForScriptStart();

    // Kept
    EXPECT_EQ(PerfTimer.phase, TimerPhase::Running) << "the run";
    EXPECT_EQ(PerfTimer.startTick, 1234u);
    // An assertion that ends the test here, since front() on an empty board would be undefined
    // behaviour.
    ASSERT_FALSE(pastTimes.empty()) << "the board";
    EXPECT_EQ(pastTimes.front().seconds, 7.5f);
    EXPECT_EQ(MileageCounter.totalMetres, 4200.0f) << "the mileage's total";
    EXPECT_EQ(HudState.vehicle, 7);
    EXPECT_EQ(HudState.speed, 30.0f);
    EXPECT_EQ(hudOpacity, 0.8f);
    EXPECT_EQ(needleValue, 40.0f) << "the needle";
    EXPECT_EQ(needleRotation, 0.9f);
    EXPECT_TRUE(menuOpen);
    EXPECT_EQ(currentMenu, &rootMenu);

    // Reset
    EXPECT_EQ(Settings.hideSpeedo, 0);
    EXPECT_FLOAT_EQ(Settings.scale, 1.5f) << "the settings as the file has them";
    EXPECT_EQ(PerfTimer.enabled, 0) << "READY off";
    // The file's speed_units=1 gives 100 here; the load's reset below, with no file written, gives
    // 27.7778.
    EXPECT_EQ(PerfTimer.stopSpeed, 100.0f) << "Stop at the default of the unit read";
    EXPECT_EQ(showPastTimes, 0);
    EXPECT_EQ(healthLevel, 4);
    EXPECT_FALSE(gaugeState.asked) << "the safe zone is asked afresh";
    EXPECT_EQ(spritesKept(), 0) << "no sprite of the last session";
    EXPECT_TRUE(fullPassDue()) << "the first pass is full";
    char line[noteSize];
    EXPECT_FALSE(takeNote(line)) << "the log's queue empty";
    EXPECT_FALSE(padInUse());
}

// The values a script start keeps are checked again here for the opposite result: phase back to
// Set, board empty, mileage and needle at zero, menu closed. No settings file is written, so every
// setting checked is the default of its key.
TEST_F(WorldTest, TheLoadResetTakesBackEverything) {
    playSomeWhile();
    resetForLoad();

    EXPECT_EQ(PerfTimer.enabled, 0);
    EXPECT_EQ(PerfTimer.phase, TimerPhase::Set);
    EXPECT_EQ(PerfTimer.stopSpeed, 27.7778f);
    EXPECT_TRUE(pastTimes.empty());
    EXPECT_EQ(latestIndex, 0);
    EXPECT_EQ(showPastTimes, 0);
    EXPECT_EQ(MileageCounter.totalMetres, 0.0f);
    EXPECT_EQ(HudState.vehicle, 0);
    EXPECT_EQ(HudState.speed, 0.0f);
    EXPECT_EQ(hudOpacity, 0.0f);
    EXPECT_EQ(needleValue, 0.0f);
    EXPECT_EQ(needleRotation, 0.0f);
    EXPECT_FALSE(menuOpen);
    EXPECT_EQ(currentMenu, nullptr);
    EXPECT_EQ(Settings.hideSpeedo, 0);
    EXPECT_FLOAT_EQ(Settings.scale, 1.0f) << "no file: the key's default";
    EXPECT_EQ(healthLevel, 4);
    EXPECT_EQ(spritesKept(), 0);
    char line[noteSize];
    EXPECT_FALSE(takeNote(line));
}
