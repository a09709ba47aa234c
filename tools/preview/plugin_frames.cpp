#include "plugin_frames.h"

#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skin_folders.h"
#include "main/frame_update.h"
#include "settings/settings.h"
#include "sim/test_game.h"
#include "state/hud_state.h"
#include "telemetry/vehicle_memory.h"
#include "timing/mileage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

// ---- The game's memory, for the revolutions and the gear ---------------------------------

// The code pattern the plugin scans for and the pool holding the vehicle, as the tests
// plant them, so the revolutions and the gear come from the plugin's own memory read.
static TestGame* memory;

static void plantGameMemory() {
    static TestGame game;
    memory = &game;
    game.plant();
    const int vehicle = simWorld().vehicle;
    game.put(vehicle, static_cast<signed char>(vehicle & 0xFF));
}

static void setVehicleMemory(float rpm, int gear) {
    const int build = simWorld().gameBuild;
    memory->write(rpmOffset(build), rpm, gear, gearOffset(build));
}

// ---- The session ----------------------------------------------------------------------------

static fs::path freshFolder() {
    std::random_device seed;
    std::mt19937 random(seed());
    for (;;) {
        fs::path p = fs::temp_directory_path() / ("zvk-preview-" + std::to_string(random()));
        if (fs::create_directory(p)) return p;
    }
}

// The author's files go where the game would take them from. A folder with a background or a
// face is a folder skin in the game: they go into a skin folder of their own, which the
// settings choose, the plugin's own way of loading a folder skin and its skin.ini. Any other
// folder the game's scan leaves out, so only as the Custom skin at the top of custom_ZVKgauge
// would the game draw its files: they go there, with custom_skin empty.
constexpr const char* previewSkin = "Preview";

static bool holdsFolderSkinImages(const std::string& dir) {
    std::error_code ec;
    for (const char* file : {"custom_background.png", "custom_skeleton.png"})
        if (fs::is_regular_file(fs::path(dir) / file, ec)) return true;
    return false;
}

// Where the session copies to, and what the settings file's custom_skin says.
static bool asFolderSkin = true;
static GaugeSettings lastSettings;

static fs::path copyFolder(const GaugeSession& session) {
    const fs::path top = fs::path(session.gameFolder) / assetFolder;
    return asFolderSkin ? top / previewSkin : top;
}

static std::string authorFolderName(const GaugeSession& session) {
    const fs::path dir = fs::path(session.customDir).lexically_normal();
    return (dir.has_filename() ? dir.filename() : dir.parent_path().filename()).string();
}

// What the plugin made of skin.ini, on one line: read, with each line the log would name.
static std::string skinIniNote(const SkinFolder& folder) {
    switch (folder.iniFile) {
    case SkinFolder::IniFile::Missing: return "skin.ini: none, so the Custom layout";
    case SkinFolder::IniFile::Unreadable:
        return "skin.ini: cannot be read: the Custom layout holds, as without one";
    case SkinFolder::IniFile::Read: break;
    }
    std::string note = "skin.ini: read";
    char text[200];
    for (const SkinIniProblem& p : folder.ini.problemList())
        note += std::string("; ") + skinIniProblemText(p, text, sizeof text);
    if (folder.ini.problemsDropped)
        note += "; " + std::to_string(folder.ini.problemsDropped) + " more lines not taken";
    return note;
}

// How the plugin took each of the author's files at its latest load of the skin.
static void noteCustomFiles(GaugeSession& session) {
    session.notes.clear();
    if (session.customDir.empty()) return;
    const SkinFolder* folder = useChosenSkinFolder();
    const GaugeTextures& custom = folder ? folder->textures : texturesOf(customSkin());
    for (const SkinImage& image : imagesOf(customSkin())) {
        const char* name = image.file;
        std::string note = "loaded";
        if (!custom[image.layer].loaded) {
            const PngCheck check = custom[image.layer].verdict.check; // as the plugin found it
            note = check == PngCheck::Missing ? "missing, so that layer is left out"
                                              : std::string("not loaded, ") + pngCheckReason(check);
        }
        session.notes.push_back(std::string(name) + ": " + note);
    }
    if (!asFolderSkin) {
        session.notes.push_back(
            std::string("no custom_background.png nor custom_skeleton.png: the game would use "
                        "these files only as the top-level Custom skin (at the top of "
                        "custom_ZVKgauge), as drawn here, and reads no skin.ini there") +
            (session.copied[layerCount].exists ? ", so this skin.ini is left out" : ""));
        return;
    }
    const std::string name = authorFolderName(session);
    const bool nameSkipped = !skinFolderNameAllowed(name);
    if (session.copied[layerCount].exists ||
        (folder && folder->iniFile != SkinFolder::IniFile::Missing) || nameSkipped)
        session.notes.push_back(folder ? skinIniNote(*folder)
                                       : "skin.ini: not read while another skin is chosen");
    if (nameSkipped)
        session.notes.push_back("the game would skip a folder named \"" + name +
                                "\" in custom_ZVKgauge (a name of 1 to 16 ASCII letters, digits, "
                                "'-', '_' and inner spaces is a skin); drawn here as if renamed");
}

const char* customFilesVerdictNote() {
#if defined(_WIN32)
    return "";
#else
    return "on Linux an image is \"loaded\" once it passes the image check: the system's "
           "decoder, which the game also asks and which refuses an image whose compressed data "
           "is damaged, is Windows's; zvk-preview.exe on Windows gives the game's verdict";
#endif
}

