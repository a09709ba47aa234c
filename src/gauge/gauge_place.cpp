/*
 * Works out where the gauge sits on a pass and keeps the answer in gaugeState.place.
 * updateGaugePlace either copies the settings' position or maps it through the safe zone, whose
 * size askZoneSize refreshes from the game at intervals. The shift functions compare that stored
 * place with the settings, so they are meaningful only after the pass's update.
 */
#include "gauge/gauge_place.h"

#include "gauge/gauge_state.h"

#include "host/natives.h"
#include "log/log_notes.h"
#include "settings/settings.h"

namespace {
constexpr uint32_t askEveryMs = 1000;

void askZoneSize(uint32_t now) {
    const bool first = !gaugeState.asked;
    gaugeState.asked = true;
    gaugeState.lastAsk = now;
    const float answer = callNative<float>(Native::safeZoneSize);
    gaugeState.zoneSize = safeZoneSizeFor(answer);
    // A usable answer comes back unchanged, so a difference means it was replaced by 1.0. NaN
    // counts too, since 1.0 != NaN is true.
    const bool bad = gaugeState.zoneSize != answer;
    // The first answer of a start is the start log's line; a later one only when it is no
    // size, once.
    if (first && !bad)
        addNote(NoteFrom::GaugePlace,
                "screen: safe zone %.3f: the gauge's place is mapped into it (safe_zone=1)",
                static_cast<double>(answer));
    else if (bad && !gaugeState.badTold)
        addNote(NoteFrom::GaugePlace,
                "screen: the game answered %g for its safe zone, no size from 0.8 to 1.0: the "
                "gauge is placed as at 1.0, the screen's edges (safe_zone=1)",
                static_cast<double>(answer));
    gaugeState.badTold = gaugeState.badTold || bad;
}
} // namespace

float safeZoneSizeFor(float answer) {
    return answer >= 0.8f && answer <= 1.0f ? answer : 1.0f; // NaN fails both tests
}

// With size 0.9 the margin is 0.05 and the span 0.9, so a posx of 0.85 lands at 0.05 + 0.765 =
// 0.815.
GaugePlace placeInSafeZone(float posx, float posy, float size) {
    const float margin = (1.0f - size) * 0.5f;
    const float span = 1.0f - 2.0f * margin;
    return {margin + posx * span, margin + posy * span};
}

void updateGaugePlace(uint32_t now) {
    const SettingsRecord& s = Settings;
    if (!s.safe_zone) {
        gaugeState.place = {s.posx, s.posy}; // exactly the settings' place
        return;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x300 it
    // is 1024, so the game is asked again.
    if (!gaugeState.asked || now - gaugeState.lastAsk >= askEveryMs) askZoneSize(now);
    gaugeState.place = placeInSafeZone(s.posx, s.posy, gaugeState.zoneSize);
}

float gaugeShiftX() { return gaugeState.place.x - Settings.posx; }
float gaugeShiftY() { return gaugeState.place.y - Settings.posy; }

// lastAsk can keep its old value, because a cleared `asked` forces the next question by itself.
void resetGaugePlace() {
    gaugeState.zoneSize = 1.0f;
    gaugeState.asked = gaugeState.badTold = false;
    gaugeState.place = {Settings.posx, Settings.posy};
}
