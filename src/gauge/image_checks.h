// The verdict on an image before the host's texture loader sees it. The host ends the game
// on a file it cannot decode, and the chunks of a file can all be sound while its
// compressed image data is not: so after the image check (png_check.h, which names the
// precise faults and costs nothing) the system's own decoder decodes the whole image from
// the very bytes that were checked.
//
//   ImageChecks checks;                        // one batch: the decoder opened when needed
//   ImageVerdict v = judgeImage(checks, bytes, n);
//   ...
//   finishImageChecks(checks);                 // the thread's COM state as it was found
//
// Where the decoder cannot be had, nothing passes: an image that was not decoded never
// goes to the host.
#pragma once

#include "gauge/png_check.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

struct ImageVerdict {
    // Sound, a fault of the file (png_check.h), or what came after the check: Undecodable
    // (the decoder refused it) or NoDecoder (there was none to ask).
    PngCheck check = PngCheck::Missing;
    uint32_t decoderError = 0; // the decoder's own code (an HRESULT) for those two
    uint64_t textureBytes = 0; // width x height x 4 from the header, for a sound image
};

struct ImageChecks {
    ImageDecoder decoder;
    bool opened = false; // the decoder was asked for, at the first image that passed the check
};

ImageVerdict judgeImage(ImageChecks& checks, const unsigned char* data, size_t size);
void finishImageChecks(ImageChecks& checks);

// What the built-in images' textures cost as shipped (gauge/skin_table.h): width x height x 4
// of each embedded image.
uint64_t builtInTextureBytes();
