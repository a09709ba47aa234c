// How often reads of game memory may fail. Under Wine a failed read is a fault, which costs
// about 15 us and shows as an exception to whatever else watches the game; a pool that a
// game update broke must fail a handful of times, not on every frame.
//
// - After any read fails, every read of game memory pauses for one second (the needle rests).
// - After three failed walks in a row with the same pool, reads stop until the pool variable
//   holds another pool or the script starts again. Only the pool variable is still read, a
//   frame at a time, to see it change.
// - A pool variable that cannot itself be read has no pool to blame: only the pause applies.
// The log says so once per script start, with the address.
#pragma once

#include <cstddef>
#include <cstdint>

// A read of game memory may be tried now: false during the second after a failure.
bool gameReadsAllowed();
// Reads stopped for this pool value; a different value starts its count afresh.
bool gameReadsStopped(uintptr_t pool);
// A read of game memory failed. `pool` is the pool value of the walk, or 0 when the pool
// variable itself (at `address`) could not be read.
void noteFailedRead(uintptr_t pool, uintptr_t address);
// A walk read the vehicle's field: the pool works, its count of failures starts again.
void noteFieldRead();
// At every scan of the game's image, so at every script start: nothing has failed yet.
void resetMemoryFaults();
// The next line for the log that the failures call for (at most two a start), copied into
// `out`; false when there is none. The frame update writes them: the log is the top's.
constexpr size_t memoryNoteSize = 160;
bool takeMemoryNote(char (&out)[memoryNoteSize]);
