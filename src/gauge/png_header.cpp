/*
 * Tells from the first 33 bytes alone whether data starts like a usable PNG: signature, header
 * chunk, its CRC, then the fields. Nothing after the header is looked at.
 */
#include "gauge/png_header.h"

static uint32_t bigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t pngCrc(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set, else zero, so the polynomial goes in
        // without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// The bit depths each colour type allows.
static bool legalDepth(unsigned colourType, unsigned depth) {
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

bool pngHeaderPlausible(const unsigned char* data, size_t size) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Every fixed offset read below lies within these 33 bytes, so this test must come first.
    if (!data || size < pngHeaderSize) return false;
    for (int i = 0; i < 8; ++i)
        if (data[i] != signature[i]) return false;
    const unsigned char* chunk = data + 8;
    if (bigEndian(chunk) != 13 || chunk[4] != 'I' || chunk[5] != 'H' || chunk[6] != 'D' ||
        chunk[7] != 'R')
        return false;
    const unsigned char* ihdr = chunk + 8;
    // Type and data, 4 + 13 bytes, are covered by the CRC stored behind them.
    if (pngCrc(chunk + 4, 17) != bigEndian(ihdr + 13)) return false;
    uint32_t width = bigEndian(ihdr), height = bigEndian(ihdr + 4);
    if (width < 1 || width > 8192 || height < 1 || height > 8192) return false;
    // Byte 9 is the colour type and byte 8 the depth, hence the swapped order.
    return legalDepth(ihdr[9], ihdr[8]) && ihdr[10] == 0 && ihdr[11] == 0 && ihdr[12] <= 1;
}
