#include "telemetry/vehicle_readout.h"

#include "host/natives.h"
#include "log/log_notes.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "state/hud_state.h"
#include "telemetry/memory_check.h"
#include "telemetry/telemetry_state.h"
#include "telemetry/vehicle_memory.h"

#include <cmath>

constinit TelemetryState telemetryState;

// ---- The choice ------------------------------------------------------------------------------

ReadoutChoice chooseVehicleReadout(const FileVersion& v, int gameVersion, int key) {
    ReadoutChoice c;
    // Only a 1.0 release's build number means anything; the newer edition counts its builds
    // afresh from below 3095, so there the host's game version must also say which it is.
    const bool release = v.known && v.a == 1 && v.b == 0;
    if (release && v.c >= 3095) {
        c.buildHasNatives = true;
        c.reason = ReadoutReason::Build3095;
    } else if (release && gameVersion > 1000 && v.c >= 811) {
        c.buildHasNatives = true;
        c.reason = ReadoutReason::NewerEdition811;
    } else if (release) {
        c.reason = gameVersion > 1000 ? ReadoutReason::NewerEditionBefore811
                                      : ReadoutReason::BuildBefore3095;
    } else {
        c.reason = ReadoutReason::FileVersionUnknown;
    }
    c.source = c.buildHasNatives ? ReadoutSource::Natives : ReadoutSource::Memory;
    if (key == 1) {
        c.source = ReadoutSource::Memory;
        c.reason = ReadoutReason::KeyMemory;
    } else if (key == 2) {
        c.source = ReadoutSource::Natives;
        c.reason = ReadoutReason::KeyNatives;
    }
    return c;
}

const char* readoutReasonText(ReadoutReason reason) {
    switch (reason) {
    case ReadoutReason::Build3095: return "(build 3095 or later)";
    case ReadoutReason::NewerEdition811: return "(newer edition, build 811 or later)";
    case ReadoutReason::KeyMemory: return "(vehicle_readout=1)";
    case ReadoutReason::KeyNatives: return "(vehicle_readout=2)";
    case ReadoutReason::FileVersionUnknown: return "(file version unknown)";
    case ReadoutReason::BuildBefore3095: return "(build before 3095)";
    case ReadoutReason::NewerEditionBefore811: return "(newer edition before build 811)";
    }
    return "";
}

void setVehicleReadout(ReadoutSource source) { telemetryState.readout = source; }

// ---- The natives' answers, written down -------------------------------------------------------
//
// Nothing public says whether the gear native counts reverse as 0, as the memory field does,
// or what revolutions it gives at idle: the log keeps what this game answers, for players to
// report.

namespace {
constexpr uint32_t lowestRpmEveryMs = 60000;

void noteGear(int gear) {
    for (int i = 0; i < telemetryState.nativeNotes.gearCount; ++i)
        if (telemetryState.nativeNotes.gears[i] == gear) return;
    if (telemetryState.nativeNotes.gearCount == gearValuesNoted) return;
    telemetryState.nativeNotes.gears[telemetryState.nativeNotes.gearCount++] = gear;
    addNote(NoteFrom::Readout,
            "vehicle: the gear native answered %d for the first time this start%s", gear,
            telemetryState.nativeNotes.gearCount == gearValuesNoted
                ? " (the last of 16 values noted)"
                : "");
}

// At most once a minute, and only while the lowest reading still falls.
void noteLowestRpm(float rpm) {
    if (!std::isfinite(rpm)) return;
    if (!telemetryState.nativeNotes.rpmSeen || rpm < telemetryState.nativeNotes.lowestRpm)
        telemetryState.nativeNotes.lowestRpm = rpm;
    telemetryState.nativeNotes.rpmSeen = true;
    if (telemetryState.nativeNotes.rpmNoted &&
        !(telemetryState.nativeNotes.lowestRpm < telemetryState.nativeNotes.lowestNoted))
        return;
    const uint32_t now = tickCount();
    if (telemetryState.nativeNotes.rpmNoted &&
        now - telemetryState.nativeNotes.notedAt < lowestRpmEveryMs)
        return;
    if (!addNote(NoteFrom::Readout,
                 "vehicle: the lowest revolutions the native answered with the engine running: "
                 "%.3f%s",
                 static_cast<double>(telemetryState.nativeNotes.lowestRpm),
                 telemetryState.nativeNotes.lowestRpm < 0.2f ? " (the needle rests below 0.2)"
                                                             : ""))
        return; // told on a later pass
    telemetryState.nativeNotes.rpmNoted = true;
    telemetryState.nativeNotes.lowestNoted = telemetryState.nativeNotes.lowestRpm;
    telemetryState.nativeNotes.notedAt = now;
}
} // namespace

