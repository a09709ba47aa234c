#include "plant.h"

#include "sim/world.h"

#include <cstdint>
#include <cstring>

// Zero-initialised, so they sit in the image's writable data and hold no pattern until
// plantPattern writes it. The pattern is kept XOR-ed below for the same reason: a plain copy
// in the read-only data would be a second, earlier match.
static unsigned char plantedCode[64];

// The pool variable: the instruction's displacement reaches only 2 GiB, so it lives in the
// image, on a page of its own that can be made unreadable alone.
alignas(4096) static unsigned char variablePage[4096];

static const unsigned char maskedPattern[14] = {
    0x4C ^ 0x5A, 0x8B ^ 0x5A, 0x0D ^ 0x5A, 0x5A,        0x5A,        0x5A,        0x5A,
    0x44 ^ 0x5A, 0x8B ^ 0x5A, 0xC1 ^ 0x5A, 0x49 ^ 0x5A, 0x8B ^ 0x5A, 0x41 ^ 0x5A, 0x08 ^ 0x5A};
constexpr int codeOffset = 16; // not at the buffer's start, so the scan must walk to it
// Read at run time, so the compiler cannot fold the unmasked pattern into a constant.
static volatile unsigned char maskKey = 0x5A;

void plantPattern() {
    unsigned char* code = plantedCode + codeOffset;
    for (int i = 0; i < 14; ++i) code[i] = maskedPattern[i] ^ maskKey;
    // The instruction loads from its own end (code + 7) plus the displacement.
    int64_t displacement =
        reinterpret_cast<intptr_t>(variablePage) - reinterpret_cast<intptr_t>(code + 7);
    int32_t d32 = static_cast<int32_t>(displacement);
    std::memcpy(code + 3, &d32, 4);
}

// The pool as the game lays it out: items at 0, slot flags at 8, item size at 0x14.
struct EntityPool {
    unsigned char* items;
    signed char* flags;
    int32_t unused;
    int32_t itemSize;
};
static_assert(offsetof(EntityPool, itemSize) == 0x14);

constexpr int slotCount = 256;
constexpr int itemSize = 24;

// Each level on pages of its own, allocated once.
struct Level {
    unsigned char* base;
    size_t size;
};
static Level variable{variablePage, sizeof variablePage};
static Level header, flags, items, vehicle;

static void allocate(Level& level, size_t size) {
    level.size = size;
    level.base = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

static void protect(const Level& level, DWORD access) {
    DWORD old;
    VirtualProtect(level.base, level.size, access, &old);
}

// An address with nothing mapped behind it: a free region far above every allocation.
// (A region released with VirtualFree would do on Windows, but Wine keeps such regions
// mapped without access.)
static void* unmappedAddress() {
    for (uintptr_t at = 0x7FF000000000ull; at > 0x100000000ull; at -= 0x10000000000ull) {
        MEMORY_BASIC_INFORMATION m;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &m, sizeof m) && m.State == MEM_FREE)
            return reinterpret_cast<void*>(at);
    }
    return reinterpret_cast<void*>(0x10); // the first page is never mapped
}

void plantVehicle(const PlantOptions& options, bool scanned) {
    if (!header.base) {
        allocate(header, sizeof(EntityPool));
        allocate(flags, slotCount);
        allocate(items, slotCount * itemSize);
        allocate(vehicle, vehicleBytes);
    }
    Level* levels[] = {&variable, &header, &flags, &items, &vehicle};
    for (Level* level : levels) protect(*level, PAGE_READWRITE);

    const WorldState& w = simWorld();
    void* pool = options.unmappedPool ? unmappedAddress() : header.base;
    std::memcpy(variable.base, &pool, sizeof pool);
    const EntityPool planted{items.base, reinterpret_cast<signed char*>(flags.base), 0, itemSize};
    std::memcpy(header.base, &planted, sizeof planted);
    std::memset(items.base, 0, items.size);
    // Free slots carry a negative flag, as in the game.
    std::memset(flags.base, 0x80, flags.size);
    std::memset(vehicle.base, 0, vehicle.size);

    unsigned char* entity = vehicle.base + vehicleEntityAt;
    bool early = w.gameBuild <= 3;
    int rpmAt = options.rpmOffset >= 0 ? options.rpmOffset : early ? 0x7C8 : 0x7D4;
    int gearAt = options.gearOffset >= 0 ? options.gearOffset : early ? 0x792 : 0x7A0;
    std::memcpy(entity + rpmAt, &w.rpm, 4); // the scenario keeps both within reach
    std::memcpy(entity + gearAt, &w.gear, 4);

    int slot = w.vehicle >> 8;
    if (w.vehicle >= 1 && slot < slotCount) {
        int generation = w.vehicle & 0xFF;
        flags.base[slot] = static_cast<unsigned char>(
            options.staleGeneration ? (generation + 1) & 0x7F : generation);
        std::memcpy(items.base + slot * itemSize + 8, &entity, sizeof entity);
    }

    // One field's page alone: the page that holds its first byte (moved offsets may put both
    // fields on one page).
    if (options.noAccess == PoolLevel::GearField || options.noAccess == PoolLevel::RpmField) {
        size_t at = vehicleEntityAt + (options.noAccess == PoolLevel::GearField ? gearAt : rpmAt);
        protect({vehicle.base + at / vehiclePage * vehiclePage, vehiclePage}, PAGE_NOACCESS);
    } else if (options.noAccess != PoolLevel::None &&
               (options.noAccess != PoolLevel::PoolVariable || scanned)) {
        protect(*levels[static_cast<int>(options.noAccess) - 1], PAGE_NOACCESS);
    }
}
