#include "gauge/skin_folders.h"

#include "gauge/png_check.h"
#include "gauge/skin_table.h"
#include "log/log_notes.h"
#include "platform/platform.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The room's state for its folder skins: reset at load, listed anew at each start.
struct SkinFoldersState {
    SkinFolder folders[skinFoldersMax];
    size_t count = 0;
    std::vector<SkippedSkinFolder> skipped;
    // The custom_skin the log last heard names no folder: said once, not every pass.
    char unknownTold[settingTextSize] = {};
};
SkinFoldersState state;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool beforeByName(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

std::string folderOf(const char* name) { return std::string(assetFolder) + "\\" + name; }
} // namespace

bool skinFolderNameAllowed(std::string_view name) {
    if (name.empty() || name.size() > skinFolderNameMax) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' ';
        if (!allowed) return false;
    }
    return true;
}

std::span<const SkinFolder> skinFolders() { return {state.folders, state.count}; }
std::span<const SkippedSkinFolder> skippedSkinFolders() { return state.skipped; }

// ---- The scan, at each script start -----------------------------------------------------------

// A folder is a skin when it holds the images a gauge cannot do without.
static bool holdsSkinImages(const std::string& folder) {
    for (const char* file : {"custom_background.png", "custom_skeleton.png"})
        if (fileReadable((folder + "\\" + file).c_str())) return true;
    return false;
}

void resetSkinFolders() { state = SkinFoldersState{}; }

void scanSkinFolders() {
    resetSkinFolders();
    std::vector<std::string> names;
    for (std::string& name : subFolders(assetFolder)) {
        if (!skinFolderNameAllowed(name))
            state.skipped.push_back({name, SkippedSkinFolder::Why::BadName});
        else if (!holdsSkinImages(folderOf(name.c_str())))
            state.skipped.push_back({name, SkippedSkinFolder::Why::NoImages});
        else
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), beforeByName);
    for (const std::string& name : names) {
        if (state.count == skinFoldersMax) {
            state.skipped.push_back({name, SkippedSkinFolder::Why::TooMany});
            continue;
        }
        std::memcpy(state.folders[state.count++].name, name.c_str(), name.size() + 1);
    }
}

// ---- Loading a folder's skin -------------------------------------------------------------------

// skin.ini is small; anything larger is not one.
constexpr size_t maxSkinIniBytes = 64 * 1024;

static void readSkinIni(SkinFolder& f) {
    const std::string path = folderOf(f.name) + "\\skin.ini";
    std::string bytes;
    switch (readFileBytes(path.c_str(), bytes, maxSkinIniBytes)) {
    case FileRead::Ok:
        f.iniFile = SkinFolder::IniFile::Read;
        f.ini = parseSkinIni(bytes);
        f.layout = customLayoutFrom(f.ini);
        return;
    case FileRead::TooLarge: f.iniFile = SkinFolder::IniFile::Unreadable; return;
    case FileRead::Missing:
        // There but not readable (locked, a folder of that name): as if missing, and said.
        f.iniFile = fileLastWrite(path.c_str()).exists || isFolder(path.c_str())
                        ? SkinFolder::IniFile::Unreadable
                        : SkinFolder::IniFile::Missing;
        return;
    }
}

uint64_t handedVideoMemory() {
    uint64_t bytes = 0;
    for (const SkinEntry& skin : skinTable)
        for (const SkinImage& image : imagesOf(skin))
            if (handedToHost(image, texturesOf(skin)[image.layer]))
                bytes += texturesOf(skin)[image.layer].verdict.textureBytes;
    for (const SkinFolder& f : skinFolders())
        if (f.loaded)
            for (const SkinImage& image : imagesOf(customSkin()))
                if (handedToHost(image, f.textures[image.layer]))
                    bytes += f.textures[image.layer].verdict.textureBytes;
    return bytes;
}

static void logLoad(const SkinFolder& f) {
    int images = 0;
    uint64_t bytes = 0;
    for (const SkinImage& image : imagesOf(customSkin())) {
        const GaugeTextures::Image& t = f.textures[image.layer];
        const PngCheck check = t.verdict.check;
        if (check == PngCheck::Sound) {
            ++images;
            bytes += t.verdict.textureBytes;
        } else if (check != PngCheck::Missing) {
            addNote(NoteFrom::SkinFolders, "custom skin \"%s\": %s refused: %s: not loaded", f.name,
                    image.file, pngCheckReason(check));
        }
    }
    if (f.iniFile == SkinFolder::IniFile::Unreadable)
        addNote(NoteFrom::SkinFolders,
                "custom skin \"%s\": skin.ini cannot be read: the Custom layout holds, as without "
                "one",
                f.name);
    char text[200];
    for (const SkinIniProblem& p : f.ini.problemList())
        addNote(NoteFrom::SkinFolders, "custom skin \"%s\": skin.ini: %s", f.name,
                skinIniProblemText(p, text, sizeof text));
    if (f.ini.problemsDropped)
        addNote(NoteFrom::SkinFolders, "custom skin \"%s\": skin.ini: %zu more lines not taken",
                f.name, f.ini.problemsDropped);
    addNote(NoteFrom::SkinFolders,
            "custom skin \"%s\" loaded: %d of its %zu images, %.1f MB (%s); the textures of this "
            "start now take %.1f MB of video memory",
            f.name, images, imagesOf(customSkin()).size(), static_cast<double>(bytes) / 1e6,
            f.iniFile == SkinFolder::IniFile::Read ? "its skin.ini read" : "no skin.ini",
            static_cast<double>(handedVideoMemory()) / 1e6);
}

static void load(SkinFolder& f) {
    const std::string folder = folderOf(f.name);
    std::vector<int> all;
    for (size_t i = 0; i < imagesOf(customSkin()).size(); ++i) all.push_back(static_cast<int>(i));
    f.textures = GaugeTextures{};
    loadPlayerImagesFrom(folder.c_str(), imagesOf(customSkin()), f.textures, all);
    readSkinIni(f);
    f.loaded = true;
    logLoad(f);
}

const SkinFolder* useChosenSkinFolder() {
    const std::string_view chosen = Settings.custom_skin.view();
    if (Settings.load_skin_id != customSkin().id || chosen.empty()) return nullptr;
    for (SkinFolder& f : state.folders)
        if (&f < state.folders + state.count && sameName(f.name, chosen)) {
            if (!f.loaded) load(f);
            return &f;
        }
    if (chosen != state.unknownTold) {
        std::memcpy(state.unknownTold, chosen.data(), chosen.size() + 1);
        addNote(NoteFrom::SkinFolders,
                "custom skin: custom_skin=\"%s\" names no skin folder listed in custom_ZVKgauge: "
                "the Custom skin's own files are drawn",
                Settings.custom_skin.text);
    }
    return nullptr;
}