// The author's files that changed since they were copied, copied again (or removed); their
// places among the Custom skin's images, skin.ini after them.
static std::vector<int> copyChangedFiles(GaugeSession& session) {
    std::vector<int> changed;
    const std::span<const SkinImage> images = imagesOf(customSkin());
    for (int file = 0; file <= static_cast<int>(images.size()); ++file) {
        const char* name = file < static_cast<int>(images.size())
                               ? images[static_cast<size_t>(file)].file
                               : "skin.ini";
        const fs::path from = fs::path(session.customDir) / name;
        const fs::path to = copyFolder(session) / name;
        const FileStamp stamp = fileStamp(from.string());
        FileStamp& copied =
            session.copied[file < static_cast<int>(images.size()) ? file : layerCount];
        if (stamp == copied) continue;
        changed.push_back(file);
        copied = stamp;
        std::error_code ec;
        fs::remove(to, ec);
        if (stamp.exists) fs::copy_file(from, to, ec);
    }
    return changed;
}

bool openGaugeSession(const std::string& customDir, GaugeSession& session, std::string& error) {
    std::error_code ec;
    if (!customDir.empty() && !fs::is_directory(customDir, ec)) {
        error = "\"" + customDir + "\" is no folder";
        return false;
    }
    const fs::path game = freshFolder();
    session.gameFolder = game.string();
    session.customDir = customDir.empty() ? "" : fs::absolute(customDir, ec).string();
    asFolderSkin = session.customDir.empty() || holdsFolderSkinImages(session.customDir);
    fs::create_directories(copyFolder(session));
    for (FileStamp& stamp : session.copied) stamp = FileStamp{};
    if (!customDir.empty()) copyChangedFiles(session);
    session.previousFolder = fs::current_path().string();
    fs::current_path(game);

    simReset();
    plantGameMemory();
    scanEntityPool();
    resetMemoryOnlySettings();
    scanSkinFolders();
    applyGaugeSettings(GaugeSettings{});
    constructGaugeObjects();
    noteCustomFiles(session);
    return true;
}

bool syncGaugeSession(GaugeSession& session) {
    if (session.customDir.empty()) return false;
    // A folder that gained its first background is a folder skin now, and one that lost its
    // last is the top-level Custom skin: every file moves, and the settings say which.
    const bool moved = holdsFolderSkinImages(session.customDir) != asFolderSkin;
    if (moved) {
        std::error_code ec;
        for (const SkinImage& image : imagesOf(customSkin()))
            fs::remove(copyFolder(session) / image.file, ec);
        fs::remove(copyFolder(session) / "skin.ini", ec);
        for (FileStamp& stamp : session.copied) stamp = FileStamp{};
        asFolderSkin = !asFolderSkin;
        fs::create_directories(copyFolder(session), ec);
        applyGaugeSettings(lastSettings);
    }
    session.changed = copyChangedFiles(session);
    // The skin loaded again as the plugin loads it the first time it is chosen: a folder skin
    // found afresh, every image and skin.ini read; the top-level Custom skin's images read.
    if (!session.changed.empty() || moved) {
        scanSkinFolders();
        std::vector<int> images;
        for (int file = 0; file < static_cast<int>(imagesOf(customSkin()).size()); ++file)
            if (moved || std::find(session.changed.begin(), session.changed.end(), file) !=
                             session.changed.end())
                images.push_back(file);
        if (!asFolderSkin) loadPlayerImages(customSkin(), images);
    }
    noteCustomFiles(session);
    return !session.changed.empty() || moved;
}

void applyGaugeSettings(const GaugeSettings& g) {
    lastSettings = g;
    // The stored integers, as the menu writes them: thousandths and ten-thousandths.
    std::ofstream(fs::current_path() / "ZVKgauge.ini", std::ios::binary)
        << "[ZVKgauge]\r\nload_skin_id=" << g.skin << "\r\nspeed_units=" << g.units
        << "\r\nscale=" << std::lround(g.scale * 1000.0f)
        << "\r\nposx=" << std::lround(g.posx * 10000.0f)
        << "\r\nposy=" << std::lround(g.posy * 10000.0f)
        << "\r\ncounter_mileage=" << (g.mileage ? 1 : 0)
        << "\r\ncustom_skin=" << (asFolderSkin ? previewSkin : "") << "\r\n";
    loadSettings();
}

std::vector<Draw> drawGaugeScene(const GaugeScene& scene) {
    WorldState& w = simWorld();
    w.engineRunning = scene.engineOn;
    w.rpm = scene.engineOn ? scene.rpm : 0.0f;
    w.gear = scene.gear;
    w.speed = scene.speed;
    w.topSpeed = 1000.0f; // the speed in white, as on most drives
    w.stopped = scene.speed == 0.0f;
    w.lights = scene.lights;
    w.aspect = scene.screenAspect;
    w.kinds = scene.aircraft ? KindPlane : KindCar;
    w.position[0] = w.position[1] = w.position[2] = 100.0f; // standing: the total stays
    setVehicleMemory(w.rpm, w.gear);
    // Each scene from the start of a drive: faded in from nothing, the needle from 0.
    hudOpacity = 0.0f;
    needleValue = 0.0f;
    healthLevel = 4;
    HudState = HudStateRecord{};
    MileageCounter.totalMetres = scene.mileageMetres;
    MileageCounter.lastPosition = {0.0f, 0.0f, 0.0f};
    // 0.8 at 0.02 a frame fades in within 40 frames; the needle is within a hundredth
    // of its place after 30.
    constexpr int settleFrames = 60;
    for (int frame = 0; frame < settleFrames; ++frame) {
        simBeginFrame(frame);
        updateFrame();
    }
    return simFrame().draws;
}

void closeGaugeSession(GaugeSession& session) {
    std::error_code ec;
    fs::current_path(session.previousFolder, ec);
    fs::remove_all(session.gameFolder, ec);
}
