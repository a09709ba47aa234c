#include "timing/mileage.h"

#include "host/draw.h"
#include "host/text_format.h"
#include "state/hud_state.h"
#include "settings/settings.h"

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
} // namespace

void runMileageCounter() {
    MileageCounterState& m = MileageCounter;
    if (isSample(m.lastPosition)) {
        Vector3 now = pedPosition();
        const Vector3& last = m.lastPosition;
        float metres = callNative<float>(Native::distanceBetween, last.x, last.y, last.z, now.x,
                                         now.y, now.z, 0);
        // A distance that is not a number would stick in the total for good.
        if (!std::isnan(metres)) m.totalMetres += metres;
    }

    const bool km = Settings.speed_units == SpeedUnitKmph;
    float value = m.totalMetres * (km ? 0.001f : 0.000621371f);
    m.text = leftChars(formatFixed(value), 4) + (km ? " km" : " miles");

    m.lastPosition = pedPosition();
}

void drawMileageText(const TextPlace& place) {
    drawHudText(MileageCounter.text.c_str(), place.x, place.y, place.size, 255, 255, 255);
}

void resetMileageCounter() {
    MileageCounter.lastPosition = pedPosition();
    MileageCounter.totalMetres = 0.0f;
}

void dropMileageSample() { MileageCounter.lastPosition = {0.0f, 0.0f, 0.0f}; }
