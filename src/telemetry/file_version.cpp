/*
 * Turns a raw version block into four numbers and then into text. parseFileVersion checks each
 * length before touching the bytes behind it, and a failed check returns a default FileVersion,
 * which fileVersionText prints as unknown.
 */
#include "telemetry/file_version.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr uint32_t fixedInfoSignature = 0xFEEF04BD;
constexpr size_t fixedInfoSize = 52; // VS_FIXEDFILEINFO: thirteen 32-bit fields
constexpr char16_t versionKey[] = u"VS_VERSION_INFO";

uint16_t word(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t dword(const unsigned char* p) {
    return static_cast<uint32_t>(word(p)) | static_cast<uint32_t>(word(p + 2)) << 16;
}
} // namespace

FileVersion parseFileVersion(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (!p || size < 6) return {};
    // The block's own length bounds everything after it; a longer buffer is the resource's
    // rounding, a shorter one a block cut short.
    const size_t length = word(p);
    const size_t valueLength = word(p + 2);
    if (length > size || length < 6) return {};
    constexpr size_t keyChars = sizeof versionKey / sizeof versionKey[0]; // with its 0
    const size_t keyEnd = 6 + keyChars * 2;
    if (keyEnd > length) return {};
    for (size_t i = 0; i < keyChars; ++i)
        if (word(p + 6 + i * 2) != versionKey[i]) return {};
    // The key ends at 6 + 16 * 2 = 38, rounded up to 40, so length must be at least 40 + 52 = 92.
    const size_t value = (keyEnd + 3) & ~size_t{3};
    if (valueLength < fixedInfoSize || value + fixedInfoSize > length) return {};
    const unsigned char* info = p + value;
    if (dword(info) != fixedInfoSignature) return {};
    // Each half packs two numbers, the high one first: ms 0x00010000 and ls 0x0E020000 give
    // 1.0.3586.0.
    const uint32_t ms = dword(info + 8), ls = dword(info + 12);
    return {true, ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF};
}

// Four parsed 16-bit parts take at most 23 characters, which with the ending 0 fill the buffer
// exactly.
const char* fileVersionText(const FileVersion& v, char (&out)[fileVersionTextSize]) {
    if (!v.known)
        std::snprintf(out, sizeof out, "unknown");
    else
        std::snprintf(out, sizeof out, "%u.%u.%u.%u", v.a, v.b, v.c, v.d);
    return out;
}
