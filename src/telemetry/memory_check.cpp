#include "telemetry/memory_check.h"

#include "log/log_notes.h"

#include <algorithm>

namespace {
constexpr uint32_t stepCapMs = 100;
constexpr uint32_t drivenEnoughMs = 10000;

// One field's check: the driving time it was read in, until a read looked right or the log
// spoke. A single stray value in range ends it as well as a right one would: a field that
// holds something else can pass for revolutions or a gear now and then, and the check then
// stays silent. That is accepted: a silent check costs what no check cost, while a line
// that cries wolf sends players to move offsets that were right.
struct FieldCheck {
    uintptr_t offset = 0; // where the reads were made; another one starts afresh
    uint32_t drivenMs = 0;
    bool done = false;
};

struct CheckState {
    bool active = false;
    MemoryCheckStart start;
    bool havePrevious = false;
    uint32_t previous = 0;
    FieldCheck rpm, gear, noPattern;
};
CheckState check;

// Adds a pass's time; true once, on the pass that takes the total past the mark.
bool drivenPastTheMark(FieldCheck& field, uint32_t stepMs) {
    if (field.done) return false;
    field.drivenMs += stepMs;
    if (field.drivenMs <= drivenEnoughMs) return false;
    field.done = true;
    return true;
}

const char* nativesAdvice() { return check.start.buildHasNatives ? " or vehicle_readout=2" : ""; }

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
            check.start.buildHasNatives ? "; vehicle_readout=2 asks the game instead" : "");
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
    check = CheckState{};
    check.active = true;
    check.start = start;
}

void stopMemoryCheck() { check = CheckState{}; }

void checkMemoryPass(const MemoryCheckPass& pass) {
    if (!check.active) return;
    // Unsigned, so a tick count that wraps still gives the step; one that went back gives a
    // huge step, which the cap makes one short one.
    const uint32_t stepMs = check.havePrevious ? std::min(pass.now - check.previous, stepCapMs) : 0;
    check.havePrevious = true;
    check.previous = pass.now;
    if (!pass.driving) return;
    if (!check.start.patternFound) {
        if (drivenPastTheMark(check.noPattern, stepMs)) noteNoPattern();
        return;
    }
    if (pass.rpmRead)
        checkField(check.rpm, pass.rpmOffset, revolutionsLike(pass.rpm), stepMs, "revolutions",
                   "0.2 to 1.0", "rpm_offset");
    if (pass.gearRead)
        checkField(check.gear, pass.gearOffset, gearLike(pass.gear), stepMs, "gears", "1 to 15",
                   "gear_offset");
}
