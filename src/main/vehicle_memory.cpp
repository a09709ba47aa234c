/*
 * Finds the variable that points to the game's entity pool by a byte pattern in the main module,
 * then turns the current vehicle's handle into an address and reads revolutions and gear at
 * offsets from it. scanEntityPool must have found a match first; until then both readings are
 * zero.
 */
#include "main/vehicle_memory.h"

#include "host/host.h"
#include "main/hud_state.h"
#include "main/pattern_scan.h"
#include "platform/platform.h"
#include "settings/settings.h"

#include <cstring>

MemoryPattern entityPoolPattern = {
    "xxx????xxxxxxx",
    {0x4C, 0x8B, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x44, 0x8B, 0xC1, 0x49, 0x8B, 0x41, 0x08},
    nullptr,
};

const unsigned char* resolveEntityPool(const unsigned char* image, size_t size) {
    const unsigned char* match =
        findPatternIn(image, size, entityPoolPattern.bytes, entityPoolPattern.mask);
    if (!match) return nullptr;
    // Bytes 3..6 are the displacement, relative to the end of the 7-byte instruction.
    int32_t displacement;
    std::memcpy(&displacement, match + 3, sizeof displacement);
    // With the match at image+0x1000 and a displacement of 0x200, the variable lies at
    // image+0x1207.
    return match + 7 + displacement;
}

void scanEntityPool() {
    ImageRange image = mainModuleImage();
    entityPoolPattern.address = resolveEntityPool(image.base, image.size);
}

// The parts of the game's pool that are read.
constexpr size_t poolItems = 0, poolFlags = 8, poolItemSize = 0x14, itemEntity = 8;

template <typename T> static T load(uintptr_t address) {
    T value;
    std::memcpy(&value, reinterpret_cast<const void*>(address), sizeof value);
    return value;
}

// Handle 0x1203 means slot 0x12, whose flag byte must be 3; with items of 0x20 bytes its item
// starts 0x240 into the array. Returns 0 where no entity can be found.
uintptr_t entityAddress(int handle) {
    if (!entityPoolPattern.address) return 0;
    uintptr_t pool = load<uintptr_t>(reinterpret_cast<uintptr_t>(entityPoolPattern.address));
    if (!pool) return 0;
    int slot = handle >> 8;
    int generation = handle & 0xFF;
    signed char flag = load<signed char>(load<uintptr_t>(pool + poolFlags) + slot);
    // The flag is signed, so a byte of 0x80 or more marks a slot that matches no handle.
    if (flag < 0 || flag != generation) return 0;
    int32_t itemSize = load<int32_t>(pool + poolItemSize);
    // The product is taken in 32 bits, as the game computes it.
    int32_t offset =
        static_cast<int32_t>(static_cast<uint32_t>(slot) * static_cast<uint32_t>(itemSize));
    uintptr_t item = load<uintptr_t>(pool + poolItems) + static_cast<intptr_t>(offset);
    return load<uintptr_t>(item + itemEntity);
}

// A stored offset that offsetOverride turns into 0 gives way to the build's own.
uintptr_t rpmOffsetInUse(int build) {
    int stored = offsetOverride(Settings.rpm_offset);
    return stored ? static_cast<uintptr_t>(stored) : rpmOffset(build);
}

uintptr_t gearOffsetInUse(int build) {
    int stored = offsetOverride(Settings.gear_offset);
    return stored ? static_cast<uintptr_t>(stored) : gearOffset(build);
}

float readVehicleRpm() {
    int build = getGameVersion();
    uintptr_t entity = entityAddress(HudState.vehicle);
    return entity ? load<float>(entity + rpmOffsetInUse(build)) : 0.0f;
}

int readVehicleGear() {
    int build = getGameVersion();
    uintptr_t entity = entityAddress(HudState.vehicle);
    return entity ? load<int>(entity + gearOffsetInUse(build)) : 0;
}
