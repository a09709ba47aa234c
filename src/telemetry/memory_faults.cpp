#include "telemetry/memory_faults.h"

#include "log/log_notes.h"
#include "platform/platform.h"
#include "telemetry/telemetry_state.h"

#include <cstdio>

namespace {
constexpr uint32_t pauseMs = 1000;
constexpr int failuresToStop = 3;
constexpr int fieldCount = memoryFieldCount;

// The names the log gives the fields, and the keys that move them.
const char* const fieldNames[fieldCount] = {"revolutions", "gear"};
const char* const offsetKeys[fieldCount] = {"rpm_offset", "gear_offset"};

FieldFaults& of(VehicleField field) {
    return telemetryState.faults.fields[static_cast<int>(field)];
}

void pause() {
    telemetryState.faults.paused = true;
    telemetryState.faults.pausedAt = tickCount();
}

// Counts are kept per pool value: a pool the game moved is a new chance for both fields.
void usePool(uintptr_t pool) {
    if (pool == telemetryState.faults.pool) return;
    telemetryState.faults.pool = pool;
    for (FieldFaults& f : telemetryState.faults.fields)
        f = FieldFaults{f.offset, 0, false, f.logged};
}

// One more failure for the field; true when it stops with this one.
bool countFailure(FieldFaults& f) {
    if (f.stopped) return false;
    f.stopped = ++f.failures >= failuresToStop;
    return f.stopped;
}

// The line for a field that stopped: where it failed, and that its reads stop.
void noteStop(VehicleField field, const char* where) {
    FieldFaults& f = of(field);
    if (f.logged) return;
    f.logged = true;
    const char* name = fieldNames[static_cast<int>(field)];
    addNote(NoteFrom::Memory,
            "vehicle memory: the %s%s; %s reads stop until %s changes, the pool moves or the "
            "script restarts",
            name, where, name, offsetKeys[static_cast<int>(field)]);
}

// A failure of the walk stopped one field or both. Both at once is a broken pool, the common
// case, and gets one line naming the walk; one alone had failures of its own before.
void noteWalkStop(const bool (&stopping)[fieldCount], uintptr_t pool, uintptr_t address) {
    const auto at = [](uintptr_t v) { return static_cast<unsigned long long>(v); };
    char where[96];
    if (stopping[0] && stopping[1]) {
        if (telemetryState.faults.fields[0].logged && telemetryState.faults.fields[1].logged)
            return;
        telemetryState.faults.fields[0].logged = telemetryState.faults.fields[1].logged = true;
        addNote(NoteFrom::Memory,
                "vehicle memory: the walk through the pool at 0x%llX failed %d reads in a row, "
                "the last at 0x%llX; revolutions and gear reads stop until the pool moves or the "
                "script restarts",
                at(pool), failuresToStop, at(address));
        return;
    }
    std::snprintf(where, sizeof where, " failed %d reads in a row, the last in the walk at 0x%llX",
                  failuresToStop, at(address));
    for (int i = 0; i < fieldCount; ++i)
        if (stopping[i]) noteStop(static_cast<VehicleField>(i), where);
}
} // namespace

bool gameReadsAllowed() {
    if (!telemetryState.faults.paused) return true;
    // Unsigned, so a tick count that wraps during the pause still ends it.
    if (tickCount() - telemetryState.faults.pausedAt < pauseMs) return false;
    telemetryState.faults.paused = false;
    return true;
}

void useFieldOffsets(uintptr_t rpmOffset, uintptr_t gearOffset) {
    const uintptr_t offsets[fieldCount] = {rpmOffset, gearOffset};
    for (int i = 0; i < fieldCount; ++i)
        if (telemetryState.faults.fields[i].offset != offsets[i])
            telemetryState.faults.fields[i] = FieldFaults{offsets[i]};
}

bool gameReadsStopped(uintptr_t pool) {
    usePool(pool);
    for (const FieldFaults& f : telemetryState.faults.fields)
        if (!f.stopped) return false;
    return true;
}

bool fieldReadsStopped(VehicleField field, uintptr_t pool) {
    return pool == telemetryState.faults.pool && of(field).stopped;
}

void noteFailedRead(uintptr_t pool, uintptr_t address) {
    pause();
    if (pool == 0) {
        if (telemetryState.faults.loggedVariable) return;
        telemetryState.faults.loggedVariable = true;
        addNote(NoteFrom::Memory,
                "memory: the pool's variable at 0x%llX cannot be read: reads of game memory "
                "pause a second after each try",
                static_cast<unsigned long long>(address));
        return;
    }
    usePool(pool);
    // The walk leads to both fields, so its failure counts against each.
    bool stopping[fieldCount];
    for (int i = 0; i < fieldCount; ++i)
        stopping[i] = countFailure(telemetryState.faults.fields[i]);
    noteWalkStop(stopping, pool, address);
}

void noteFailedRead(VehicleField field, uintptr_t pool, uintptr_t offset) {
    pause();
    usePool(pool);
    if (!countFailure(of(field))) return;
    char where[64];
    std::snprintf(where, sizeof where, " at 0x%llX failed %d reads in a row",
                  static_cast<unsigned long long>(offset), failuresToStop);
    noteStop(field, where);
}

void noteFieldRead(VehicleField field) { of(field).failures = 0; }

void resetMemoryFaults() { telemetryState.faults = MemoryFaultState{}; }
