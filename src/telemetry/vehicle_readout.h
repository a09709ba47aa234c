// Where the engine's revolutions and the gear come from: the vehicle's memory, or, on a
// game build that has them, the game's own natives. Chosen once per script start.
//
// The memory fields moved with the game's updates, and the offsets the plugin knows are
// those of its earliest releases; from build 3095 (811 on the newer edition) the game
// answers both itself. A native that the running game lacks makes the script host stop the
// game, so the natives are asked only when the game's file version proves the build, or
// when the player says so with vehicle_readout=2.
//
//   ReadoutStart s = startVehicleReadout(getGameVersion()); // scriptMain, after the settings
//   GearReading g = readVehicleGear();                      // once a frame, from either
#pragma once

#include "telemetry/file_version.h"

#include <cstddef>

enum class ReadoutSource { Memory, Natives };
enum class ReadoutReason {
    Build3095,          // the game's build has the natives
    NewerEdition811,    // the newer edition's build has them
    KeyMemory,          // vehicle_readout=1
    KeyNatives,         // vehicle_readout=2
    FileVersionUnknown, // no version resource, or not a 1.0 release
    BuildBefore3095,
    NewerEditionBefore811, // its own numbers: "before 3095" would send players astray
};

struct ReadoutChoice {
    ReadoutSource source = ReadoutSource::Memory;
    ReadoutReason reason = ReadoutReason::FileVersionUnknown;
    bool buildHasNatives = false; // what the automatic rule found, whatever the key says
};

// The rule, on its own: `key` is vehicle_readout (0 or any unknown value: automatic).
ReadoutChoice chooseVehicleReadout(const FileVersion& v, int gameVersion, int key);
// "(build 3095 or later)" and the like, for the log.
const char* readoutReasonText(ReadoutReason reason);

// The source in use is telemetryState.readout (telemetry_state.h). The benches and tests set
// it directly.
void setVehicleReadout(ReadoutSource source);

// What a start found and chose, for its log.
struct ReadoutStart {
    FileVersion fileVersion;
    int gameVersion = 0;
    ReadoutChoice choice;
};
// At every script start, after the settings are read: reads the game's file version,
// chooses, and prepares that path (for memory the pattern search and the guarded reads;
// for the natives neither, and the guard's handler is removed).
const ReadoutStart& startVehicleReadout(int gameVersion);
// Everything as at load: memory, nothing found, nothing read, nothing noted.
void resetTelemetryState();

// This frame's revolutions (the raw reading, before the frame update screens it) and gear,
// each asked at most once a frame, and whether they were read at all: a gear that was not
// read is no gear, not reverse.
struct RpmReading {
    float value = 0.0f;
    bool read = false;
};
struct GearReading {
    int value = 0;
    bool read = false;
};
RpmReading readVehicleRpm();
GearReading readVehicleGear();
// Starts a frame: the next reads ask afresh (and walk the pool afresh on the memory path).
void startVehicleFrame();
// Ends a frame: on the natives path, notes what the player is asked to report (each new
// raw gear value, a new lowest revolutions reading while the engine runs); on the memory
// path, lets the check of the offsets see the pass (memory_check.h).
// The natives' answers go to the log's queue (log/log_notes.h), at most two a pass.
void finishVehicleFrame(bool engineRunning);
