// The whole-file check of a user's image on any bytes: no fault, and Sound only for a file
// whose header passes and whose every chunk lies whole inside it with a matching CRC, up to
// IEND, with image data and, in a palette image, the palette before it; and every such file
// is Sound.
#include "fuzz_check.h"
#include "gauge/png_check.h"

#include <cstdint>
#include <cstring>

namespace {
// CRC-32 as PNG defines it, table-driven: a second implementation, not the one under test.
uint32_t crc32(const unsigned char* p, size_t n) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Signature, then chunk after chunk whole with its CRC, until IEND; image data on the way,
// and a palette before it when the header's colour type (byte 25) is 3.
bool chunksWhole(const unsigned char* p, size_t n) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 8 || std::memcmp(p, signature, 8) != 0) return false;
    bool palette = false, data = false;
    uint64_t at = 8;
    while (at + 12 <= n) {
        uint64_t length = be32(p + at);
        if (at + 12 + length > n) return false;
        if (crc32(p + at + 4, 4 + length) != be32(p + at + 8 + length)) return false;
        const unsigned char* type = p + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0) return data;
        palette = palette || std::memcmp(type, "PLTE", 4) == 0;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (n > 25 && p[25] == 3 && !palette) return false;
            data = true;
        }
        at += 12 + length;
    }
    return false;
}
} // namespace

#if defined(ZVK_LIBFUZZER)
// Random bytes almost never carry a right CRC, so half of the mutants get every chunk's CRC
// set right again: the check's paths past the checksums are fuzzed too.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 2) return size;
    for (size_t at = 8; at + 12 <= size;) {
        uint64_t length = be32(data + at);
        if (at + 12 + length > size) break;
        uint32_t crc = crc32(data + at + 4, 4 + length);
        unsigned char* out = data + at + 8 + length;
        out[0] = crc >> 24, out[1] = crc >> 16 & 0xFF, out[2] = crc >> 8 & 0xFF,
        out[3] = crc & 0xFF;
        at += 12 + length;
    }
    return size;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PngCheck check = checkPngFile(data, size);
    bool header = pngHeaderPlausible(data, size);
    bool whole = chunksWhole(data, size);
    FUZZ_CHECK(check != PngCheck::Missing, "the check answered Missing for bytes it was given");
    FUZZ_CHECK(pngCheckReason(check)[0] != '\0', "a check result without words");
    FUZZ_CHECK(check < PngCheck::Undecodable, "the check answered what only comes after it");
    if (check == PngCheck::Sound) FUZZ_CHECK(header && whole, "a broken file passed as sound");
    if (header && whole) FUZZ_CHECK(check == PngCheck::Sound, "a sound file was refused");
    return 0;
}
