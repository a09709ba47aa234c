#include "telemetry/vehicle_memory.h"

#include "host/host.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "state/hud_state.h"
#include "telemetry/memory_faults.h"
#include "telemetry/pattern_scan.h"
#include "telemetry/telemetry_state.h"

#include <cstring>

MemoryPattern entityPoolPattern = {
    "xxx????xxxxxxx",
    {0x4C, 0x8B, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x44, 0x8B, 0xC1, 0x49, 0x8B, 0x41, 0x08},
    nullptr,
};

static const unsigned char* findInstruction(const unsigned char* image, size_t size) {
    return findPatternIn(image, size, entityPoolPattern.bytes, entityPoolPattern.mask);
}

// Bytes 3..6 of the instruction are the displacement, relative to its end (7 bytes on).
static const unsigned char* poolVariable(const unsigned char* instruction) {
    if (!instruction) return nullptr;
    int32_t displacement;
    std::memcpy(&displacement, instruction + 3, sizeof displacement);
    return instruction + 7 + displacement;
}

void scanEntityPool() {
    ImageRange image = mainModuleImage();
    telemetryState.entityPoolInstruction = findInstruction(image.base, image.size);
    entityPoolPattern.address = poolVariable(telemetryState.entityPoolInstruction);
    resetMemoryFaults(); // a new start: what failed before is forgiven
    startFrameReads();
}

// The parts of the game's pool that are read: its first 24 bytes, and in an item the entity.
struct PoolHeader {
    uintptr_t items;  // 0: the item storage
    uintptr_t flags;  // 8: one signed byte per slot
    int32_t unused;   // 0x10
    int32_t itemSize; // 0x14
};
static_assert(sizeof(PoolHeader) == 24);
constexpr uintptr_t itemEntity = 8;

// Every read of the game's memory goes through the guarded read: an address that leads
// nowhere reads as "unreadable", which the walk treats as it treats a missing pool.
template <typename T> static bool load(uintptr_t address, T& value) {
    return readGameMemory(address, &value, sizeof value);
}

// A read of the walk, noted when it fails: `pool` 0 for the pool variable itself.
template <typename T> static bool walkLoad(uintptr_t address, T& value, uintptr_t pool) {
    if (load(address, value)) return true;
    noteFailedRead(pool, address);
    return false;
}

// The walk from the pool variable to the entity; `pool` is left holding the pool it went
// through (0 when it got no pool).
static uintptr_t walkPool(int handle, uintptr_t& pool) {
    pool = 0;
    if (!entityPoolPattern.address || !gameReadsAllowed()) return 0;
    const auto variable = reinterpret_cast<uintptr_t>(entityPoolPattern.address);
    uintptr_t value = 0;
    if (!walkLoad(variable, value, 0) || !value || gameReadsStopped(value)) return 0;
    pool = value;
    // The header in one read: under Windows each guarded read is a call into the kernel.
    PoolHeader header;
    if (!walkLoad(pool, header, pool)) return 0;
    int slot = handle >> 8;
    int generation = handle & 0xFF;
    // Addresses are sums modulo 2^64, as the game's own code forms them; a slot beyond the
    // pool, or a negative one, is just an address the guarded read may refuse.
    signed char flag = 0;
    if (!walkLoad(header.flags + static_cast<uintptr_t>(static_cast<intptr_t>(slot)), flag, pool))
        return 0;
    if (flag < 0 || flag != generation) return 0;
    // The product is taken in 32 bits, as the game computes it.
    int32_t offset =
        static_cast<int32_t>(static_cast<uint32_t>(slot) * static_cast<uint32_t>(header.itemSize));
    uintptr_t item = header.items + static_cast<uintptr_t>(static_cast<intptr_t>(offset));
    uintptr_t entity = 0;
    return walkLoad(item + itemEntity, entity, pool) ? entity : 0;
}

uintptr_t entityAddress(int handle) {
    uintptr_t pool;
    return walkPool(handle, pool);
}

uintptr_t rpmOffsetInUse(int gameVersion) {
    int stored = offsetOverride(Settings.rpm_offset);
    return stored ? static_cast<uintptr_t>(stored) : rpmOffset(gameVersion);
}

uintptr_t gearOffsetInUse(int gameVersion) {
    int stored = offsetOverride(Settings.gear_offset);
    return stored ? static_cast<uintptr_t>(stored) : gearOffset(gameVersion);
}

namespace {

const FrameReading& walked() {
    if (!telemetryState.reading.walked) {
        telemetryState.reading.walked = true;
        telemetryState.reading.gameVersion = getGameVersion();
        // A reload may have moved a field since the last frame: its budget follows it.
        telemetryState.reading.rpmAt = rpmOffsetInUse(telemetryState.reading.gameVersion);
        telemetryState.reading.gearAt = gearOffsetInUse(telemetryState.reading.gameVersion);
        useFieldOffsets(telemetryState.reading.rpmAt, telemetryState.reading.gearAt);
        telemetryState.reading.entity = walkPool(HudState.vehicle, telemetryState.reading.pool);
    }
    return telemetryState.reading;
}

// A field of the frame's vehicle; false when there is none, its reads stopped or it cannot
// be read. Each field keeps its own count of failures (memory_faults.h).
template <typename T> bool readField(VehicleField field, uintptr_t offset, T& value) {
    const FrameReading& r = walked();
    value = T{};
    if (!r.entity || !gameReadsAllowed() || fieldReadsStopped(field, r.pool)) return false;
    if (!load(r.entity + offset, value)) {
        noteFailedRead(field, r.pool, offset);
        value = T{};
        return false;
    }
    noteFieldRead(field);
    return true;
}
} // namespace

void startFrameReads() { telemetryState.reading = FrameReading{}; }

bool readMemoryRpm(float& out) {
    FrameReading& reading = telemetryState.reading;
    if (!reading.rpmAsked) {
        reading.rpmRead = readField(VehicleField::Rpm, walked().rpmAt, reading.rpm);
        reading.rpmAsked = true;
    }
    out = reading.rpm;
    return reading.rpmRead;
}

bool readMemoryGear(int& out) {
    FrameReading& reading = telemetryState.reading;
    if (!reading.gearAsked) {
        reading.gearRead = readField(VehicleField::Gear, walked().gearAt, reading.gear);
        reading.gearAsked = true;
    }
    out = reading.gear;
    return reading.gearRead;
}

bool rpmReadThisFrame(float& out, uintptr_t& offset) {
    out = telemetryState.reading.rpm;
    offset = telemetryState.reading.rpmAt;
    return telemetryState.reading.rpmRead;
}

bool gearReadThisFrame(int& out, uintptr_t& offset) {
    out = telemetryState.reading.gear;
    offset = telemetryState.reading.gearAt;
    return telemetryState.reading.gearRead;
}
