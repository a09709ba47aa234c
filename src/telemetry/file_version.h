// The game's file version, from its executable's version resource.
//
//   ResourceBytes block = gameVersionResource();
//   FileVersion v = parseFileVersion(block.data, block.size); // 1.0.3586.0, or unknown
//
// The block is VS_VERSIONINFO: a 6-byte header (total length, value length, type), the key
// "VS_VERSION_INFO" in UTF-16, padding to 4 bytes, then VS_FIXEDFILEINFO, whose file version
// fields give a.b.c.d. The bytes are the game's and may be anything: every length is checked
// against the buffer before it is used.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileVersion {
    bool known = false; // false for a missing, short or malformed block
    unsigned a = 0, b = 0, c = 0, d = 0;
};

FileVersion parseFileVersion(const void* data, size_t size);

// "1.0.3586.0", or "unknown"; `out` holds at least 24 characters.
constexpr size_t fileVersionTextSize = 24;
const char* fileVersionText(const FileVersion& v, char (&out)[fileVersionTextSize]);
