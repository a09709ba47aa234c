// Where each gauge draws its texts and boxes and how its needle turns: every number of the
// layout, once. The gauges' layouts (gauge/skin_layouts.h) take their rows from here, and
// their one draw computes each place in single precision and in the shape its row names; the
// art (tools/art/generate.py) reads this file as it stands, through
// tools/art/plugin_tables.py, to cut the holes the texts show through. So each row stays one
// line of plain numbers.
//
// Offsets from the gauge's place (gauge/gauge_place.h) and sizes are fractions of a 16:9
// screen at the gauge's scale s; a horizontal one is taken times the aspect factor k
// (gauge/readouts.h), which is exactly 1 on 16:9.
#pragma once

// How a text's top, or a box's centre, follows the scale from the gauge's place y. Each is
// computed exactly as written, in single precision; a bracketed term is 0 at scale 1.0.
enum class Top {
    Fixed,       // y + at
    LessGrowth,  // y + at - (s * by - by)
    PlusGrowth,  // y + at + (s * by - by)
    Slope,       // s * by + (y + at)
    SlopeLessBy, // y + at + s * by - by
};

// A text: centred on x + dx * k, its top by `top`, its size s * size + sizeFixed.
struct TextSpot {
    float dx;
    Top top;
    float at, by;
    float size, sizeFixed;
};

// A black box: centred on x and by `top`, s * width * k wide and s * height high.
struct BoxSpot {
    Top top;
    float at, by;
    float width, height;
};

// A needle: its smoothed value v (revolutions x 100, gauge/readouts.h) turns it v * slope +
// offset; it rests at v = rest while the engine is off.
struct NeedleTurn {
    float rest, slope, offset;
};

// clang-format off

// ---- Every gauge --------------------------------------------------------------------------

// Each layer is s * gaugeSize * k of the screen's width wide, square on the screen.
constexpr float gaugeSize = 0.17f;
// The screen the layout is drawn for: on another the aspect factor keeps its shape.
constexpr float layoutAspect = 16.0f / 9.0f;
// A step of the needle: v + (revolutions x needleScale - v) * needleSmoothing - needleDrift.
constexpr float needleScale = 100.0f;
constexpr float needleSmoothing = 0.1924f;
constexpr float needleDrift = 0.3f;

// ---- ZVK:Vantor, and the Custom skin on its layout -----------------------------------------

constexpr TextSpot vantorGear =     {-0.0007f, Top::LessGrowth, -0.069f, 0.07f,  0.5f,  0.0f};
constexpr TextSpot vantorSpeed =    {-0.0011f, Top::LessGrowth, -0.03f,  0.03f,  0.85f, 0.0f};
constexpr TextSpot vantorUnit =     {-0.002f,  Top::PlusGrowth, 0.03f,   0.03f,  0.4f,  0.0f};
constexpr TextSpot vantorMileage =  {0.0f,     Top::Slope,      0.0f,    0.08f,  0.5f,  0.0f};
constexpr BoxSpot vantorGearBox =   {Top::LessGrowth, -0.05f, 0.055f, 0.023f, 0.035f};
constexpr BoxSpot vantorSpeedBox =  {Top::Fixed,      0.0f,   0.0f,   0.065f, 0.059f};
constexpr NeedleTurn vantorNeedle = {10.8f, 0.006993007f, 0.618f}; // 0 to 9 over about 220 degrees
// The Custom skin's hint, while none of its background, scale face and needle loaded.
constexpr TextSpot customHint =     {0.0f,     Top::Slope,      0.0f,    -0.19f, 0.0f,  0.4f};

// ---- ZVK:Mirel ------------------------------------------------------------------------------

constexpr TextSpot mirelGear =      {0.0f,     Top::LessGrowth, -0.055f, 0.07f,  0.55f, 0.0f};
constexpr TextSpot mirelSpeed =     {-0.0011f, Top::SlopeLessBy, 0.061f, 0.06f,  0.85f, 0.0f};
constexpr TextSpot mirelMileage =   {0.0f,     Top::Slope,      0.0f,    0.11f,  0.5f,  0.0f};
constexpr NeedleTurn mirelNeedle =  {11.2f, 0.0076923077f, 0.579f};

// ---- Modern: the gear and the digits keep a fixed part of their size -----------------------

constexpr TextSpot modernGear =     {0.0f,     Top::Slope,      -0.024f, 0.06f,  0.7f,  0.2f};
constexpr TextSpot modernSpeed =    {0.0f,     Top::PlusGrowth, -0.0435f, 0.005f, 1.2f, 0.2f};
constexpr TextSpot modernUnit =     {0.0f,     Top::PlusGrowth, -0.047f, 0.005f, 0.3f,  0.0f};
constexpr TextSpot modernMileage =  {0.0f,     Top::Slope,      0.0f,    0.1f,   0.5f,  0.0f};
constexpr NeedleTurn modernNeedle = {10.5f, 0.00921659f, 0.4f};

// ---- The aircraft dial: one full turn per 110 m/s, straight from the speed ------------------

constexpr TextSpot airspeedMileage = {0.0f,    Top::Slope,      0.0f,    0.08f,  0.5f,  0.0f};
constexpr float airspeedTurnPerMetrePerSecond = 0.009090909f;

// ---- No gauge drawn (an unknown skin): the mileage at a fixed place of the screen ---------

// Moved with the gauge into the safe zone, not scaled.
constexpr float noGaugeMileageX = 0.85f, noGaugeMileageY = 0.93f, noGaugeMileageSize = 0.5f;

// clang-format on

// ---- The shapes, as the draws compute them ---------------------------------------------------

constexpr float topOf(Top top, float at, float by, float y, float s) {
    switch (top) {
    case Top::Fixed: return y + at;
    case Top::LessGrowth: return y + at - (s * by - by);
    case Top::PlusGrowth: return y + at + (s * by - by);
    case Top::Slope: return s * by + (y + at);
    case Top::SlopeLessBy: return y + at + s * by - by;
    }
    return y;
}
