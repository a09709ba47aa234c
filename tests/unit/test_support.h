// Shared fixture for the native tests: a fresh simulated world and a fresh, empty working
// folder for each test, so settings and image files land on real disk and go away again.
#pragma once

#include "gauge/gauge_objects.h"
#include "gauge/skin_table.h"
#include "main/plugin_reset.h"
#include "sim/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Before each test the plugin is as the library had it at load, the settings read from an
// empty folder (resetForLoad, main/plugin_reset.h), so no test sees what an earlier one left.
class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `content` to a file in the working folder (a Windows-style name is accepted).
    void writeFile(const std::string& name, const std::string& content);
    std::string readFile(const std::string& name);
    // Rewrites ZVKgauge.ini as a player's editor would. Each rewrite gets a last-write time of
    // its own, a minute after the previous and long ago, however finely this file system
    // keeps times: the settings watch tells edits apart by it.
    void editSettings(const std::string& content);
    bool fileExists(const std::string& name);

    // The hashes of this frame's native calls, in order.
    std::vector<uint64_t> nativeHashes();
    const FrameRecord& frame() { return simFrame(); }

    std::string folder;

  private:
    std::string previous;
    int settingsEdits = 0;
};

// The settings as a fresh script start leaves them with no file at all.
void resetSettingsForTest();

// Runs scriptMain for `frames` game frames, `clockStep` ms apart: at 28 ms or more every frame
// is a full pass, as it is with the default update_hertz. `afterFrame` runs inside each
// frame's scriptWait, when the frame's record is complete: it may read simFrame() and set up
// the next frame.
void runScriptFrames(int frames, const std::function<void()>& afterFrame = {},
                     uint32_t clockStep = 28);

// A load_skin_id that names no skin, the first past the table's: no gauge is drawn.
constexpr int unknownSkinId = skinCount + 1;

// The textures of the gauge the skin table names `name` ("vantor" .. "aircraft").
GaugeTextures& texturesNamed(const char* name);
// Where the image of `layer` of the gauge named `name` comes among the built-in images, in
// the order their textures are made.
size_t builtInPlace(const char* name, Layer layer);
// Gives each image of that gauge the texture id `first` + its place in the table's list, every
// one loaded: each layer names its picture.
void numberTextures(const char* name, int first);
// Every gauge so: Vantor's background 101, scale 102, health bar 103 to 107, needle 108, night
// background 109; Mirel's mph dial 110, needle 111, metric dial 112; Modern's dial 113, needle
// 114; the Custom skin's as Vantor's from 201; the aircraft dial 115 and its needle 116.
void numberEveryGauge();

// This frame's texts, in draw order.
std::vector<std::string> frameTexts();
