// Engine revolutions and gear, read straight from the vehicle's memory.
//
// The game keeps its entity pool behind a variable that one instruction loads
// (mov r9, [rip + disp32]); scanEntityPool() finds that instruction in the game's image and
// resolves the variable's address. entityAddress() then turns a handle into the entity's
// memory through the pool, and the two readers pick the field offsets by game version. Every
// read of the walk is guarded (readGameMemory): memory that cannot be read gives 0, as a
// missing pool does, and few failures are allowed (memory_faults.h). The scan alone reads
// the game's image directly: it is the game's own code, mapped for as long as the game runs.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemoryPattern {
    const char* mask;
    unsigned char bytes[14];
    const unsigned char* address; // the variable holding the pool pointer; null until found
};

extern MemoryPattern entityPoolPattern;

// Searches the game's main module and stores the result in entityPoolPattern.address.
void scanEntityPool();

uintptr_t entityAddress(int handle); // 0 for a free, reused or empty slot
// The pool is walked at most once a frame, on the first of these two reads, and each field
// read at most once; each frame starts with startFrameReads(). Each answers whether it read:
// false (and `out` 0) for no pool, reads paused or stopped, no entity, or a failed read of
// the field itself.
void startFrameReads();
bool readMemoryRpm(float& out);
bool readMemoryGear(int& out);
// What this frame's reads found, and at which offset, reading nothing: false for a field
// not read or not asked.
bool rpmReadThisFrame(float& out, uintptr_t& offset);
bool gearReadThisFrame(int& out, uintptr_t& offset);

// Field offsets in vehicle memory by the host's game version: an index into its list of the
// game's releases (getGameVersion), not the game's build number. Versions up to 3 use the
// earlier layout.
constexpr uintptr_t rpmOffset(int gameVersion) { return gameVersion <= 3 ? 0x7C8 : 0x7D4; }
constexpr uintptr_t gearOffset(int gameVersion) { return gameVersion <= 3 ? 0x792 : 0x7A0; }
// The offsets read: rpm_offset and gear_offset from the settings where they name one,
// otherwise the game version's.
uintptr_t rpmOffsetInUse(int gameVersion);
uintptr_t gearOffsetInUse(int gameVersion);
