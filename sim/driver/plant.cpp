#include "plant.h"

#include "sim/world.h"

#include <cstdint>
#include <cstring>

#include <windows.h>

// Zero-initialised, so they sit in the image's writable data and hold no pattern until
// plantPattern writes it. The pattern is kept XOR-ed below for the same reason: a plain copy
// in the read-only data would be a second, earlier match.
static unsigned char plantedCode[64];
static void* plantedPool;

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
        reinterpret_cast<intptr_t>(&plantedPool) - reinterpret_cast<intptr_t>(code + 7);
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
static unsigned char items[slotCount * itemSize];
static signed char flags[slotCount];
static EntityPool pool{items, flags, 0, itemSize};

// One page of its own, so that reads of it are told from reads of anything else.
static unsigned char* vehicleMemory;
constexpr size_t vehiclePage = 0x1000;
static std::vector<unsigned> vehicleReads;

static int refusedReads;

void noteVehicleRead(const void* address) {
    auto* a = static_cast<const unsigned char*>(address);
    if (vehicleMemory && a >= vehicleMemory && a < vehicleMemory + vehiclePage)
        vehicleReads.push_back(static_cast<unsigned>(a - vehicleMemory));
}

void noteRefusedRead() { ++refusedReads; }

int takeRefusedReads() {
    int n = refusedReads;
    refusedReads = 0;
    return n;
}

std::vector<unsigned> takeVehicleReads() {
    std::vector<unsigned> reads;
    reads.swap(vehicleReads);
    return reads;
}

// An address with nothing mapped behind it: a free region far above every allocation.
// (A region released with VirtualFree would do on Windows, but Wine keeps such regions
// mapped without access, and its ReadProcessMemory reads them as zeros.)
static void* unmappedAddress() {
    for (uintptr_t at = 0x7FF000000000ull; at > 0x100000000ull; at -= 0x10000000000ull) {
        MEMORY_BASIC_INFORMATION m;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &m, sizeof m) && m.State == MEM_FREE)
            return reinterpret_cast<void*>(at);
    }
    return reinterpret_cast<void*>(0x10); // the first page is never mapped
}

void plantVehicle(const PlantOptions& options) {
    const WorldState& w = simWorld();
    plantedPool = options.unmappedPool ? unmappedAddress() : &pool;
    std::memset(items, 0, sizeof items);
    // Free slots carry a negative flag, as in the game.
    std::memset(flags, 0x80, sizeof flags);
    if (!vehicleMemory)
        vehicleMemory = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, vehiclePage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::memset(vehicleMemory, 0, vehiclePage);

    bool early = w.gameBuild <= 3;
    int rpmAt = options.rpmOffset >= 0 ? options.rpmOffset : early ? 0x7C8 : 0x7D4;
    int gearAt = options.gearOffset >= 0 ? options.gearOffset : early ? 0x792 : 0x7A0;
    if (static_cast<size_t>(rpmAt) + 4 <= vehiclePage)
        std::memcpy(vehicleMemory + rpmAt, &w.rpm, 4);
    if (static_cast<size_t>(gearAt) + 4 <= vehiclePage)
        std::memcpy(vehicleMemory + gearAt, &w.gear, 4);

    int slot = w.vehicle >> 8;
    if (w.vehicle < 1 || slot >= slotCount) return;
    int generation = w.vehicle & 0xFF;
    flags[slot] =
        static_cast<signed char>(options.staleGeneration ? (generation + 1) & 0x7F : generation);
    unsigned char* entity = vehicleMemory;
    std::memcpy(items + slot * itemSize + 8, &entity, sizeof entity);
}
