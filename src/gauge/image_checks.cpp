/*
 * Judges images in two stages, the cheap file check first and then a full decode, with one decoder
 * shared by a batch through ImageChecks.
 */
#include "gauge/image_checks.h"

#include "gauge/skin_table.h"

ImageVerdict judgeImage(ImageChecks& checks, const unsigned char* data, size_t size) {
    ImageVerdict v;
    v.check = checkPngFile(data, size);
    if (v.check != PngCheck::Sound) return v;
    // Opened only now: a start without a Custom skin never touches COM.
    if (!checks.opened) {
        // `opened` is set even when no factory came back, so a failed start is not retried for
        // each image of the batch.
        checks.decoder = openImageDecoder();
        checks.opened = true;
    }
    if (!checks.decoder.factory) {
        v.check = PngCheck::NoDecoder;
        v.decoderError = checks.decoder.error;
        return v;
    }
    v.decoderError = decodeImage(checks.decoder, data, size);
    if (v.decoderError != 0) {
        v.check = PngCheck::Undecodable;
        return v;
    }
    // Reached only by a decoded image; on the earlier returns textureBytes stays 0.
    v.textureBytes = pngTextureBytes(data, size);
    return v;
}

void finishImageChecks(ImageChecks& checks) {
    if (checks.opened) closeImageDecoder(checks.decoder);
    // Clearing the flag makes a second call do nothing and lets a later batch open the decoder
    // again.
    checks.opened = false;
}

uint64_t builtInTextureBytes() {
    uint64_t total = 0;
    for (const SkinImage& builtIn : builtInImages) {
        const ResourceBytes image = embeddedResource(builtIn.resource);
        total += pngTextureBytes(static_cast<const unsigned char*>(image.data), image.size);
    }
    return total;
}
