// How often reads of game memory may fail. Under Wine a failed read is a fault, which costs
// about 15 us and shows as an exception to whatever else watches the game; a pool that a
// game update broke must fail a handful of times, not on every frame.
//
// - After any read fails, every read of game memory pauses for one second (the needle rests).
// - The revolutions and the gear each keep their own count of failed reads in a row with the
//   same pool. A failed read of the walk to the vehicle counts once for each; a failed read
//   of a field, for that field alone; a good read of a field starts that field's count again.
// - A field whose count reaches three stops alone, until the pool variable holds another
//   pool, the field is read at another offset (a reload moved rpm_offset or gear_offset) or
//   the script starts again. Once both stopped the walk stops too: only the pool variable is
//   still read, a frame at a time, to see it change.
// - A pool variable that cannot itself be read has no pool to blame: only the pause applies.
// The log says so once per script start and offset, naming what stopped and where: at most
// one line a pass (after a failure every read pauses), four a start and offset.
#pragma once

#include <cstddef>
#include <cstdint>

enum class VehicleField { Rpm, Gear };

// A read of game memory may be tried now: false during the second after a failure.
bool gameReadsAllowed();
// The offsets this frame reads the fields at, before its walk. A field at another offset
// than before starts afresh, its line in the log included: a player who moved an offset
// gets it tried, and told again if it fails too. The same offset changes nothing.
void useFieldOffsets(uintptr_t rpmOffset, uintptr_t gearOffset);
// The walk is not worth making for this pool value: both fields stopped. A different value
// starts every count afresh.
bool gameReadsStopped(uintptr_t pool);
// This field's reads stopped for this pool value.
bool fieldReadsStopped(VehicleField field, uintptr_t pool);
// A read of the walk failed. `pool` is the pool value of the walk, or 0 when the pool
// variable itself (at `address`) could not be read.
void noteFailedRead(uintptr_t pool, uintptr_t address);
// A read of the field at `offset` in the vehicle failed, with the walk's `pool`.
void noteFailedRead(VehicleField field, uintptr_t pool, uintptr_t offset);
// The field was read: the pool works for it, its count of failures starts again.
void noteFieldRead(VehicleField field);
// At every scan of the game's image, so at every script start: nothing has failed yet.
void resetMemoryFaults();
