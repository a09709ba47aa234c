// The platform services for the native build: real files through the project's own INI
// code, and the keys, clock, image and plugin file name from the world.
#include "platform/platform.h"

#include "platform/ini.h"
#include "sim/world.h"

#include <cstdio>
#include <sys/stat.h>

// Windows paths as the plugin writes them, for the local file system.
static std::string localPath(const char* path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

static bool readWholeFile(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return true;
}

uint32_t profileReadInt(const char* section, const char* key, int defaultValue, const char* path) {
    std::string text;
    if (!readWholeFile(localPath(path), text)) return static_cast<uint32_t>(defaultValue);
    return iniReadInt(text, section, key, defaultValue);
}

bool profileWriteString(const char* section, const char* key, const char* value, const char* path) {
    std::string file = localPath(path), text;
    bool existed = readWholeFile(file, text);
    std::string updated = iniWriteString(text, section, key, value);
    if (existed && updated == text) return true;
    // Written beside the file and renamed over it, so a failed write never leaves it cut.
    std::string temporary = file + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(updated.data(), 1, updated.size(), f) == updated.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

uint32_t tickCount() {
    return simWorld().clock;
}

bool keyHeld(int vk) {
    return vk >= 0 && vk < 256 && simWorld().keyHeld[vk];
}

ImageRange mainModuleImage() {
    return {simWorld().image, simWorld().imageSize};
}

std::string moduleFileName() {
    return simWorld().moduleFile;
}

ResourceBytes embeddedResource(int) {
    return {nullptr, 0};
}

void createFolder(const char* path) {
    mkdir(localPath(path).c_str(), 0755);
}

void writeWholeFile(const char* path, const void* data, size_t size) {
    FILE* f = std::fopen(localPath(path).c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

bool fileReadable(const char* path) {
    FILE* f = std::fopen(localPath(path).c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
