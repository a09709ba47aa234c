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

// Pages of their own, room for every offset a player may set (up to 0x3FFF), kept
// unreadable between the plugin's guarded reads: a read that bypasses them faults, and the
// run fails naming the fault.
static unsigned char* vehicleMemory;
static std::vector<unsigned> vehicleReads;

static void protectVehicle(DWORD access) {
    DWORD old;
    VirtualProtect(vehicleMemory, vehicleBytes, access, &old);
}

static int refusedReads;

// Whether [address, address + size) touches the vehicle's memory; its first byte there is
// noted as an offset.
static bool noteVehicleRead(const void* address, size_t size) {
    auto a = reinterpret_cast<uintptr_t>(address);
    auto v = reinterpret_cast<uintptr_t>(vehicleMemory);
    if (!vehicleMemory || size == 0 || a >= v + vehicleBytes || a + size <= v) return false;
    vehicleReads.push_back(static_cast<unsigned>(a > v ? a - v : 0));
    return true;
}

BOOL plantedReadProcessMemory(HANDLE process, const void* address, void* buffer, SIZE_T size,
                              SIZE_T* done) {
    const bool vehicle = noteVehicleRead(address, size);
    if (vehicle) protectVehicle(PAGE_READWRITE);
    BOOL ok = ReadProcessMemory(process, address, buffer, size, done);
    if (vehicle) protectVehicle(PAGE_NOACCESS);
    if (!ok) ++refusedReads;
    return ok;
}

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
            VirtualAlloc(nullptr, vehicleBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    protectVehicle(PAGE_READWRITE);
    std::memset(vehicleMemory, 0, vehicleBytes);

    bool early = w.gameBuild <= 3;
    int rpmAt = options.rpmOffset >= 0 ? options.rpmOffset : early ? 0x7C8 : 0x7D4;
    int gearAt = options.gearOffset >= 0 ? options.gearOffset : early ? 0x792 : 0x7A0;
    std::memcpy(vehicleMemory + rpmAt, &w.rpm, 4); // the scenario keeps both within reach
    std::memcpy(vehicleMemory + gearAt, &w.gear, 4);

    protectVehicle(PAGE_NOACCESS);

    int slot = w.vehicle >> 8;
    if (w.vehicle < 1 || slot >= slotCount) return;
    int generation = w.vehicle & 0xFF;
    flags[slot] =
        static_cast<signed char>(options.staleGeneration ? (generation + 1) & 0x7F : generation);
    unsigned char* entity = vehicleMemory;
    std::memcpy(items + slot * itemSize + 8, &entity, sizeof entity);
}
