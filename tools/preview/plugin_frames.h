// Frames drawn by the plugin's own code, compiled into the preview with the simulated
// world standing in for the game (not by loading the .asi, which in a game folder would
// meet the real host): what a skin author sees is what the plugin draws.
//
//   CustomSkinSession s;
//   if (!openCustomSkin("my-skin", SpeedUnitKmph, s, error)) ...
//   std::vector<Draw> draws = drawGaugeScene({.rpm = 0.2f});
//   ... render them while the session is open (the texture files live in its folder) ...
//   closeCustomSkin(s);
#pragma once

#include "sim/world.h"

#include <string>
#include <vector>

// The state of the drive in one picture.
struct GaugeScene {
    bool engineOn = true;
    float rpm = 0.2f;   // engine-revolution fraction, 0.2 idle .. 1.0 full
    float speed = 0.0f; // metres per second
    int gear = 1;
    bool lights = false; // night background, with the night light setting on
    float screenAspect = 16.0f / 9.0f;
};

struct CustomSkinSession {
    std::string gameFolder; // a fresh folder holding custom_ZVKgauge with the author's files
    std::string previousFolder;
    std::vector<std::string> notes; // one line per file: loaded, missing, or what is wrong
};

// The nine file names of the Custom skin, in the order the plugin reads them.
extern const char* const customSkinFiles[9];

// Copies the author's images from `dir` into a fresh game folder, makes it the current
// folder, and lets the plugin load its settings (the Custom skin, `speedUnits`) and the
// skin's images there. False, with the reason, when `dir` is no folder.
bool openCustomSkin(const std::string& dir, int speedUnits, CustomSkinSession& session,
                    std::string& error);
// The draws of the plugin's frame update once the gauge has faded in and the needle has
// settled for the scene.
std::vector<Draw> drawGaugeScene(const GaugeScene& scene);
// Back to the previous folder; the game folder is removed.
void closeCustomSkin(CustomSkinSession& session);