// ---- Each frame ------------------------------------------------------------------------------

void startVehicleFrame() {
    telemetryState.nativeFrame = NativeFrame{};
    if (telemetryState.readout == ReadoutSource::Memory) startFrameReads();
}

RpmReading readVehicleRpm() {
    if (telemetryState.readout == ReadoutSource::Memory) {
        RpmReading r;
        r.read = readMemoryRpm(r.value);
        return r;
    }
    if (!telemetryState.nativeFrame.rpmAsked) {
        telemetryState.nativeFrame.rpm =
            callNative<float>(Native::vehicleRevRatio, HudState.vehicle);
        telemetryState.nativeFrame.rpmAsked = true;
    }
    return {telemetryState.nativeFrame.rpm, true};
}

GearReading readVehicleGear() {
    if (telemetryState.readout == ReadoutSource::Memory) {
        GearReading g;
        g.read = readMemoryGear(g.value);
        return g;
    }
    if (!telemetryState.nativeFrame.gearAsked) {
        telemetryState.nativeFrame.gear =
            callNative<int>(Native::vehicleDriveGear, HudState.vehicle);
        telemetryState.nativeFrame.gearAsked = true;
        noteGear(telemetryState.nativeFrame.gear);
    }
    return {telemetryState.nativeFrame.gear, true};
}

// Only what the pass asked anyway: the visibility rules' kind answers, the needle's or the
// gear's engine answer, and the reads the gauge made.
static void checkMemoryFields(bool engineRunning) {
    const HudStateRecord& h = HudState;
    MemoryCheckPass pass;
    pass.now = tickCount();
    pass.driving = (h.isCar || h.isMotorbike || h.isQuadBike) && engineRunning && h.speed > 5.0f;
    pass.rpmRead = rpmReadThisFrame(pass.rpm, pass.rpmOffset);
    pass.gearRead = gearReadThisFrame(pass.gear, pass.gearOffset);
    checkMemoryPass(pass);
}

void finishVehicleFrame(bool engineRunning) {
    if (telemetryState.readout == ReadoutSource::Memory) {
        checkMemoryFields(engineRunning);
        return;
    }
    if (telemetryState.nativeFrame.rpmAsked && engineRunning)
        noteLowestRpm(telemetryState.nativeFrame.rpm);
}

// ---- At each start ---------------------------------------------------------------------------

const ReadoutStart& startVehicleReadout(int gameVersion) {
    const ResourceBytes block = gameVersionResource();
    ReadoutStart& s = telemetryState.readoutStart;
    s.fileVersion = parseFileVersion(block.data, block.size);
    s.gameVersion = gameVersion;
    s.choice = chooseVehicleReadout(s.fileVersion, gameVersion, Settings.vehicle_readout);
    telemetryState.readout = s.choice.source;
    telemetryState.nativeNotes = NativeNotes{};
    telemetryState.nativeFrame = NativeFrame{};
    if (telemetryState.readout == ReadoutSource::Memory) {
        // The library's entry guarded the reads already; asking again is harmless, and a
        // start after a natives start needs it back.
        attachGuardedReads(runningUnderWine());
        scanEntityPool();
        startMemoryCheck({entityPoolPattern.address != nullptr, s.choice.buildHasNatives});
    } else {
        stopMemoryCheck();
        // No game memory is read at all: no handler of ours should see the game's faults.
        detachGuardedReads();
        entityPoolPattern.address = nullptr;
        telemetryState.entityPoolInstruction = nullptr;
    }
    return s;
}

void resetTelemetryState() {
    telemetryState = TelemetryState{};
    entityPoolPattern.address = nullptr;
}
