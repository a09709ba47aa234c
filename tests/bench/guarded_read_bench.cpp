// What a guarded read of the game's memory costs, and what each way of guarding refuses:
// ReadProcessMemory on our own process against VirtualQuery with a cache of the pages found
// readable (emptied every frame, since the game frees memory between frames). A frame of
// the plugin makes 10 reads: two walks of the entity pool (the variable, the pool's header,
// the slot's flag, the item's entity) and one read of each vehicle field. Printed, not
// asserted; `make bench` runs it under Wine.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
using Read = bool (*)(uintptr_t address, void* out, size_t size);

bool readProcessMemory(uintptr_t address, void* out, size_t size) {
    SIZE_T got = 0;
    return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), out, size,
                             &got) &&
           got == size;
}

// Pages found readable since the frame began.
uintptr_t cachedPages[32];
int cachedCount;

bool readableProtection(DWORD p) {
    if (p & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    return p & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY);
}

bool pageReadable(uintptr_t page) {
    for (int i = 0; i < cachedCount; ++i)
        if (cachedPages[i] == page) return true;
    MEMORY_BASIC_INFORMATION m;
    if (!VirtualQuery(reinterpret_cast<const void*>(page), &m, sizeof m) || m.State != MEM_COMMIT ||
        !readableProtection(m.Protect))
        return false;
    if (cachedCount < 32) cachedPages[cachedCount++] = page;
    return true;
}

bool readWithQuery(uintptr_t address, void* out, size_t size) {
    if (size == 0 || address + size < address) return false;
    for (uintptr_t page = address & ~uintptr_t(0xFFF);; page += 0x1000) {
        if (!pageReadable(page)) return false;
        if (page == ((address + size - 1) & ~uintptr_t(0xFFF))) break;
    }
    std::memcpy(out, reinterpret_cast<const void*>(address), size);
    return true;
}

bool readPlain(uintptr_t address, void* out, size_t size) {
    std::memcpy(out, reinterpret_cast<const void*>(address), size);
    return true;
}

// The game's pool as the plugin walks it.
struct Pool {
    unsigned char* items;
    signed char* flags;
    int32_t unused;
    int32_t itemSize;
};
unsigned char items[256 * 24];
signed char flags[256];
Pool pool{items, flags, 0, 24};
Pool* poolVariable = &pool;
unsigned char* vehicle;

template <typename T> bool load(Read read, uintptr_t address, T& value) {
    return read(address, &value, sizeof value);
}

uintptr_t walk(Read read, int handle) {
    uintptr_t p = 0, e = 0;
    Pool header;
    signed char flag = 0;
    if (!load(read, reinterpret_cast<uintptr_t>(&poolVariable), p) || !p) return 0;
    if (!load(read, p, header)) return 0;
    if (!load(read, uintptr_t(header.flags) + uintptr_t(intptr_t(handle >> 8)), flag)) return 0;
    if (flag != (handle & 0xFF)) return 0;
    uintptr_t item =
        uintptr_t(header.items) +
        uintptr_t(intptr_t(int32_t(uint32_t(handle >> 8) * uint32_t(header.itemSize))));
    return load(read, item + 8, e) ? e : 0;
}

float frame(Read read) {
    cachedCount = 0;
    float rpm = 0;
    int gear = 0;
    if (uintptr_t e = walk(read, 0x0203)) load(read, e + 0x7D4, rpm);
    if (uintptr_t e = walk(read, 0x0203)) load(read, e + 0x7A0, gear);
    return rpm + float(gear);
}

double seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

void time(const char* name, Read read, int frames) {
    volatile float sink = 0;
    double start = seconds();
    for (int i = 0; i < frames; ++i) sink = sink + frame(read);
    double perFrame = (seconds() - start) / frames;
    std::printf("%-34s %9.3f us a frame, %8.3f us a read\n", name, perFrame * 1e6,
                perFrame * 1e6 / 10);
}
} // namespace

int main() {
    vehicle = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 0x1000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    float rpm = 0.5f;
    int gear = 3;
    std::memcpy(vehicle + 0x7D4, &rpm, 4);
    std::memcpy(vehicle + 0x7A0, &gear, 4);
    flags[2] = 3;
    std::memcpy(items + 2 * 24 + 8, &vehicle, sizeof vehicle);
    if (frame(readProcessMemory) != 3.5f || frame(readWithQuery) != 3.5f) {
        std::printf("the walk read the wrong values\n");
        return 1;
    }

    std::printf("Per frame: 10 reads (two pool walks of four reads, two vehicle fields)\n");
    time("plain loads (unguarded)", readPlain, 2000000);
    time("VirtualQuery, page cache per frame", readWithQuery, 200000);
    time("ReadProcessMemory, own process", readProcessMemory, 20000);

    // What each refuses. A reserved region, a released one, no access and a guard page.
    auto* region =
        static_cast<unsigned char*>(VirtualAlloc(nullptr, 0x10000, MEM_RESERVE, PAGE_NOACCESS));
    VirtualAlloc(region, 0x1000, MEM_COMMIT, PAGE_READWRITE);
    VirtualAlloc(region + 0x2000, 0x1000, MEM_COMMIT, PAGE_NOACCESS);
    VirtualAlloc(region + 0x3000, 0x1000, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD);
    auto* released = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 0x1000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    VirtualFree(released, 0, MEM_RELEASE);
    // A free region high above every allocation, as VirtualQuery reports it.
    uintptr_t freeHigh = 0;
    for (uintptr_t at = 0x7FF000000000ull; at > 0x100000000ull; at -= 0x10000000000ull) {
        MEMORY_BASIC_INFORMATION m;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &m, sizeof m) && m.State == MEM_FREE) {
            freeHigh = at;
            break;
        }
    }
    const struct {
        const char* what;
        uintptr_t address;
        size_t size;
    } probes[] = {
        {"free (VirtualQuery: MEM_FREE), high", freeHigh, 8},
        {"committed, read-write", uintptr_t(region), 8},
        {"across committed into reserved", uintptr_t(region) + 0xFFC, 8},
        {"reserved, not committed", uintptr_t(region) + 0x1000, 8},
        {"no access", uintptr_t(region) + 0x2000, 8},
        {"released", uintptr_t(released), 8},
        {"the first page (null + 0x10)", 0x10, 8},
        {"non-canonical", uintptr_t(0x8000000000000000ull), 8},
        {"guard page (last: the first touch clears it)", uintptr_t(region) + 0x3000, 8},
    };
    std::printf("\nReadable?                                    ReadProcessMemory  VirtualQuery\n");
    for (const auto& p : probes) {
        unsigned char out[8];
        bool byQuery = (cachedCount = 0, readWithQuery(p.address, out, p.size));
        bool byRead = readProcessMemory(p.address, out, p.size);
        std::printf("%-46s %-18s %s\n", p.what, byRead ? "yes" : "no", byQuery ? "yes" : "no");
    }
    return 0;
}
