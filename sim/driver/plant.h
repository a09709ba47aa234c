// Game memory for the plugin's scan: the code pattern, planted in this program's own image
// (the main module the plugin searches) with a real rip-relative displacement to a variable
// that points to an entity pool holding the scenario's vehicle.
#pragma once

// Writes the pattern into the image; without this call the scan finds nothing.
void plantPattern();
// Puts the world's vehicle into the pool with revolutions and gear at the offsets of the
// world's game build. A stale generation leaves the slot's flag one off the handle's.
void plantVehicle(bool staleGeneration);
// Where the displacement of the planted instruction points: the pool variable's address.
const void* plantedPoolVariable();
