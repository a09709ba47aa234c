// A Custom skin's layout: where its gear, speed, unit and mileage texts go, in which colours,
// its backing boxes and its needle's turn. Without a skin.ini it is the Custom skin's as it
// always was (ZVK:Vantor's places, white texts, no boxes); each key of skin.ini
// (gauge/skin_ini.h) replaces one value of it.
//
//   const GaugeLayout layout = customLayoutFrom(ini); // at the skin's load
//   drawLayout(layout, textures);                     // each full pass
//
// A place an author gives is an offset from the gauge's place that grows with the gauge:
// x + dx * scale * k, y + dy * scale; a size is taken times the scale. The needle's two
// angles, in degrees clockwise from straight up, give its slope and offset; it rests at the
// value ZVK:Vantor's does.
#pragma once

#include "gauge/skin_ini.h"
#include "gauge/skin_layouts.h"

// The needle's angle at its value v, in degrees clockwise from straight up, from -180 to 180.
float needleAngleAt(const NeedleTurn& turn, float v);

// The layout `ini` gives, every key it lacks at its default. A needle whose one given angle
// equals the other's default would not move: that key is refused in `ini` too, so the log
// names it with the rest.
GaugeLayout customLayoutFrom(SkinIni& ini);
