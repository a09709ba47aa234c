// What the images cost: the video memory of the built-in set as shipped (width x height x 4
// of each embedded image, as the host makes an uncompressed texture of it), and the time the
// plugin's own judgement of an image takes under Wine, the check and the whole decode by the
// system's decoder. The bench carries the plugin's resource script, so it measures the very
// images the plugin embeds; the starter kit's images are read from the repository. Printed,
// not asserted; `make bench` runs it under Wine. Prints last:
//   "bench: textures builtin_mb=X"  (MB = 10^6 bytes; target: at most 40)
//   "bench: image_decode px=N ms=T" (the median judgement of one of the largest built-in
//                                    images, N pixels a side)
//
//   image_bench REPOSITORY
#include "gauge/image_checks.h"
#include "gauge/skin_table.h"
#include "tests/wine/wine_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int rounds = 15;

struct Size {
    uint32_t width = 0, height = 0;
};

Size sizeOf(const unsigned char* png, size_t n) {
    auto be32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 |
               png[at + 3];
    };
    return n < 24 ? Size{} : Size{be32(16), be32(20)};
}

// The median of `rounds` judgements of one image, in milliseconds; -1 if it was refused.
double judgeMs(ImageChecks& checks, const unsigned char* png, size_t n) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const ImageVerdict v = judgeImage(checks, png, n);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (v.check != PngCheck::Sound) return -1;
        ms.push_back(took.count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: image_bench REPOSITORY\n");
        return 2;
    }
    ImageChecks checks;
    // The decoder opened once, before the clock starts, as a start opens it once for all.
    const ResourceBytes first = embeddedResource(builtInImages.images[0].resource);
    judgeImage(checks, static_cast<const unsigned char*>(first.data), first.size);
    std::printf("the built-in images as shipped: size, texture, judged (check and decode)\n");
    uint32_t largest = 0;
    std::vector<double> largestMs;
    for (const SkinImage& builtIn : builtInImages) {
        const int id = builtIn.resource;
        const ResourceBytes image = embeddedResource(id);
        const auto* png = static_cast<const unsigned char*>(image.data);
        const Size s = sizeOf(png, image.size);
        const double ms = judgeMs(checks, png, image.size);
        std::printf("  resource %d: %u x %u, %.2f MB, %.1f ms\n", id, s.width, s.height,
                    static_cast<double>(pngTextureBytes(png, image.size)) / 1e6, ms);
        if (s.width > largest) largest = s.width, largestMs.clear();
        if (s.width == largest) largestMs.push_back(ms);
    }
    uint64_t kit = 0;
    int kitImages = 0;
    for (const SkinImage& image : playerImageFiles) {
        const char* name = image.file;
        std::ifstream in(windowsPath(std::string(argv[1]) + "/docs/custom-skin/" + name),
                         std::ios::binary);
        const std::string png(std::istreambuf_iterator<char>(in), {});
        const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
        const Size s = sizeOf(bytes, png.size());
        std::printf("  starter kit %s: %u x %u, %.1f ms\n", name, s.width, s.height,
                    judgeMs(checks, bytes, png.size()));
        kit += pngTextureBytes(bytes, png.size());
        kitImages += png.empty() ? 0 : 1;
    }
    finishImageChecks(checks);
    std::sort(largestMs.begin(), largestMs.end());
    std::printf("the starter kit: %d images, %.1f MB of video memory\n", kitImages,
                static_cast<double>(kit) / 1e6);
    std::printf("bench: textures builtin_mb=%.1f\n",
                static_cast<double>(builtInTextureBytes()) / 1e6);
    std::printf("bench: image_decode px=%u ms=%.1f\n", largest,
                largestMs.empty() ? -1.0 : largestMs[largestMs.size() / 2]);
    return 0;
}
