#include "main/frame_update.h"

#include "gauge/gauge_place.h"
#include "gauge/skin_table.h"
#include "host/draw_list.h"
#include "host/natives.h"
#include "host/sprites.h"
#include "host/text_format.h"
#include "main/hud_visibility.h"
#include "main/settings_reload.h"
#include "main/start_log.h"
#include "menu/menu.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "telemetry/vehicle_readout.h"
#include "timing/mileage.h"
#include "timing/past_times.h"
#include "timing/perf_timer.h"

#include <climits>
#include <cmath>

// Rises by 0.02 a visible pass to the target, and drops at once to a lowered one.
static void fadeIn() {
    float target = Settings.transparency_percent;
    if (hudOpacity == target) return;
    if (hudOpacity < 0.0f) hudOpacity = 0.0f;
    if (hudOpacity < target) hudOpacity += 0.02f;
    if (hudOpacity > target) hudOpacity = target;
}

// Truncation toward zero; a reading out of int's range is held at its end rather than
// left undefined.
static int truncateToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

static void buildSpeedText() {
    std::string number = formatInt(truncateToInt(Settings.speedFactor * HudState.speed));
    float topSpeed = callNative<float>(Native::modelTopSpeed, HudState.model);
    bool tooFast = Settings.enable_max_red_speed && HudState.speed > topSpeed + 2.0f;
    HudState.speedText = tooFast ? "~r~" + number : number;
}

// A distance run goes by no Start and Stop, so equal speeds do not stop it. The run type is
// the armed one, not timer_run: a hand edit of the file applies from the next arming.
static void runTimers() {
    if (!PerfTimer.enabled) return;
    if (PerfTimer.run != TimerRunSpeed)
        runDistanceTimer();
    else if (PerfTimer.stopSpeed > PerfTimer.startSpeed)
        runAccelerationTimer();
    else if (PerfTimer.stopSpeed < PerfTimer.startSpeed)
        runDecelerationTimer();
}

// Aircraft get the airspeed dial whatever the skin, and no engine reading; the plane and
// helicopter tests were asked by the kind rules. Returns where the drawn gauge keeps its
// mileage text; with no gauge, the old fixed place.
static TextPlace drawGauge() {
    if (HudState.isPlane || HudState.isHelicopter) {
        const SkinEntry& dial = aircraftDial();
        return drawLayout(dial.layout, texturesOf(dial));
    }
    float rpm = readVehicleRpm().value;                     // 0 when it could not be read
    HudState.rpm = rpm >= 0.2f && rpm <= 1.0f ? rpm : 0.0f; // NaN fails both tests
    const SkinEntry* skin = skinForId(Settings.load_skin_id);
    return skin ? drawSkin(*skin) : fixedMileagePlace();
}

namespace {
// The main room's state: when the full passes came.
struct FrameSchedule {
    uint32_t lastFullPass = 0;
    uint32_t sinceLastFullPass = 0; // 0 on the first full pass of a start
    bool fullPassMade = false;      // since the start
};
constinit FrameSchedule schedule;
} // namespace

// The game stands still while its pause menu is open, so that time counts nothing towards a
// run: a pass that sees the pause menu, and a gap of more than a second since the last full
// pass, which is what a host that leaves the script asleep behind the pause menu shows. Any
// other hidden time counts, the car moving meanwhile.
static void holdRunClockWhileStill() {
    constexpr uint32_t longestGapMs = 1000;
    if (HudState.pauseMenu || schedule.sinceLastFullPass > longestGapMs)
        holdRunClock(schedule.sinceLastFullPass);
}

// The steps of one pass; it ends early where the gauge may not show.
static void runPass() {
    HudStateRecord& h = HudState;
    forgetPassAnswers();
    h.player = callNative<int>(Native::playerId);
    h.ped = callNative<int>(Native::playerPed);
    h.vehicle = callNative<int>(Native::pedVehicle, h.ped);
    h.speed = callNative<float>(Native::entitySpeed, h.vehicle);
    h.pauseMenu = callNative<int>(Native::pauseMenuActive) != 0;
    holdRunClockWhileStill();

    // The menu works on foot and while the gauge hides.
    runMenu();
    // After the menu, whose PosX and PosY move the gauge on this very pass.
    updateGaugePlace(tickCount());
    if (!isHudVisible()) return;

    fadeIn();
    buildSpeedText(); // the model is the kind tests' own
    runTimers();
    if (showPastTimes && menuOpen) drawPastTimesBoard();
    if (Settings.counter_mileage) runMileageCounter();

    // The mileage text lies in the frame of the gauge drawn below, so it comes after it.
    const TextPlace mileage = drawGauge();
    if (Settings.counter_mileage) drawMileageText(mileage);
}

void updateFrame() {
    clearDrawList();     // a hidden gauge or a shut menu replays nothing
    startVehicleFrame(); // the vehicle is read afresh, once, in each pass
    watchSettingsFile(); // a hand edit applies from this pass on
    runPass();
    finishSprites(); // whatever step ended the pass: a gauge that hid is gone at once
    finishVehicleFrame(HudState.engineRunning);
    logNotes();
}

void replayFrame() {
    replayDrawList();
    // Behind the pause menu the game needs every control; the full pass disabled none.
    if (HudState.pauseMenu) return;
    disableMenuControls();
    disablePadControls(true);
}

bool fullPassDue() {
    const uint32_t now = tickCount();
    // Unsigned, so the clock's wrap is harmless; loadSettings holds update_hertz to 0..28.
    const uint32_t period = static_cast<uint32_t>(28 - Settings.update_hertz);
    if (schedule.fullPassMade && now - schedule.lastFullPass < period) return false;
    schedule.sinceLastFullPass = schedule.fullPassMade ? now - schedule.lastFullPass : 0;
    schedule.fullPassMade = true;
    schedule.lastFullPass = now;
    return true;
}

void restartFrameSchedule() { schedule = FrameSchedule{}; }
