// The Vantor layout, which the Custom skin shares with it: where the gear, the speed and
// the unit label go, and the four layers. The black boxes behind the two readouts are the
// Vantor skin's own.
#pragma once

#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"

void drawVantorGearText();      // "~r~" and the gear, in the top box
void drawVantorSpeedText();     // the speed text, in the centre box
void drawVantorUnitLabel();     // "mph", "km/h" or "m/s" below it; nothing for another unit
const char* vantorUnitText();   // that label; nullptr for another unit
TextPlace vantorMileagePlace(); // in the box below the unit label

// One layer's texture, and whether it loaded: a Custom skin layer whose file is missing is
// left out, since id 0 may be another image's.
struct GaugeLayer {
    int texture;
    bool loaded;
};
constexpr GaugeLayer shown(const GaugeTextures::Image& image) { return {image.texture, true}; }
constexpr GaugeLayer ifLoaded(const GaugeTextures::Image& image) {
    return {image.texture, image.loaded};
}

// Background (the night one when night applies and it loaded), scale face, needle, health
// bar, in this order, on their levels; a layer that did not load is not drawn.
void drawVantorLayers(GaugeLayer background, GaugeLayer backgroundNight, GaugeLayer skeleton,
                      GaugeLayer needle, GaugeLayer health);
