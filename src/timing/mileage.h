// The mileage counter: the distance driven since it was switched on, in kilometres or
// miles, summed from the ped's position on every visible pass. Memory only.
#pragma once

#include "host/natives.h"

struct MileageCounterState {
    float totalMetres = 0.0f;
    Vector3 lastPosition = {0.0f, 0.0f, 0.0f}; // a 0 or NaN coordinate: no previous sample
};
extern MileageCounterState MileageCounter;

// One visible pass while counter_mileage is on: add, draw the text, take a new sample.
void runMileageCounter();

// Switching the counter on or off (the menu's "Mileage Counter"): the total back to 0 and
// the ped's position of now as the previous sample.
void resetMileageCounter();
