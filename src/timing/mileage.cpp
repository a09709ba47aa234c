#include "timing/mileage.h"

#include "host/draw.h"
#include "host/text_format.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "state/hud_state.h"

#include <algorithm>
#include <cmath>

MileageCounterState MileageCounter;

namespace {
// The counter starts at 0, 0, 0: a sample with any coordinate 0, or not a number, is taken
// as none, and the pass only samples.
bool isSample(const Vector3& p) {
    for (float c : {p.x, p.y, p.z})
        if (c == 0.0f || std::isnan(c)) return false;
    return true;
}

Vector3 pedPosition() { return callNative<Vector3>(Native::entityPosition, HudState.ped, 0); }

float drivableSpeed(float speed) { return std::isfinite(speed) && speed >= 0.0f ? speed : 0.0f; }

// The sample's clock and speed go with its position: the jump rule measures from them.
void takeSample(MileageCounterState& m, uint32_t tick) {
    m.lastPosition = pedPosition();
    m.lastTick = tick;
    m.lastSpeed = HudState.speed;
}
} // namespace

bool stepWasDriven(float metres, float speedNow, float speedLast, uint32_t nowTick,
                   uint32_t lastTick) {
    constexpr uint32_t shortestMs = 50;
    // Signed, so a tick count that wraps is still a step forward.
    const int32_t elapsed = static_cast<int32_t>(nowTick - lastTick);
    const uint32_t ms =
        elapsed < static_cast<int32_t>(shortestMs) ? shortestMs : static_cast<uint32_t>(elapsed);
    const double fastest = std::max(drivableSpeed(speedNow), drivableSpeed(speedLast));
    // Half again the faster speed covers a pass that accelerated hard between the samples;
    // the 5 m, a position read a little before or after the speed.
    const double reach = 1.5 * fastest * (ms / 1000.0) + 5.0;
    return metres <= reach;
}

void runMileageCounter() {
    MileageCounterState& m = MileageCounter;
    const uint32_t tick = tickCount();
    if (isSample(m.lastPosition)) {
        Vector3 now = pedPosition();
        const Vector3& last = m.lastPosition;
        float metres = callNative<float>(Native::distanceBetween, last.x, last.y, last.z, now.x,
                                         now.y, now.z, 0);
        // A distance that is not a number fails the rule too: it would stick in the total.
        if (stepWasDriven(metres, HudState.speed, m.lastSpeed, tick, m.lastTick))
            m.totalMetres += metres;
    }

    const bool km = Settings.speed_units == SpeedUnitKmph;
    float value = m.totalMetres * (km ? 0.001f : 0.000621371f);
    m.text = leftChars(formatFixed(value), 4) + (km ? " km" : " miles");

    takeSample(m, tick);
}

void drawMileageText(const TextPlace& place) {
    drawHudText(MileageCounter.text.c_str(), place.x, place.y, place.size, 255, 255, 255);
}

void resetMileageCounter() {
    takeSample(MileageCounter, tickCount());
    MileageCounter.totalMetres = 0.0f;
}

void dropMileageSample() { MileageCounter.lastPosition = {0.0f, 0.0f, 0.0f}; }
