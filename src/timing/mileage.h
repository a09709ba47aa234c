// The mileage counter: the distance driven since it was switched on, in kilometres or
// miles, summed from the ped's position on every visible pass. Memory only.
#pragma once

#include "gauge/readouts.h"
#include "host/natives.h"

#include <cstdint>
#include <string>

struct MileageCounterState {
    float totalMetres = 0.0f;
    Vector3 lastPosition = {0.0f, 0.0f, 0.0f}; // a 0 or NaN coordinate: no previous sample
    uint32_t lastTick = 0;                     // tickCount() when lastPosition was taken
    float lastSpeed = 0.0f;                    // HudState.speed then, m/s
    std::string text;                          // "12.5 km", built by the latest step
};
extern MileageCounterState MileageCounter;

// The jump rule: whether a step of `metres` between two samples can have been driven. A
// step longer than 1.5 x the faster of the two samples' speeds x the time between them
// (at least 50 ms) + 5 m was not driven: a teleport, a skipped ride, the walk between two
// cars. Such a step adds nothing; its end is still the next sample. A speed that is not a
// finite number >= 0 counts as 0, a clock that went backwards as 50 ms.
bool stepWasDriven(float metres, float speedNow, float speedLast, uint32_t nowTick,
                   uint32_t lastTick);

// One visible pass while counter_mileage is on: add, build the text, take a new sample.
void runMileageCounter();
// The text of this pass, where the gauge drawn this frame keeps it (gauge/readouts.h).
void drawMileageText(const TextPlace& place);

// Switching the counter on or off (the menu's "Mileage Counter"): the total back to 0 and
// the ped's position, the clock and the speed of now as the previous sample.
void resetMileageCounter();
// Forgets the previous sample, so the next pass only samples: the counter switched on
// other than by the menu (a hand edit of the file) adds nothing for the time it was off.
void dropMileageSample();
