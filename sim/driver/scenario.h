// Scenario files: the world a run starts from, what changes on which frame, and what the
// trace must show. The format is described in sim/README.md.
#pragma once

#include "plant.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct Scenario {
    std::string name;
    int frames = 1;
    bool hasSettings = false;
    std::string settingsText; // the lines joined with CRLF
    bool plantPattern = true;
    PlantOptions plant; // how the vehicle's memory is laid out
    uint32_t clockStep = 28;
    // The game executable's file version "a.b.c.d", which the driver program carries as its
    // own version resource; "" for a game without one. Not a world field: no change can alter
    // the executable the game runs from.
    std::string fileVersion;
    std::string golden; // a committed trace to compare with, relative to the repository
    // The fields of each line the golden keeps ("frame", "draws", ...); all when empty.
    std::vector<std::string> goldenOf;
    // Files put into the game folder before the plugin loads: name -> {"text": ...} or
    // {"copyOf": a file of the repository}.
    nlohmann::json files = nlohmann::json::object();
    nlohmann::json world = nlohmann::json::object();
    nlohmann::json changes = nlohmann::json::array();
    nlohmann::json expect = nlohmann::json::array();
};

// Throws std::runtime_error naming the fault for a file that cannot be read or a field
// that is unknown or of the wrong type: a typo must not pass as a default.
Scenario loadScenario(const std::string& path);

// Applies one "world" object to the simulated world. Throws on an unknown field.
void applyWorld(const nlohmann::json& world);

// Applies every change listed for `frame`; returns the clock step from then on.
void applyChanges(const Scenario& scenario, int frame, uint32_t& clockStep);
