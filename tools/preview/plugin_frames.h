// Frames drawn by the plugin's own code, compiled into the preview with the simulated
// world standing in for the game (not by loading the .asi, which in a game folder would
// meet the real host): what a skin author sees is what the plugin draws.
//
//   GaugeSession s;
//   if (!openGaugeSession("my-skin", s, error)) ...      // "" for the built-in gauges
//   applyGaugeSettings({.skin = 4, .scale = 1.5f});
//   std::vector<Draw> draws = drawGaugeScene({.rpm = 0.2f});
//   ... render them while the session is open (the texture files live in its folder) ...
//   closeGaugeSession(s);
#pragma once

#include "file_stamp.h"
#include "gauge/skin_table.h"
#include "sim/world.h"

#include <string>
#include <vector>

// What the settings file says for the pictures.
struct GaugeSettings {
    int skin = 4;  // load_skin_id: 1 ZVK:Vantor, 2 ZVK:Mirel, 3 Modern, 4 Custom
    int units = 1; // speed_units: 0 mph, 1 km/h, 2 m/s
    float scale = 1.0f;
    float posx = 0.85f, posy = 0.85f;
    bool mileage = false; // counter_mileage
};

// The state of the drive in one picture.
struct GaugeScene {
    bool engineOn = true;
    float rpm = 0.2f;   // engine-revolution fraction, 0.2 idle .. 1.0 full
    float speed = 0.0f; // metres per second
    int gear = 1;
    bool lights = false; // night background, with the night light setting on
    float screenAspect = 16.0f / 9.0f;
    bool aircraft = false;      // a plane: the airspeed dial whatever the skin
    float mileageMetres = 0.0f; // on the counter, while it is on
};

struct GaugeSession {
    std::string gameFolder; // a fresh folder holding custom_ZVKgauge with the author's files
    std::string previousFolder;
    std::string customDir; // the author's folder, or "" for the built-in gauges
    // Each author's file as it was when copied, by its place among the Custom skin's images
    // (gauge/skin_table.h), the order the plugin reads them in; after them skin.ini.
    FileStamp copied[layerCount + 1];
    // One line per Custom file: loaded, missing, or what is wrong; then, when the author has
    // one, skin.ini's, with each line the plugin's log names as the log names it.
    std::vector<std::string> notes;
    std::vector<int> changed; // the files the latest sync brought in, by that place
};

// Makes a fresh game folder the current folder, with the author's images from `customDir`
// (none when it is empty), and lets the plugin write and load every skin's images there.
// False, with the reason, when `customDir` is no folder.
bool openGaugeSession(const std::string& customDir, GaugeSession& session, std::string& error);
// What the notes' "loaded" rests on, where that is less than the game's verdict: "" on
// Windows, where each image is decoded by the system's decoder as the plugin in the game
// decodes it; on Linux, that only the image check was made.
const char* customFilesVerdictNote();
// Brings the author's files that changed since they were copied (or appeared, or went) into
// the game folder, and lets the plugin load each of them again as a start of the game would;
// the notes say anew how each file fared, and `changed` names the files. True when any file
// changed.
bool syncGaugeSession(GaugeSession& session);
// Writes the settings file and lets the plugin read it.
void applyGaugeSettings(const GaugeSettings& settings);
// The draws of the plugin's frame update once the gauge has faded in and the needle has
// settled for the scene.
std::vector<Draw> drawGaugeScene(const GaugeScene& scene);
// Back to the previous folder; the game folder is removed.
void closeGaugeSession(GaugeSession& session);
