#include "timing/mileage.h"

// FIXME: the counter is not built yet.
void runMileageCounter() {}
