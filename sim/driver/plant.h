// Game memory for the plugin's scan: the code pattern, planted in this program's own image
// (the main module the plugin searches) with a real rip-relative displacement to a variable
// that points to an entity pool holding the scenario's vehicle.
#pragma once

#include <vector>

// Writes the pattern into the image; without this call the scan finds nothing.
void plantPattern();
// Puts the world's vehicle into the pool with revolutions and gear at the offsets of the
// world's game build. A stale generation leaves the slot's flag one off the handle's; an
// unmapped pool leaves the variable pointing at memory that is not mapped at all.
void plantVehicle(bool staleGeneration, bool unmappedPool);

// The plugin reads game memory through ReadProcessMemory; the driver's stand-in for it
// notes each read that lies in the vehicle's memory before passing it on.
void noteVehicleRead(const void* address);
// The offsets read since the last call, in order.
std::vector<unsigned> takeVehicleReads();
// Reads the real call refused (memory not readable), and their count since the last call.
void noteRefusedRead();
int takeRefusedReads();
