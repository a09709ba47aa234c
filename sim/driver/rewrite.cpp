#include "rewrite.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {
constexpr const char* path = ".\\ZVKgauge.ini";

// The rest of a file written in halves, due on `restFrame`.
std::string rest;
int restFrame = -1;
int rewrites = 0;

// Each write gets a last-write time of its own, a minute after the one before and years in
// the past, set explicitly: two writes within one tick of the clock would otherwise share
// it, and Wine reads a profile file again only when its time differs or it is under about
// 2 s old (it never compares sizes).
FILETIME nextWriteTime() {
    const uint64_t firstOf2024 = 133485408000000000ull; // 100 ns units since 1601
    const uint64_t t = firstOf2024 + static_cast<uint64_t>(++rewrites) * 60 * 10000000ull;
    return {static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

void write(const std::string& bytes) {
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot rewrite ZVKgauge.ini (error " +
                                 std::to_string(GetLastError()) + ")");
    DWORD written = 0;
    const FILETIME when = nextWriteTime();
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size() && SetFileTime(file, nullptr, nullptr, &when);
    CloseHandle(file);
    if (!ok) throw std::runtime_error("cannot rewrite ZVKgauge.ini");
}

std::string joined(const nlohmann::json& lines) {
    std::string text;
    for (const nlohmann::json& line : lines) text += line.get<std::string>() + "\r\n";
    return text;
}
} // namespace

void rewriteSettingsFile(const nlohmann::json& changes, int frame) {
    if (frame == restFrame) {
        // Written whole again, as the editor's second write leaves it.
        write(rest);
        restFrame = -1;
    }
    for (const nlohmann::json& c : changes) {
        if (c.at("frame").get<int>() != frame) continue;
        if (c.contains("settings")) write(joined(c["settings"]));
        if (c.contains("settingsInHalves")) {
            rest = joined(c["settingsInHalves"]);
            write(rest.substr(0, rest.size() / 2));
            restFrame = frame + 1;
        }
        if (c.value("settingsGone", false) && !DeleteFileA(path))
            throw std::runtime_error("cannot delete ZVKgauge.ini");
    }
}
