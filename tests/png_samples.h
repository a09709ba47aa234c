// Small PNG files written byte by byte, for the tests of the image check and the decoder:
// sound files of every kind a decoder must take, and damaged ones whose every chunk CRC is
// right, so that only a decoder (or, for two of them, the chunks' order) tells them apart.
// The same code runs natively and under Wine (the scenarios' "sample" files, the decode
// test), so both sides see the same bytes.
//
//   for (const PngSample& s : pngSamples()) use(s.name, s.bytes, s.sound);
//   std::string png = pngSample("corrupt_deflate");      // "" for a name not in the table
//   std::string bad = damageImageData(readFile("needle.png"));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngSample {
    const char* name;  // a file name's stem: "rgba", "corrupt_deflate"...
    std::string bytes; // the whole file
    bool sound;        // whether a decoder takes it
    bool chunksTell;   // damaged, and the chunks alone show it (no decode needed)
    const char* what;  // for a failing test's message
};

// The table: rgba, rgba16, interlaced, grey_alpha, palette_alpha, wide, one_pixel (sound);
// corrupt_deflate, cut_stream, no_image_data, no_palette (damaged).
std::vector<PngSample> pngSamples();
std::string pngSample(const std::string& name);

// A copy of a whole PNG with a bit error in its compressed stream (the first deflate block
// of a type deflate does not have) and that chunk's CRC made right again: every chunk looks
// sound, and no decoder takes the stream. "" when the file has no image data chunk of 16
// bytes or more.
std::string damageImageData(const std::string& png);

// The pieces, for tests that build a file of their own: a chunk with its length and CRC,
// and a zlib stream of `raw` in stored (uncompressed) blocks.
std::string pngChunkOf(const char* type, const std::string& data);
std::string zlibStored(const std::string& raw);
