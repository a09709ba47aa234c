#include "skin_watch.h"

#include "plugin_frames.h"

#include <chrono>
#include <filesystem>
#include <thread>

// A tenth of a second between looks: quick to the eye, and ten file times a look cost
// nothing.
constexpr auto pollEvery = std::chrono::milliseconds(100);
constexpr auto stillFor = std::chrono::milliseconds(50);
constexpr int mostStillChecks = 40; // a file still growing after two seconds is drawn as it is

static std::vector<FileStamp> stampsOf(const std::string& folder) {
    std::vector<FileStamp> stamps;
    for (const SkinImage& image : imagesOf(customSkin()))
        stamps.push_back(fileStamp((std::filesystem::path(folder) / image.file).string()));
    stamps.push_back(fileStamp((std::filesystem::path(folder) / "skin.ini").string()));
    return stamps;
}

SkinFolderWatch startSkinFolderWatch(const std::string& folder) {
    // Absolute: the preview's session makes its game folder the current one.
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(folder, ec).string();
    return {absolute, stampsOf(absolute)};
}

bool waitForSkinChange(SkinFolderWatch& watch, const volatile std::sig_atomic_t& stop) {
    for (;;) {
        if (stop) return false;
        std::this_thread::sleep_for(pollEvery);
        std::vector<FileStamp> now = stampsOf(watch.folder);
        if (now == watch.stamps) continue;
        for (int i = 0; i < mostStillChecks && !stop; ++i) {
            std::this_thread::sleep_for(stillFor);
            std::vector<FileStamp> later = stampsOf(watch.folder);
            if (later == now) break;
            now = std::move(later);
        }
        watch.stamps = std::move(now);
        return !stop;
    }
}
