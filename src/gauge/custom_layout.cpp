#include "gauge/custom_layout.h"

#include <cmath>

float needleAngleAt(const NeedleTurn& turn, float v) {
    float degrees = std::fmod((v * turn.slope + turn.offset) * 360.0f, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

// A place an author gives grows with the gauge, from the gauge's place.
static void placeText(const SkinIni& ini, LayoutText& t, SkinKey x, SkinKey y, SkinKey size) {
    if (ini.given(x)) {
        t.spot.dx = ini.value(x);
        t.xGrows = true;
    }
    if (ini.given(y)) {
        t.spot.top = Top::Slope;
        t.spot.at = 0.0f;
        t.spot.by = ini.value(y);
    }
    if (ini.given(size)) {
        t.spot.size = ini.value(size);
        t.spot.sizeFixed = 0.0f;
    }
}

static void colourText(const SkinIni& ini, LayoutText& t, SkinKey r, SkinKey g, SkinKey b) {
    if (ini.given(r)) t.r = static_cast<int>(ini.value(r));
    if (ini.given(g)) t.g = static_cast<int>(ini.value(g));
    if (ini.given(b)) t.b = static_cast<int>(ini.value(b));
}

// A box is drawn once its width or height is given; the other, and its place, are
// ZVK:Vantor's box's until given.
static void placeBox(const SkinIni& ini, LayoutBox& box, SkinKey x, SkinKey y, SkinKey width,
                     SkinKey height) {
    if (ini.given(x)) box.dx = ini.value(x);
    if (ini.given(y)) {
        box.spot.top = Top::Slope;
        box.spot.at = 0.0f;
        box.spot.by = ini.value(y);
    }
    if (ini.given(width)) box.spot.width = ini.value(width);
    if (ini.given(height)) box.spot.height = ini.value(height);
    box.shown = ini.given(width) || ini.given(height);
}

static NeedleTurn needleFrom(SkinIni& ini) {
    const NeedleTurn old = customLayout.needle;
    const float rest = old.rest, full = needleScale; // the values the two angles are at
    const bool restGiven = ini.given(SkinKey::rest_angle),
               fullGiven = ini.given(SkinKey::full_angle);
    if (!restGiven && !fullGiven) return old;
    const float restAngle = restGiven ? ini.value(SkinKey::rest_angle) : needleAngleAt(old, rest);
    const float fullAngle = fullGiven ? ini.value(SkinKey::full_angle) : needleAngleAt(old, full);
    if (restAngle == fullAngle) {
        refuseSkinKey(ini, restGiven ? SkinKey::rest_angle : SkinKey::full_angle,
                      SkinIniFault::SameAngles);
        return needleFrom(ini);
    }
    const float slope = (fullAngle - restAngle) / 360.0f / (full - rest);
    return {rest, slope, restAngle / 360.0f - rest * slope};
}

GaugeLayout customLayoutFrom(SkinIni& ini) {
    using K = SkinKey;
    GaugeLayout l = customLayout;
    placeText(ini, l.gear, K::gear_x, K::gear_y, K::gear_size);
    placeText(ini, l.speed, K::speed_x, K::speed_y, K::speed_size);
    placeText(ini, l.unit, K::unit_x, K::unit_y, K::unit_size);
    placeText(ini, l.mileage, K::mileage_x, K::mileage_y, K::mileage_size);
    colourText(ini, l.gear, K::gear_red, K::gear_green, K::gear_blue);
    // The game draws a coded text in its code's colour, whatever colour is sent with it: an
    // author's gear colour shows only on a gear text without the red code.
    if (ini.given(K::gear_red) || ini.given(K::gear_green) || ini.given(K::gear_blue))
        l.gearPrefix = "";
    colourText(ini, l.speed, K::speed_red, K::speed_green, K::speed_blue);
    colourText(ini, l.unit, K::unit_red, K::unit_green, K::unit_blue);
    placeBox(ini, l.gearBox, K::gear_box_x, K::gear_box_y, K::gear_box_width, K::gear_box_height);
    placeBox(ini, l.speedBox, K::speed_box_x, K::speed_box_y, K::speed_box_width,
             K::speed_box_height);
    l.needle = needleFrom(ini);
    return l;
}
