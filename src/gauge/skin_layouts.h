// Every gauge of the skin table as a layout (gauge/layout_draw.h), from the rows of
// gauge/gauge_layout.h: its layers in draw order on their levels, its texts with their
// colours, its boxes, its needle, and the hooks for the rules no field can say.
#pragma once

#include "gauge/layout_draw.h"

// ZVK:Mirel's dial carries the unit: one for mph and one for everything else.
Layer mirelDialForUnit();
// The Custom skin's hint shows while none of its background, scale face and needle loaded;
// by the files, not by the ids: the first texture the host made may have id 0.
bool noMainImageLoaded(const GaugeTextures& textures);
// The aircraft dial turns one full turn per 110 m/s, straight from the speed: no smoothing,
// no rest, no limit. needleValue stays where the last skin left it.
void turnNeedleBySpeed();

// The black boxes behind the gear and the speed are ZVK:Vantor's own.
inline constexpr GaugeLayout vantorLayout{
    .healthLevels = true,
    .needle = vantorNeedle,
    .gearPrefix = "~r~",
    .gear = {vantorGear},
    .speed = {vantorSpeed},
    .unit = {vantorUnit},
    .unitLabels = {"mph", "km/h", "m/s"}, // "km/h" where unitName() says "kmph"
    .mileage = {vantorMileage},           // in the box below the unit label
    .gearBox = {true, vantorGearBox},
    .speedBox = {true, vantorSpeedBox},
    .layers = {{Layer::Background, levelBackground, LayerPick::DayOrNight},
               {Layer::Skeleton, levelFace},
               {Layer::Needle, levelNeedle},
               {Layer::Health0, levelHealth, LayerPick::Health}},
    .steps = {LayoutStep::GearBox, LayoutStep::Gear, LayoutStep::Layer, LayoutStep::Layer,
              LayoutStep::Layer, LayoutStep::Layer, LayoutStep::SpeedBox, LayoutStep::Speed,
              LayoutStep::Unit},
};

// No background, health bar, night variant, unit label or boxes: the dial carries the unit.
inline constexpr GaugeLayout mirelLayout{
    .needle = mirelNeedle,
    .gearPrefix = "~b~",
    .gear = {mirelGear},
    .speed = {mirelSpeed},
    .mileage = {mirelMileage}, // below the speed digits, in the window at the foot of the dial
    .layers = {{Layer::Needle, levelNeedle},
               {Layer::DialMph, levelFace, LayerPick::Hook, mirelDialForUnit}},
    .steps = {LayoutStep::Gear, LayoutStep::Layer, LayoutStep::Speed, LayoutStep::Layer},
};

// The gear and the digits carry a fixed part in their size, so at a small scale they shrink
// less than the dial.
inline constexpr GaugeLayout modernLayout{
    .needle = modernNeedle,
    .gearPrefix = "~o~",
    .gear = {modernGear, 250, 20, 100},
    .speed = {modernSpeed},
    .unit = {modernUnit, 250, 20, 100},
    .unitLabels = {"~o~MPH", "~o~KMH", "~o~m/s"},
    .mileage = {modernMileage}, // below the gear, which comes down towards it as the gauge grows
    .layers = {{Layer::Needle, levelNeedle}, {Layer::Dial, levelFace}},
    .steps = {LayoutStep::Gear, LayoutStep::Layer, LayoutStep::Layer, LayoutStep::Speed,
              LayoutStep::Unit},
};

// ZVK:Vantor's, with white texts and no boxes (the player's background shows behind the
// readouts), drawing only the images that loaded. What a skin.ini gives changes a copy
// (gauge/custom_layout.h).
inline constexpr GaugeLayout customLayout = [] {
    GaugeLayout l = vantorLayout;
    l.onlyLoadedLayers = true;
    // The folder the player's images go in (gauge_objects.h); the hint names it whole.
    l.hint = "~g~Custom skin can be found in 'custom_ZVKgauge' folder";
    l.hintSpot = customHint;
    l.hintWhen = noMainImageLoaded;
    l.gearBox.shown = l.speedBox.shown = false;
    return l;
}();

inline constexpr GaugeLayout airspeedLayout{
    .turnNeedle = turnNeedleBySpeed,
    .mileage = {airspeedMileage},
    .layers = {{Layer::Dial, levelFace}, {Layer::Needle, levelNeedle}},
    .steps = {LayoutStep::Layer, LayoutStep::Layer},
};

static_assert(layoutHolds(vantorLayout) && layoutHolds(mirelLayout) && layoutHolds(modernLayout) &&
                  layoutHolds(customLayout) && layoutHolds(airspeedLayout),
              "each Layer step has its layer");
