// The plugin's operating-system services for the Windows build of the preview, which runs
// the plugin's code in the simulated world outside any game: real files in the preview's
// own game folder, the world's keys, clock and planted memory, and no embedded images
// (the preview draws only the Custom skin's files with the plugin's code). The native
// build takes the same services from sim/native_platform.cpp.
#include "platform/platform.h"

#include "platform/ini.h"
#include "sim/world.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

static bool readWhole(const char* path, std::string& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    out.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return true;
}

uint32_t profileReadInt(const char* section, const char* key, int defaultValue, const char* path) {
    std::string text;
    if (!readWhole(path, text)) return static_cast<uint32_t>(defaultValue);
    return iniReadInt(text, section, key, defaultValue);
}

bool profileWriteString(const char* section, const char* key, const char* value, const char* path) {
    std::string text;
    readWhole(path, text);
    std::string updated = iniWriteString(text, section, key, value);
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(updated.data(), 1, updated.size(), f) == updated.size();
    return std::fclose(f) == 0 && ok;
}

uint32_t tickCount() { return simWorld().clock; }

bool keyHeld(int vk) { return vk >= 0 && vk < 256 && simWorld().keyHeld[vk]; }

ImageRange mainModuleImage() { return {simWorld().image, simWorld().imageSize}; }

ResourceBytes embeddedResource(int) { return {nullptr, 0}; }

void createFolder(const char* path) {
    std::error_code ec;
    fs::create_directory(path, ec);
}

void writeWholeFile(const char* path, const void* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

bool fileReadable(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

FileRead readFileBytes(const char* path, std::string& out, size_t limit) {
    out.clear();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return FileRead::Missing;
    if (fs::file_size(path, ec) > limit) return FileRead::TooLarge;
    return readWhole(path, out) ? FileRead::Ok : FileRead::Missing;
}

std::string absolutePath(const char* path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? std::string(path) : p.string();
}
