// The pattern scan on any buffer: the first match equals a brute-force search, and nothing
// outside the buffer is read (the buffer is a heap block of exactly its size, so the address
// sanitizer sees any read past either end).
//
// Input: one byte of mode, then either the buffer (even mode: the entity-pool pattern) or a
// pattern of 1 to 16 bytes with its mask and then the buffer (odd mode).
#include "fuzz_check.h"
#include "telemetry/pattern_scan.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {
// The entity-pool instruction the plugin looks for (vehicle_memory.cpp), copied so that the
// target needs the scan alone.
const unsigned char poolBytes[14] = {0x4C, 0x8B, 0x0D, 0x00, 0x00, 0x00, 0x00,
                                     0x44, 0x8B, 0xC1, 0x49, 0x8B, 0x41, 0x08};
const char* const poolMask = "xxx????xxxxxxx";

const unsigned char* bruteForce(const unsigned char* data, size_t size, const unsigned char* bytes,
                                const char* mask) {
    size_t n = std::strlen(mask);
    for (size_t p = 0; n > 0 && p + n <= size; ++p) {
        bool match = true;
        for (size_t i = 0; i < n && match; ++i) match = mask[i] == '?' || data[p + i] == bytes[i];
        if (match) return data + p;
    }
    return nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    ++data, --size;

    unsigned char bytes[16];
    std::string mask;
    if (mode % 2 == 0) {
        std::memcpy(bytes, poolBytes, 14);
        mask = poolMask;
    } else {
        if (size < 1) return 0;
        size_t n = 1 + data[0] % 16;
        ++data, --size;
        if (size < 2 * n) return 0;
        std::memcpy(bytes, data, n);
        for (size_t i = 0; i < n; ++i) mask += (data[n + i] & 1) ? '?' : 'x';
        data += 2 * n, size -= 2 * n;
    }

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size ? size : 1]);
    if (size) std::memcpy(buffer.get(), data, size);
    const unsigned char* got = findPatternIn(buffer.get(), size, bytes, mask.c_str());
    const unsigned char* want = bruteForce(buffer.get(), size, bytes, mask.c_str());
    FUZZ_CHECK(got == want, "the scan disagrees with brute force");
    return 0;
}
