#include "timing/mileage.h"

MileageCounterState MileageCounter;

// FIXME: the counter is not built yet.
void runMileageCounter() {}
