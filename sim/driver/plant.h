// Game memory for the plugin's scan: the code pattern, planted in this program's own image
// (the main module the plugin searches) with a real rip-relative displacement to a variable
// that points to an entity pool holding the scenario's vehicle.
#pragma once

#include <windows.h>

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

// The vehicle's memory: room for every offset a player may set, 0x3FFF and its 4 bytes.
constexpr size_t vehicleBytes = 0x5000;

// The plugin's guarded read of game memory, standing in for its ReadProcessMemory: notes a
// read that touches the vehicle's memory and opens it for that read only, then does the
// real call, which fails quietly on memory that is not there.
BOOL plantedReadProcessMemory(HANDLE process, const void* address, void* buffer, SIZE_T size,
                              SIZE_T* done);
// The vehicle offsets read since the last call, in order.
std::vector<unsigned> takeVehicleReads();
// The reads refused since the last call (memory not readable).
int takeRefusedReads();
