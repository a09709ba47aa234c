// Game memory for the plugin's scan: the code pattern, planted in this program's own image
// (the main module the plugin searches) with a real rip-relative displacement to a variable
// that points to an entity pool holding the scenario's vehicle.
#pragma once

#include <vector>

// Writes the pattern into the image; without this call the scan finds nothing.
void plantPattern();
// How the vehicle is planted. A stale generation leaves the slot's flag one off the
// handle's; an unmapped pool leaves the variable pointing at memory that is not mapped at
// all; an offset of 0 or more puts that field there instead of at the build's offset, as a
// game update would move it.
struct PlantOptions {
    bool staleGeneration = false;
    bool unmappedPool = false;
    int rpmOffset = -1, gearOffset = -1;
};
// Puts the world's vehicle into the pool with revolutions and gear at their offsets.
void plantVehicle(const PlantOptions& options);

// The plugin reads game memory through ReadProcessMemory; the driver's stand-in for it
// notes each read that lies in the vehicle's memory before passing it on.
void noteVehicleRead(const void* address);
// The offsets read since the last call, in order.
std::vector<unsigned> takeVehicleReads();
// Reads the real call refused (memory not readable), and their count since the last call.
void noteRefusedRead();
int takeRefusedReads();
