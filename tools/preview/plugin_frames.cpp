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

// The author's files go into a skin folder of their own, which the settings choose: the
// plugin's own way of loading a folder skin and its skin.ini.
constexpr const char* previewSkin = "Preview";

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
    if (session.copied[layerCount].exists ||
        (folder && folder->iniFile != SkinFolder::IniFile::Missing))
        session.notes.push_back(folder ? skinIniNote(*folder)
                                       : "skin.ini: not read: the folder has neither "
                                         "custom_background.png nor custom_skeleton.png");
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
        const fs::path to = fs::path(session.gameFolder) / assetFolder / previewSkin / name;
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
    fs::create_directories(game / assetFolder / previewSkin);
    session.gameFolder = game.string();
    session.customDir = customDir.empty() ? "" : fs::absolute(customDir, ec).string();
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
    session.changed = copyChangedFiles(session);
    // The skin loaded again as the plugin loads a folder skin the first time it is chosen:
    // found afresh (a folder that gained its first background is a skin now), every image and
    // skin.ini read.
    if (!session.changed.empty()) scanSkinFolders();
    noteCustomFiles(session);
    return !session.changed.empty();
}

void applyGaugeSettings(const GaugeSettings& g) {
    // The stored integers, as the menu writes them: thousandths and ten-thousandths.
    std::ofstream(fs::current_path() / "ZVKgauge.ini", std::ios::binary)
        << "[ZVKgauge]\r\nload_skin_id=" << g.skin << "\r\nspeed_units=" << g.units
        << "\r\nscale=" << std::lround(g.scale * 1000.0f)
        << "\r\nposx=" << std::lround(g.posx * 10000.0f)
        << "\r\nposy=" << std::lround(g.posy * 10000.0f)
        << "\r\ncounter_mileage=" << (g.mileage ? 1 : 0) << "\r\ncustom_skin=" << previewSkin
        << "\r\n";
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
