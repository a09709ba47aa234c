#include "gauge/gauge_objects.h"

// FIXME: the skin images and textures are not built yet.
void constructGaugeObjects() {}
