#include "telemetry/memory_faults.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr uint32_t pauseMs = 1000;
constexpr int failuresToStop = 3;

struct MemoryFaultState {
    bool paused = false;
    uint32_t pausedAt = 0;   // tickCount() of the latest failure
    uintptr_t pool = 0;      // the pool value the failures were met with
    int failures = 0;        // failed walks in a row with that pool
    bool loggedStop = false; // once per script start
    bool loggedVariable = false;
};
MemoryFaultState faults;

// Lines for the log, waiting for the frame update; each kind comes once a start.
char notes[2][memoryNoteSize];
int noteCount = 0;
char* newNote() { return noteCount < 2 ? notes[noteCount++] : nullptr; }
} // namespace

bool takeMemoryNote(char (&out)[memoryNoteSize]) {
    if (noteCount == 0) return false;
    std::memcpy(out, notes[0], sizeof out);
    std::memmove(notes[0], notes[1], sizeof notes[1]);
    --noteCount;
    return true;
}

bool gameReadsAllowed() {
    if (!faults.paused) return true;
    // Unsigned, so a tick count that wraps during the pause still ends it.
    if (tickCount() - faults.pausedAt < pauseMs) return false;
    faults.paused = false;
    return true;
}

bool gameReadsStopped(uintptr_t pool) {
    if (pool != faults.pool) {
        faults.pool = pool;
        faults.failures = 0;
    }
    return faults.failures >= failuresToStop;
}

void noteFailedRead(uintptr_t pool, uintptr_t address) {
    faults.paused = true;
    faults.pausedAt = tickCount();
    if (pool == 0) {
        if (faults.loggedVariable) return;
        faults.loggedVariable = true;
        if (char* text = newNote())
            std::snprintf(text, memoryNoteSize,
                          "memory: the pool's variable at 0x%llX cannot be read: reads of game "
                          "memory pause a second after each try",
                          static_cast<unsigned long long>(address));
        return;
    }
    if (pool != faults.pool) faults.failures = 0;
    faults.pool = pool;
    if (++faults.failures < failuresToStop || faults.loggedStop) return;
    faults.loggedStop = true;
    if (char* text = newNote())
        std::snprintf(text, memoryNoteSize,
                      "memory: %d reads failed with the pool at 0x%llX, the last at 0x%llX: no "
                      "more reads until the pool moves or the script restarts",
                      failuresToStop, static_cast<unsigned long long>(pool),
                      static_cast<unsigned long long>(address));
}

void noteFieldRead() { faults.failures = 0; }

void resetMemoryFaults() {
    faults = MemoryFaultState{};
    noteCount = 0;
}
