/*
 * Answers the layouts' hooks from the current settings, load flags and speed.
 */
#include "gauge/skin_layouts.h"

#include "settings/settings.h"
#include "state/hud_state.h"

Layer mirelDialForUnit() {
    return Settings.speed_units == SpeedUnitMph ? Layer::DialMph : Layer::DialMetric;
}

bool noMainImageLoaded(const GaugeTextures& t) {
    return !t[Layer::Background].loaded && !t[Layer::Skeleton].loaded && !t[Layer::Needle].loaded;
}

// Overwrites the angle instead of adding to it, so repeated calls at one speed agree.
void turnNeedleBySpeed() { needleRotation = HudState.speed * airspeedTurnPerMetrePerSecond; }
