// What a guarded read of game memory costs, against a plain load through the same call path,
// and what each way of guarding refuses. A frame walks the pool once, as entityAddress and
// the two readers issue the reads: the pool variable (8 bytes), the pool's header (24), the
// slot's flag (1), the item's entity (8), then the revolutions and the gear (4 each). The
// guarded side is the platform seam's readGameMemory, guarded as the library entry chooses
// (under Wine: the fault table); the plain side a copy with no guard at all. Both are
// called through the same pointer, and each figure is the median of many batches of frames.
// Printed, not asserted; `make bench` runs it under Wine. Prints last:
//   "bench: guarded_read ratio_to_plain=R"
#include "platform/platform.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
using Read = bool (*)(uintptr_t address, void* out, size_t size);

// What the walk would cost unguarded. Out of line, as the guarded copy is.
__attribute__((noinline)) bool readPlain(uintptr_t address, void* out, size_t size) {
    std::memcpy(out, reinterpret_cast<const void*>(address), size);
    return true;
}

bool readProcessMemory(uintptr_t address, void* out, size_t size) {
    SIZE_T got = 0;
    return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), out, size,
                             &got) &&
           got == size;
}

// The game's pool as the plugin walks it.
struct Pool {
    unsigned char* items;
    signed char* flags;
    int32_t unused;
    int32_t itemSize;
};
static_assert(sizeof(Pool) == 24);
unsigned char items[256 * 24];
signed char flags[256];
Pool pool{items, flags, 0, 24};
Pool* poolVariable = &pool;
unsigned char* vehicle;

// Read through a volatile pointer, so the compiler cannot specialise the walk for either
// side and inline the plain copy into it.
Read volatile chosen;

template <typename T> bool load(Read read, uintptr_t address, T& value) {
    return read(address, &value, sizeof value);
}

// One frame's reads, in the plugin's order and sizes.
__attribute__((noinline)) float frame(int handle) {
    const Read read = chosen;
    uintptr_t p = 0, entity = 0;
    Pool header;
    signed char flag = 0;
    if (!load(read, reinterpret_cast<uintptr_t>(&poolVariable), p) || !p) return 0;
    if (!load(read, p, header)) return 0;
    const int slot = handle >> 8;
    if (!load(read, uintptr_t(header.flags) + uintptr_t(intptr_t(slot)), flag)) return 0;
    if (flag < 0 || flag != (handle & 0xFF)) return 0;
    const uintptr_t item = uintptr_t(header.items) +
                           uintptr_t(intptr_t(int32_t(uint32_t(slot) * uint32_t(header.itemSize))));
    if (!load(read, item + 8, entity) || !entity) return 0;
    float rpm = 0;
    int gear = 0;
    if (!load(read, entity + 0x7D4, rpm)) return 0;
    if (!load(read, entity + 0x7A0, gear)) return rpm;
    return rpm + float(gear);
}

double now() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return double(t.QuadPart) / double(f.QuadPart);
}

double median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

volatile float sink;

// Seconds a frame, for one batch of `frames` frames.
double batch(Read read, int frames) {
    chosen = read;
    double start = now();
    for (int i = 0; i < frames; ++i) sink = sink + frame(0x0203);
    return (now() - start) / frames;
}
} // namespace

