// The platform services for the plugin's code outside the game: the native build, and the
// skin preview on either system. Real files through the project's own INI code, and the
// keys, clock, image and game memory from the world. Only the standard library, so the
// same file serves Linux and Windows.
#include "platform/platform.h"

#include "platform/ini.h"
#include "sim/world.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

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

size_t profileReadString(const char* section, const char* key, const char* missing, char* out,
                         size_t size, const char* path) {
    std::string text;
    const IniValue v = readWholeFile(localPath(path), text) ? iniFindValue(text, section, key)
                                                            : IniValue{false, {}};
    const std::string_view found = v.found ? v.text : std::string_view(missing);
    const size_t n = std::min(found.size(), size - 1);
    std::memcpy(out, found.data(), n);
    out[n] = '\0';
    return n;
}

// A write the world makes fail (writeFault, failWritesTo), as a read-only file would.
static bool writeFails(const char* path) {
    const WorldState& w = simWorld();
    return w.writeFault != WorldState::WriteFault::None && !w.failWritesTo.empty() &&
           std::string(path).find(w.failWritesTo) != std::string::npos;
}

bool profileWriteString(const char* section, const char* key, const char* value, const char* path) {
    if (writeFails(path)) return false;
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
    std::error_code ec;
    if (ok) fs::rename(temporary, file, ec); // replaces the old file on either system
    if (!ok || ec) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// A test may let the clock move on each read, to see which of two reads came first.
uint32_t tickCount() {
    uint32_t now = simWorld().clock;
    simWorld().clock += simWorld().clockPerRead;
    return now;
}

bool keyHeld(int vk) { return vk >= 0 && vk < 256 && simWorld().keyHeld[vk]; }

bool gameWindowInFront() { return simWorld().gameInFront; }

// Only the memory the world planted can be read; anything else is unmapped here.
bool readGameMemory(uintptr_t address, void* out, size_t size) {
    return simReadMemory(address, out, size);
}

// Never Wine here: the planted memory needs no handler, and the world notes what the library
// entry asked for.
bool runningUnderWine() { return false; }
void attachGuardedReads(bool) { simWorld().guardedReadsAttached = true; }
void detachGuardedReads() { simWorld().guardedReadsAttached = false; }
const char* guardedReadName() { return "the planted memory"; }

ImageRange mainModuleImage() { return {simWorld().image, simWorld().imageSize}; }

// The game's version resource as the world holds it; none when it holds no bytes.
ResourceBytes gameVersionResource() {
    const std::string& bytes = simWorld().versionResource;
    if (bytes.empty()) return {nullptr, 0};
    return {bytes.data(), bytes.size()};
}

// The images the Windows build embeds, found through the same resource script, so the
// native tests write exactly the bytes the plugin carries.
ResourceBytes embeddedResource(int id) {
#if !defined(ZVK_RESOURCE_DIR)
    (void)id; // a program without the repository at hand has no built-in images
    return {nullptr, 0};
#else
    static std::map<int, std::string> loaded;
    auto it = loaded.find(id);
    if (it == loaded.end()) {
        std::string script, bytes;
        if (!readWholeFile(ZVK_RESOURCE_DIR "/ZVKgauge.rc", script)) return {nullptr, 0};
        std::string prefix = std::to_string(id) + " PNG \"";
        size_t at = script.find("\n" + prefix);
        if (at == std::string::npos) return {nullptr, 0};
        at += 1 + prefix.size();
        std::string file = script.substr(at, script.find('"', at) - at);
        if (!readWholeFile(ZVK_RESOURCE_DIR "/" + file, bytes)) return {nullptr, 0};
        it = loaded.emplace(id, bytes).first;
    }
    return {it->second.data(), it->second.size()};
#endif
}

void createFolder(const char* path) {
    std::error_code ec;
    fs::create_directory(localPath(path), ec);
}

bool writeWholeFile(const char* path, const void* data, size_t size) {
    const bool fault = writeFails(path);
    if (fault && simWorld().writeFault == WorldState::WriteFault::ReadOnly) return false;
    FILE* f = std::fopen(localPath(path).c_str(), "wb");
    if (!f) return false;
    if (fault) size /= 2; // the disk filled up half-way
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok && !fault;
}

bool fileReadable(const char* path) {
    // A folder opens for reading here, not on Windows.
    std::error_code ec;
    if (fs::is_directory(localPath(path), ec)) return false;
    FILE* f = std::fopen(localPath(path).c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// stat, not std::filesystem, whose paths allocate: a frame asks this.
FileLastWrite fileLastWrite(const char* path) {
    char local[512];
    size_t n = 0;
    for (; path[n] && n + 1 < sizeof local; ++n) local[n] = path[n] == '\\' ? '/' : path[n];
    local[n] = '\0';
    struct stat st;
    if (path[n] || ::stat(local, &st) != 0 || S_ISDIR(st.st_mode)) return {};
#if defined(_WIN32)
    const uint64_t when = static_cast<uint64_t>(st.st_mtime);
#else
    const uint64_t when = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u +
                          static_cast<uint64_t>(st.st_mtim.tv_nsec);
#endif
    return {true, when, static_cast<uint64_t>(st.st_size)};
}

bool isFolder(const char* path) {
    std::error_code ec;
    return fs::is_directory(localPath(path), ec);
}

std::vector<std::string> subFolders(const char* path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(localPath(path), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) names.push_back(it->path().filename().string());
    return names;
}

FileRead readFileBytes(const char* path, std::string& out, size_t limit) {
    out.clear();
    std::string local = localPath(path);
    std::error_code ec;
    if (!fs::is_regular_file(local, ec)) return FileRead::Missing;
    uintmax_t size = fs::file_size(local, ec);
    if (ec) return FileRead::Missing;
    if (size > limit) return FileRead::TooLarge;
    if (!readWholeFile(local, out)) return FileRead::Missing;
    return FileRead::Ok;
}

std::string absolutePath(const char* path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(localPath(path), ec);
    return ec ? localPath(path) : absolute.string();
}

// The system's image decoder: the Windows builds have the real one (image_decode_win32.cpp);
// here it answers as the world says, joining and leaving an apartment as the real one does.
#if !defined(_WIN32)
ImageDecoder openImageDecoder() {
    WorldState& w = simWorld();
    ImageDecoder d;
    if (w.decoderError) {
        d.error = w.decoderError;
        return d;
    }
    d.factory = &w; // a stand-in for the factory: anything but none
    d.leaveCom = true;
    ++w.decoderJoins;
    return d;
}

void closeImageDecoder(ImageDecoder& d) {
    if (d.leaveCom) ++simWorld().decoderLeaves;
    d = ImageDecoder{};
}

uint32_t decodeImage(ImageDecoder& d, const void* data, size_t size) {
    WorldState& w = simWorld();
    ++w.decodes;
    if (!d.factory) return d.error;
    for (const std::string& refused : w.undecodable)
        if (refused.size() == size && std::memcmp(refused.data(), data, size) == 0)
            return WorldState::badImageError;
    return 0;
}
#endif

bool appendToFile(const char* path, const std::string& text, bool truncate) {
    if (writeFails(path)) return false;
    std::error_code ec;
    if (fs::is_directory(localPath(path), ec)) return false;
    FILE* f = std::fopen(localPath(path).c_str(), truncate ? "wb" : "ab");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

FilePieces readFilePieces(const char* path, char* buffer, size_t size,
                          void (*piece)(void* context, const char* data, size_t size),
                          void* context) {
    const std::string file = localPath(path);
    std::error_code ec;
    if (!fs::exists(file, ec)) return FilePieces::Missing;
    if (fs::is_directory(file, ec)) return FilePieces::Failed; // as Windows refuses to open it
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return FilePieces::Failed;
    size_t n;
    while ((n = std::fread(buffer, 1, size, f)) > 0) piece(context, buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? FilePieces::Failed : FilePieces::Read;
}

LocalTime localTime() {
    const SimLocalTime t = simLocalTime();
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}
