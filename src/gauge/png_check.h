// A look at a user's image before the host's texture loader sees it: the host ends the
// game on a file it cannot decode, so a Custom skin image must be a whole, sound PNG.
//
//   PngCheck c = checkPngFile(bytes, n);   // PngCheck::Sound, or why not
//   bool ok = pngHeaderPlausible(bytes, n); // the first 33 bytes alone
//   uint64_t b = pngTextureBytes(bytes, n);  // what its texture costs, from the header
//
// A sound file starts with the PNG signature and a well-formed header chunk (IHDR, length
// 13, valid CRC, a legal bit depth and colour type, 1 to 8192 pixels a side; non-square
// passes), and every chunk after it lies whole inside the file with a matching CRC, up to
// IEND; it holds image data (IDAT), and a palette image its palette (PLTE) before that.
// Bytes after IEND are ignored, as decoders ignore them. The image data itself is not
// inflated here: whether it decodes is the system decoder's word (gauge_objects.h).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t pngHeaderSize = 33; // signature 8 + length 4 + type 4 + data 13 + CRC 4

// checkPngFile never returns Missing (for callers that found no file to check) nor the
// values after NoPalette, which are what a file that passed it may still meet: the system's
// decoder refusing it, no decoder to be had, no room for the copy the host reads.
enum class PngCheck {
    Sound,
    Missing,
    NotPng,
    CutOff,
    BadChecksum,
    TooLarge,
    NoImageData,
    NoPalette,
    Undecodable,
    NoDecoder,
    NotCopied,
};

PngCheck checkPngFile(const unsigned char* data, size_t size);
bool pngHeaderPlausible(const unsigned char* data, size_t size);
// Width x height x 4: the video memory of the uncompressed texture a host makes of the
// image, read from its header; 0 when the header is not plausible.
uint64_t pngTextureBytes(const unsigned char* data, size_t size);

// A few words for a player: "not a PNG", "cut off", "a bad checksum", "too large", ...
const char* pngCheckReason(PngCheck check);

// The CRC-32 PNG chunks carry, over `size` bytes.
uint32_t pngCrc(const unsigned char* data, size_t size);