int main() {
    attachGuardedReads(runningUnderWine());
    vehicle = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 0x1000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    const float rpm = 0.5f;
    const int gear = 3;
    std::memcpy(vehicle + 0x7D4, &rpm, 4);
    std::memcpy(vehicle + 0x7A0, &gear, 4);
    flags[2] = 3;
    std::memcpy(items + 2 * 24 + 8, &vehicle, sizeof vehicle);
    for (Read r : {readGameMemory, readPlain, readProcessMemory}) {
        chosen = r;
        if (frame(0x0203) != 3.5f) {
            std::printf("bench: the walk read the wrong values\n");
            return 1;
        }
    }

    // Guarded and plain batches taken in turns, so both meet the same conditions.
    const int batches = 2001, perBatch = 500;
    std::vector<double> guarded, plain;
    for (int b = 0; b < batches; ++b) {
        guarded.push_back(batch(readGameMemory, perBatch));
        plain.push_back(batch(readPlain, perBatch));
    }
    const double guardedFrame = median(guarded), plainFrame = median(plain);
    std::vector<double> kernel;
    for (int b = 0; b < 21; ++b) kernel.push_back(batch(readProcessMemory, 10));
    const double kernelFrame = median(kernel);

    // A read that faults: the handler's round trip.
    auto* closed = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 0x1000, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS));
    const int faults = 2000;
    uint64_t out = 0;
    double start = now();
    for (int i = 0; i < faults; ++i) readGameMemory(uintptr_t(closed), &out, sizeof out);
    const double faultRead = (now() - start) / faults;

    std::printf("Reads of game memory guarded by %s\n", guardedReadName());
    std::printf("Per frame: 6 reads (one pool walk of four reads, two vehicle fields); medians "
                "of %d batches of %d frames\n",
                batches, perBatch);
    std::printf("%-36s %10.1f ns a frame, %9.1f ns a read\n", "plain copy (memcpy, no guard)",
                plainFrame * 1e9, plainFrame * 1e9 / 6);
    std::printf("%-36s %10.1f ns a frame, %9.1f ns a read\n", "guarded (readGameMemory)",
                guardedFrame * 1e9, guardedFrame * 1e9 / 6);
    std::printf("%-36s %10.1f ns a frame, %9.1f ns a read\n", "ReadProcessMemory, own process",
                kernelFrame * 1e9, kernelFrame * 1e9 / 6);
    std::printf("%-36s %10.1f ns a read\n", "guarded, a read that faults", faultRead * 1e9);

    // What each refuses. A reserved region, a released one, no access and a guard page.
    auto* region =
        static_cast<unsigned char*>(VirtualAlloc(nullptr, 0x10000, MEM_RESERVE, PAGE_NOACCESS));
    VirtualAlloc(region, 0x1000, MEM_COMMIT, PAGE_READWRITE);
    VirtualAlloc(region + 0x2000, 0x1000, MEM_COMMIT, PAGE_NOACCESS);
    VirtualAlloc(region + 0x4000, 0x3000, MEM_COMMIT, PAGE_READWRITE);
    DWORD old;
    VirtualProtect(region + 0x5000, 0x1000, PAGE_READWRITE | PAGE_GUARD, &old);
    auto* released = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 0x1000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    VirtualFree(released, 0, MEM_RELEASE);
    const struct {
        const char* what;
        uintptr_t address;
    } probes[] = {
        {"committed, read-write", uintptr_t(region)},
        {"across committed into reserved", uintptr_t(region) + 0xFFC},
        {"reserved, not committed", uintptr_t(region) + 0x1000},
        {"no access", uintptr_t(region) + 0x2000},
        {"released", uintptr_t(released)},
        {"the first page (null + 0x10)", 0x10},
        {"non-canonical", uintptr_t(0x8000000000000000ull)},
        {"guard page", uintptr_t(region) + 0x5000},
    };
    std::printf("\nReadable?                              guarded   ReadProcessMemory\n");
    for (const auto& p : probes) {
        unsigned char bytes[8];
        const bool byGuard = readGameMemory(p.address, bytes, sizeof bytes);
        // The guarded read sets a guard page's flag back, so the kernel's read meets it too.
        const bool byKernel = readProcessMemory(p.address, bytes, sizeof bytes);
        std::printf("%-38s %-9s %s\n", p.what, byGuard ? "yes" : "no", byKernel ? "yes" : "no");
    }

    std::printf("bench: guarded_read ratio_to_plain=%.2f\n", guardedFrame / plainFrame);
    return 0;
}
