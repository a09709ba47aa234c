// Game memory for the plugin's scan: the code pattern, planted in this program's own image
// (the main module the plugin searches) with a real rip-relative displacement to a variable
// that points to an entity pool holding the scenario's vehicle.
#pragma once

#include <vector>

// Writes the pattern into the image; without this call the scan finds nothing.
void plantPattern();
// Puts the world's vehicle into the pool with revolutions and gear at the offsets of the
// world's game build. A stale generation leaves the slot's flag one off the handle's.
void plantVehicle(bool staleGeneration);

// The vehicle's memory is kept unreadable between frames' writes, so each read the plugin
// makes faults once; the driver's exception handler notes the offset and lets it through.
// Returns true when `address` lies in the vehicle's memory and the read was noted.
bool noteVehicleRead(const void* address);
// The offsets read since the last call, in order.
std::vector<unsigned> takeVehicleReads();
// Makes the memory unreadable again after a read was let through.
void rearmVehicleWatch();
