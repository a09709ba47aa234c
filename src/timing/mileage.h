// The mileage counter: the distance driven since it was switched on, in kilometres or
// miles, summed from the ped's position on every visible pass. Memory only.
#pragma once

#include "gauge/readouts.h"
#include "host/natives.h"

#include <string>

struct MileageCounterState {
    float totalMetres = 0.0f;
    Vector3 lastPosition = {0.0f, 0.0f, 0.0f}; // a 0 or NaN coordinate: no previous sample
    std::string text;                          // "12.5 km", built by the latest step
};
extern MileageCounterState MileageCounter;

// One visible pass while counter_mileage is on: add, build the text, take a new sample.
void runMileageCounter();
// The text of this pass, where the gauge drawn this frame keeps it (gauge/readouts.h).
void drawMileageText(const TextPlace& place);

// Switching the counter on or off (the menu's "Mileage Counter"): the total back to 0 and
// the ped's position of now as the previous sample.
void resetMileageCounter();
// Forgets the previous sample, so the next pass only samples: the counter switched on
// other than by the menu (a hand edit of the file) adds nothing for the time it was off.
void dropMileageSample();
