// A cheap look at a PNG file's start, before the host's texture loader sees it: the host
// ends the game on a file it cannot decode, so a user's image must at least be a PNG.
//
//   bool ok = pngHeaderPlausible(bytes, n);   // n >= pngHeaderSize for a yes
//
// True when the buffer starts with the PNG signature and a well-formed header chunk (IHDR,
// length 13, valid CRC, a legal bit depth and colour type) whose size is 1 to 8192 pixels a
// side. Non-square images pass.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t pngHeaderSize = 33; // signature 8 + length 4 + type 4 + data 13 + CRC 4

bool pngHeaderPlausible(const unsigned char* data, size_t size);

// The CRC-32 PNG chunks carry, over `size` bytes.
uint32_t pngCrc(const unsigned char* data, size_t size);
