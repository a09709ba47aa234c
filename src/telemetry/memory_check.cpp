#include "telemetry/memory_check.h"

#include "log/log_notes.h"
#include "telemetry/telemetry_state.h"

#include <algorithm>

namespace {
constexpr uint32_t stepCapMs = 100;
constexpr uint32_t drivenEnoughMs = 10000;

// Adds a pass's time; true once, on the pass that takes the total past the mark.
bool drivenPastTheMark(FieldCheck& field, uint32_t stepMs) {
    if (field.done) return false;
    field.drivenMs += stepMs;
    if (field.drivenMs <= drivenEnoughMs) return false;
    field.done = true;
    return true;
}

const char* nativesAdvice() {
    return telemetryState.check.start.buildHasNatives ? " or vehicle_readout=2" : "";
}

void noteField(const char* readings, uintptr_t offset, const char* range, const char* key) {
    addNote(NoteFrom::MemoryCheck,
            "vehicle memory: in 10 s of driving no %s read at 0x%llX looked like %s (%s); this "
            "build may keep them elsewhere: %s sets the offset%s",
            readings, static_cast<unsigned long long>(offset), readings, range, key,
            nativesAdvice());
}

void noteNoPattern() {
    addNote(NoteFrom::MemoryCheck,
            "vehicle memory: in 10 s of driving nothing was read: the pattern was not found, so "
            "no reads are made and rpm_offset and gear_offset change nothing%s",
            telemetryState.check.start.buildHasNatives ? "; vehicle_readout=2 asks the game instead"
                                                       : "");
}

bool revolutionsLike(float rpm) { return rpm >= 0.2f && rpm <= 1.0f; } // NaN fails both

// As the gauge shows a gear: its low 16 bits, 1 to 15 as a number.
bool gearLike(int gear) {
    const unsigned low = static_cast<unsigned>(gear) & 0xFFFFu;
    return low >= 1 && low <= 15;
}

void checkField(FieldCheck& field, uintptr_t offset, bool looksRight, uint32_t stepMs,
                const char* readings, const char* range, const char* key) {
    // A reload moved the field: what the old offset held says nothing of the new one.
    if (offset != field.offset) field = FieldCheck{offset};
    if (looksRight) field.done = true;
    if (drivenPastTheMark(field, stepMs)) noteField(readings, offset, range, key);
}
} // namespace

void startMemoryCheck(const MemoryCheckStart& start) {
    telemetryState.check = MemoryCheckState{};
    telemetryState.check.active = true;
    telemetryState.check.start = start;
}

void stopMemoryCheck() { telemetryState.check = MemoryCheckState{}; }

void checkMemoryPass(const MemoryCheckPass& pass) {
    if (!telemetryState.check.active) return;
    // Unsigned, so a tick count that wraps still gives the step; one that went back gives a
    // huge step, which the cap makes one short one.
    const uint32_t stepMs = telemetryState.check.havePrevious
                                ? std::min(pass.now - telemetryState.check.previous, stepCapMs)
                                : 0;
    telemetryState.check.havePrevious = true;
    telemetryState.check.previous = pass.now;
    if (!pass.driving) return;
    if (!telemetryState.check.start.patternFound) {
        if (drivenPastTheMark(telemetryState.check.noPattern, stepMs)) noteNoPattern();
        return;
    }
    if (pass.rpmRead)
        checkField(telemetryState.check.rpm, pass.rpmOffset, revolutionsLike(pass.rpm), stepMs,
                   "revolutions", "0.2 to 1.0", "rpm_offset");
    if (pass.gearRead)
        checkField(telemetryState.check.gear, pass.gearOffset, gearLike(pass.gear), stepMs, "gears",
                   "1 to 15", "gear_offset");
}
