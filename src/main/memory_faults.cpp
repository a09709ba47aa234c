#include "main/memory_faults.h"

#include "main/start_log.h"
#include "platform/platform.h"

#include <cstdio>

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
} // namespace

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
    char text[160];
    if (pool == 0) {
        if (faults.loggedVariable) return;
        faults.loggedVariable = true;
        std::snprintf(text, sizeof text,
                      "memory: the pool's variable at 0x%llX cannot be read: reads of game "
                      "memory pause a second after each try",
                      static_cast<unsigned long long>(address));
        logNote(text);
        return;
    }
    if (pool != faults.pool) faults.failures = 0;
    faults.pool = pool;
    if (++faults.failures < failuresToStop || faults.loggedStop) return;
    faults.loggedStop = true;
    std::snprintf(text, sizeof text,
                  "memory: %d reads failed with the pool at 0x%llX, the last at 0x%llX: no more "
                  "reads until the pool moves or the script restarts",
                  failuresToStop, static_cast<unsigned long long>(pool),
                  static_cast<unsigned long long>(address));
    logNote(text);
}

void noteFieldRead() { faults.failures = 0; }

void resetMemoryFaults() { faults = MemoryFaultState{}; }
