/*
 * Decides from the bytes alone whether a PNG is whole, and names the first fault met. checkHeader
 * vets the signature and header chunk; checkPngFile then walks the chunks, checking each length
 * before reading what it covers and each CRC before acting on the type. The header's size fields
 * also give the texture's cost.
 */
#include "gauge/png_check.h"

#include <cstring>

// PNG stores its numbers highest byte first; building them by shifts works whatever the machine's
// byte order.
static uint32_t bigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The CRC of every byte value, made once at compile time: a byte a step, where working bit
// by bit took 0.64 s over the largest file a player may give.
struct CrcTable {
    uint32_t entry[256];
    constexpr CrcTable() : entry{} {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            entry[n] = c;
        }
    }
};
static constexpr CrcTable crcTable;

uint32_t pngCrc(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    // The low byte of the running value picks the entry that stands for eight single-bit steps.
    for (size_t i = 0; i < size; ++i) crc = crcTable.entry[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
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

static PngCheck checkHeader(const unsigned char* data, size_t size) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested before the compare reads eight bytes. A shorter file is NotPng; one with
    // the signature but under 33 bytes is CutOff.
    if (!data || size < sizeof signature || std::memcmp(data, signature, sizeof signature) != 0)
        return PngCheck::NotPng;
    if (size < pngHeaderSize) return PngCheck::CutOff;
    const unsigned char* chunk = data + 8;
    if (bigEndian(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return PngCheck::NotPng;
    const unsigned char* ihdr = chunk + 8;
    // The CRC covers 17 bytes, the 4 of the type and the 13 of the data, and is stored right after
    // them.
    if (pngCrc(chunk + 4, 17) != bigEndian(ihdr + 13)) return PngCheck::BadChecksum;
    uint32_t width = bigEndian(ihdr), height = bigEndian(ihdr + 4);
    if (width < 1 || height < 1) return PngCheck::NotPng;
    if (width > 8192 || height > 8192) return PngCheck::TooLarge;
    // In order: colour type with bit depth, compression method, filter method and interlace
    // method.
    bool legal = legalDepth(ihdr[9], ihdr[8]) && ihdr[10] == 0 && ihdr[11] == 0 && ihdr[12] <= 1;
    return legal ? PngCheck::Sound : PngCheck::NotPng;
}

bool pngHeaderPlausible(const unsigned char* data, size_t size) {
    return checkHeader(data, size) == PngCheck::Sound;
}

uint64_t pngTextureBytes(const unsigned char* data, size_t size) {
    if (!pngHeaderPlausible(data, size)) return 0;
    // Width and height follow 8 bytes of signature, 4 of length and 4 of type. A 512 x 256 image
    // gives 524288.
    return uint64_t(bigEndian(data + 16)) * bigEndian(data + 20) * 4;
}

PngCheck checkPngFile(const unsigned char* data, size_t size) {
    PngCheck header = checkHeader(data, size);
    if (header != PngCheck::Sound) return header;
    // Chunk by chunk from the header on: length, type, data, CRC over type and data. A
    // palette image's pixels are indices, so its palette must come before them.
    const bool indexed = data[25] == 3; // the header's colour type
    bool palette = false, imageData = false;
    // Starts at the header chunk again, so it passes through the same walk as the rest.
    size_t at = 8;
    for (;;) {
        // `at` never passes `size`, so the subtraction cannot wrap. A file ending after its header
        // reaches at = 33 with nothing left and is CutOff.
        if (size - at < 12) return PngCheck::CutOff;
        const unsigned char* chunk = data + at;
        uint32_t length = bigEndian(chunk);
        if (length > 0x7FFFFFFFu) return PngCheck::NotPng; // the format's own limit
        // Compared by subtraction, so a huge length cannot overflow a sum; the 12 bytes were shown
        // to be there just above.
        if (length > size - at - 12) return PngCheck::CutOff;
        if (pngCrc(chunk + 4, 4 + size_t(length)) != bigEndian(chunk + 8 + length))
            return PngCheck::BadChecksum;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            return imageData ? PngCheck::Sound : PngCheck::NoImageData;
        if (std::memcmp(chunk + 4, "PLTE", 4) == 0) palette = true;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
            if (indexed && !palette) return PngCheck::NoPalette;
            imageData = true;
        }
        // Each round advances at least 12 bytes, so the loop ends even on a run of empty chunks.
        at += 12 + size_t(length);
    }
}

const char* pngCheckReason(PngCheck check) {
    switch (check) {
    case PngCheck::Sound: return "sound";
    case PngCheck::Missing: return "missing";
    case PngCheck::NotPng: return "not a PNG";
    case PngCheck::CutOff: return "cut off";
    case PngCheck::BadChecksum: return "a bad checksum";
    case PngCheck::TooLarge: return "too large";
    case PngCheck::NoImageData: return "it holds no image data";
    case PngCheck::NoPalette: return "a palette image without its palette";
    case PngCheck::Undecodable: return "it does not decode (the image data is damaged)";
    case PngCheck::NoDecoder: return "not decoded: the system's image decoder could not be started";
    case PngCheck::NotCopied:
        return "its copy in custom_ZVKgauge could not be written (a read-only folder or a full "
               "disk?)";
    }
    // Reached only by a value outside the enum's list; callers still get a string, not null.
    return "";
}
