// What a skin author waits for under zvk-preview --watch: the picture drawn again after a
// save. The starter kit in a folder of its own; the picture a run without --watch writes
// for one scene (cropped around the gauge); then, round after round, the needle's file
// written again and the picture redrawn as --watch does it: the changed file copied into
// the game folder and loaded by the plugin, decoded and brought to its shown size, the
// frame composed, the PNG written. The other eight files stay decoded. Prints the median
// of the rounds last:
//   "bench: preview_frame ms=X"
// Target: X below 100 (native build).
#include "gauge_pictures.h"

#include "settings/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

static double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int main() {
    const fs::path work = fs::temp_directory_path() / "zvk-preview-frame-bench";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "skin");
    for (const SkinImage& image : imagesOf(customSkin()))
        fs::copy_file(fs::path(ZVK_SOURCE_DIR) / "docs/custom-skin" / image.file,
                      work / "skin" / image.file);
    std::ifstream in(work / "skin" / "custom_needle.png", std::ios::binary);
    const std::string needle(std::istreambuf_iterator<char>(in), {});

    // As `zvk-preview --custom skin --rpm 0.5 --speed 90 --watch --out frame.png` asks.
    GaugeRequest q;
    q.custom = (work / "skin").string();
    q.oneScene = true;
    q.scene.rpm = 0.5f;
    q.scene.gear = 4;
    q.scene.speed = metresPerSecond(90, SpeedUnitKmph);
    q.out = (work / "frame.png").string();
    GaugePictures pictures;
    std::string error;
    auto start = Clock::now();
    if (!openGaugePictures(q, pictures, error) || !drawGaugePictures(pictures, nullptr, stderr)) {
        std::fprintf(stderr, "bench: %s\n",
                     error.empty() ? "the first picture failed" : error.c_str());
        return 1;
    }
    const double first = msSince(start);

    const int rounds = 15;
    std::vector<double> saved, unchanged;
    for (int i = 0; i < rounds; ++i) {
        std::ofstream(work / "skin" / "custom_needle.png", std::ios::binary | std::ios::trunc)
            << needle;
        // The file's time must move on even where the file system counts coarse ticks.
        fs::last_write_time(work / "skin" / "custom_needle.png",
                            fs::file_time_type::clock::now() + std::chrono::seconds(i + 1));
        start = Clock::now();
        if (!syncGaugeSession(pictures.session)) {
            std::fprintf(stderr, "bench: the saved needle was not seen\n");
            return 1;
        }
        if (!drawGaugePictures(pictures, nullptr, stderr)) return 1;
        saved.push_back(msSince(start));
    }
    // Nothing changed: the frame composed and written with every texture decoded.
    for (int i = 0; i < rounds; ++i) {
        start = Clock::now();
        if (!drawGaugePictures(pictures, nullptr, stderr)) return 1;
        unchanged.push_back(msSince(start));
    }
    closeGaugePictures(pictures);
    fs::remove_all(work, ec);

    std::printf("preview_frame: the first picture %.0f ms (the session made, every file decoded); "
                "a redraw after a save %.1f ms, with nothing to decode %.1f ms (medians of %d)\n",
                first, median(saved), median(unchanged), rounds);
    std::printf("bench: preview_frame ms=%.1f\n", median(saved));
    return 0;
}
