// Game memory for the plugin's scan: the code pattern, planted in this program's own image
// (the main module the plugin searches) with a real rip-relative displacement to a variable
// that points to an entity pool holding the scenario's vehicle.
#pragma once

#include <windows.h>

// Writes the pattern into the image; without this call the scan finds nothing.
void plantPattern();

// The five steps of the plugin's walk, each planted on pages of its own, so that any one of
// them can be made unreadable: the pool variable (in the image), the pool's header, the slot
// flags, the items, the vehicle's fields. The vehicle is planted so that the gear and the
// revolutions lie on two pages, and either page alone can be made unreadable too.
enum class PoolLevel {
    None,
    PoolVariable,
    PoolHeader,
    SlotFlags,
    Item,
    VehicleField,
    GearField,
    RpmField
};

// How the vehicle is planted. A stale generation leaves the slot's flag one off the
// handle's; an unmapped pool leaves the variable pointing at memory that is not mapped at
// all; a level without access faults any read of it (one that skipped the plugin's guard
// ends the run); an offset of 0 or more puts that field there instead of at the build's
// offset, as a game update would move it.
struct PlantOptions {
    bool staleGeneration = false;
    bool unmappedPool = false;
    PoolLevel noAccess = PoolLevel::None;
    int rpmOffset = -1, gearOffset = -1;
};
// Puts the world's vehicle into the pool with revolutions and gear at their offsets, and
// only there: the rest of the vehicle's memory is zero. The plugin's scan reads every byte
// of the image, at load and as the script starts (frame 0), so the pool variable's page is
// closed only once `scanned`.
void plantVehicle(const PlantOptions& options, bool scanned);

// The vehicle's memory: the entity starts 0x7B0 before the end of its first page, so the
// gear (0x7A0, or 0x792) lies on that page and the revolutions (0x7D4, or 0x7C8) on the next,
// as they may in the game. Room for every offset a player may set, 0x3FFF and its 4 bytes.
constexpr size_t vehiclePage = 4096;
constexpr size_t vehicleEntityAt = vehiclePage - 0x7B0;
constexpr size_t vehicleBytes = 0x5000;
static_assert(vehicleEntityAt + 0x3FFF + 4 <= vehicleBytes);
