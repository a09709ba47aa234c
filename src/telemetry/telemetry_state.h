// The telemetry room's state: how the revolutions and the gear are read this start, what
// this frame read, what failed, what the offsets' check has seen and what the natives
// answered. entityPoolPattern, which the Parts name, stays in vehicle_memory.h.
#pragma once

#include "telemetry/memory_check.h"
#include "telemetry/vehicle_readout.h"

#include <cstdint>

// ---- The offsets' check (memory_check.cpp) ---------------------------------------------------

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

struct MemoryCheckState {
    bool active = false;
    MemoryCheckStart start;
    bool havePrevious = false;
    uint32_t previous = 0;
    FieldCheck rpm, gear, noPattern;
};

// ---- Reads that failed (memory_faults.cpp) ---------------------------------------------------

constexpr int memoryFieldCount = 2; // the revolutions and the gear

struct FieldFaults {
    uintptr_t offset = 0; // where the field is read; another one starts it afresh
    int failures = 0;     // failed reads in a row with the pool below
    bool stopped = false;
    bool logged = false; // once per script start and offset
};

struct MemoryFaultState {
    bool paused = false;
    uint32_t pausedAt = 0; // tickCount() of the latest failure
    uintptr_t pool = 0;    // the pool value the counts belong to
    FieldFaults fields[memoryFieldCount];
    bool loggedVariable = false;
};

// ---- This frame's walk and fields, each read at most once (vehicle_memory.cpp) -------------
//
// Nothing else runs on the script's thread within a frame, so a second walk would find the
// same.

struct FrameReading {
    bool walked = false;
    int gameVersion = 0;
    uintptr_t pool = 0, entity = 0;
    bool rpmAsked = false, gearAsked = false;
    bool rpmRead = false, gearRead = false;
    float rpm = 0.0f;
    int gear = 0;
    uintptr_t rpmAt = 0, gearAt = 0; // the offsets in use this frame
};

// ---- The natives' answers (vehicle_readout.cpp) ------------------------------------------------

constexpr int gearValuesNoted = 16;

struct NativeFrame {
    bool rpmAsked = false, gearAsked = false;
    float rpm = 0.0f;
    int gear = 0;
};

struct NativeNotes {
    int gears[gearValuesNoted] = {};
    int gearCount = 0;
    bool rpmSeen = false;   // a reading with the engine running
    float lowestRpm = 0.0f; // the lowest such reading this start
    bool rpmNoted = false;  // lowestNoted holds what the log last said
    float lowestNoted = 0.0f;
    uint32_t notedAt = 0;
};

struct TelemetryState {
    ReadoutSource readout = ReadoutSource::Memory; // until a start decides
    ReadoutStart readoutStart;                     // what a start found and chose, for its log
    // Where the last scan found the pool's instruction, or null; the start report names it.
    const unsigned char* entityPoolInstruction = nullptr;
    FrameReading reading;
    MemoryFaultState faults;
    MemoryCheckState check;
    NativeFrame nativeFrame;
    NativeNotes nativeNotes;
};
extern TelemetryState telemetryState;
