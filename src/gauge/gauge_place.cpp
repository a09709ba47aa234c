#include "gauge/gauge_place.h"

#include "host/natives.h"
#include "log/log_notes.h"
#include "settings/settings.h"

GaugePlace gaugePlace = {0.85f, 0.85f};

namespace {
constexpr uint32_t askEveryMs = 1000;

float zoneSize = 1.0f;
bool asked = false; // since the start
uint32_t lastAsk = 0;
bool badTold = false;

void askZoneSize(uint32_t now) {
    const bool first = !asked;
    asked = true;
    lastAsk = now;
    const float answer = callNative<float>(Native::safeZoneSize);
    zoneSize = safeZoneSizeFor(answer);
    const bool bad = zoneSize != answer;
    // The first answer of a start is the start log's line; a later one only when it is no
    // size, once.
    if (first && !bad)
        addNote(NoteFrom::GaugePlace,
                "screen: safe zone %.3f: the gauge's place is mapped into it (safe_zone=1)",
                static_cast<double>(answer));
    else if (bad && !badTold)
        addNote(NoteFrom::GaugePlace,
                "screen: the game answered %g for its safe zone, no size from 0.8 to 1.0: the "
                "gauge is placed as at 1.0, the screen's edges (safe_zone=1)",
                static_cast<double>(answer));
    badTold = badTold || bad;
}
} // namespace

float safeZoneSizeFor(float answer) {
    return answer >= 0.8f && answer <= 1.0f ? answer : 1.0f; // NaN fails both tests
}

GaugePlace placeInSafeZone(float posx, float posy, float size) {
    const float margin = (1.0f - size) * 0.5f;
    const float span = 1.0f - 2.0f * margin;
    return {margin + posx * span, margin + posy * span};
}

void updateGaugePlace(uint32_t now) {
    const SettingsRecord& s = Settings;
    if (!s.safe_zone) {
        gaugePlace = {s.posx, s.posy}; // exactly the settings' place
        return;
    }
    if (!asked || now - lastAsk >= askEveryMs) askZoneSize(now);
    gaugePlace = placeInSafeZone(s.posx, s.posy, zoneSize);
}

float gaugeShiftX() { return gaugePlace.x - Settings.posx; }
float gaugeShiftY() { return gaugePlace.y - Settings.posy; }

void resetGaugePlace() {
    zoneSize = 1.0f;
    asked = badTold = false;
    gaugePlace = {Settings.posx, Settings.posy};
}
