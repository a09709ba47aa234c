/*
 * Gives each test a world and a folder of its own, and runs the plugin's script for a set number
 * of frames. SetUp resets the simulation, enters a new temporary folder and only then resets the
 * plugin, so that its settings are read from an empty folder. The script runner works through the
 * simulation's wait hook: the hook counts frames in file-level variables and ends the script by
 * throwing, so one run must finish before the next begins.
 */
#include "test_support.h"

#include "gauge/gauge_objects.h"
#include "gauge/skin_table.h"
#include "main/plugin_reset.h"
#include "main/script_main.h"
#include "settings/settings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

static std::string local(const std::string& name) {
    std::string p = name;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

void WorldTest::SetUp() {
    simReset();
    previous = fs::current_path().string();
    char pattern[] = "/tmp/zvk-test-XXXXXX";
    folder = mkdtemp(pattern);
    fs::current_path(folder);
    resetForLoad();
}

void WorldTest::TearDown() {
    // Left before it is deleted: the next SetUp asks for the current folder, which fails if that
    // folder is gone.
    fs::current_path(previous);
    fs::remove_all(folder);
}

void WorldTest::writeFile(const std::string& name, const std::string& content) {
    std::ofstream(local(name), std::ios::binary) << content;
}

std::string WorldTest::readFile(const std::string& name) {
    std::ifstream in(local(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WorldTest::editSettings(const std::string& content) {
    writeFile("ZVKgauge.ini", content);
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    // The first edit is dated one minute after that distant moment, the second two minutes, so two
    // edits within the same clock tick still differ.
    fs::last_write_time("ZVKgauge.ini", longAgo + std::chrono::minutes(++settingsEdits));
}

bool WorldTest::fileExists(const std::string& name) { return fs::exists(local(name)); }

std::vector<uint64_t> WorldTest::nativeHashes() {
    std::vector<uint64_t> hashes;
    for (const NativeCallRecord& n : simFrame().natives) hashes.push_back(n.hash);
    return hashes;
}

GaugeTextures& texturesNamed(const char* name) { return texturesOf(*skinNamed(name)); }

size_t builtInPlace(const char* name, Layer layer) {
    size_t place = 0;
    for (const SkinEntry& skin : skinTable)
        for (const SkinImage& image : imagesOf(skin)) {
            if (std::string_view(skin.name) == name && image.layer == layer) return place;
            // Adds 1 only for an image with a resource; one without is not built in and takes no
            // place.
            place += image.resource != 0;
        }
    ADD_FAILURE() << name << " has no built-in image of that layer";
    return 0;
}

void numberTextures(const char* name, int first) {
    const SkinEntry& skin = *skinNamed(name);
    int id = first;
    for (const SkinImage& image : imagesOf(skin)) {
        texturesOf(skin)[image.layer].texture = id++;
        texturesOf(skin)[image.layer].loaded = true;
    }
}

void numberEveryGauge() {
    numberTextures("vantor", 101);
    numberTextures("mirel", 110);
    numberTextures("modern", 113);
    numberTextures("custom", 201);
    numberTextures("aircraft", 115);
}

void resetSettingsForTest() {
    resetMemoryOnlySettings();
    Settings.speedFactor = 0.0f;
    loadSettings();
}

namespace {
struct StopScript {};
int framesLeft;
std::function<void()> eachFrame;
uint32_t frameClockStep;
} // namespace

void runScriptFrames(int frames, const std::function<void()>& afterFrame, uint32_t clockStep) {
    framesLeft = frames;
    eachFrame = afterFrame;
    frameClockStep = clockStep;
    simSetWaitHook([] {
        if (eachFrame) eachFrame();
        // Thrown before the clock moves, so the last frame's time stands when the run ends. A
        // count of 0 still runs one frame.
        if (--framesLeft <= 0) throw StopScript{};
        simAdvanceClock(frameClockStep); // the next game frame
    });
    try {
        scriptMain();
    } catch (const StopScript&) {
    }
    simSetWaitHook(nullptr);
}

std::vector<std::string> frameTexts() {
    std::vector<std::string> out;
    for (const Draw& d : simFrame().draws)
        if (d.kind == DrawKind::Text) out.push_back(d.text.text);
    return out;
}
