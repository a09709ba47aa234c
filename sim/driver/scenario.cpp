#include "scenario.h"

#include "sim/world.h"

#include <fstream>
#include <limits>
#include <stdexcept>

using nlohmann::json;

static void refuseUnknown(const json& object, std::initializer_list<const char*> known,
                          const char* where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok)
            throw std::runtime_error(std::string("unknown field \"") + it.key() + "\" in " + where);
    }
}

static PoolLevel poolLevel(const std::string& name) {
    static const std::pair<const char*, PoolLevel> levels[] = {
        {"none", PoolLevel::None},
        {"poolVariable", PoolLevel::PoolVariable},
        {"poolHeader", PoolLevel::PoolHeader},
        {"slotFlags", PoolLevel::SlotFlags},
        {"item", PoolLevel::Item},
        {"vehicleField", PoolLevel::VehicleField}};
    for (const auto& [n, level] : levels)
        if (name == n) return level;
    throw std::runtime_error("unknown memory level \"" + name + "\" for noAccess");
}

Scenario loadScenario(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read scenario " + path);
    json j = json::parse(in);
    refuseUnknown(j,
                  {"description", "frames", "settings", "files", "world", "memory", "clockStep",
                   "changes", "expect", "golden"},
                  "the scenario");
    Scenario s;
    s.name = path;
    s.frames = j.value("frames", 1);
    if (j.contains("settings")) {
        s.hasSettings = true;
        for (const json& line : j["settings"]) s.settingsText += line.get<std::string>() + "\r\n";
    }
    if (j.contains("memory")) {
        const json& m = j["memory"];
        refuseUnknown(
            m,
            {"pattern", "staleGeneration", "unmappedPool", "noAccess", "rpmOffset", "gearOffset"},
            "memory");
        s.plantPattern = m.value("pattern", true);
        s.plant.staleGeneration = m.value("staleGeneration", false);
        s.plant.unmappedPool = m.value("unmappedPool", false);
        s.plant.noAccess = poolLevel(m.value("noAccess", std::string("none")));
        s.plant.rpmOffset = m.value("rpmOffset", -1);
        s.plant.gearOffset = m.value("gearOffset", -1);
        for (int offset : {s.plant.rpmOffset, s.plant.gearOffset})
            if (offset > 0x3FFF)
                throw std::runtime_error("memory offsets reach 0x3FFF at most, as the plugin's");
    }
    s.clockStep = j.value("clockStep", 28u);
    s.golden = j.value("golden", std::string());
    if (j.contains("files")) s.files = j["files"];
    for (auto it = s.files.begin(); it != s.files.end(); ++it)
        refuseUnknown(it.value(), {"text", "copyOf", "cut", "folder", "heldOpen"}, "a file");
    if (j.contains("world")) s.world = j["world"];
    if (j.contains("changes")) s.changes = j["changes"];
    if (j.contains("expect")) s.expect = j["expect"];
    for (const json& c : s.changes)
        refuseUnknown(c, {"frame", "world", "keys", "clockStep"}, "a change");
    return s;
}

static unsigned kindBit(const std::string& name) {
    static const std::pair<const char*, unsigned> names[] = {
        {"bicycle", KindBicycle},
        {"motorbike", KindMotorbike},
        {"boat", KindBoat},
        {"car", KindCar},
        {"helicopter", KindHelicopter},
        {"plane", KindPlane},
        {"quadbike", KindQuadBike},
        {"train", KindTrain},
        {"submersible", KindSubmersible},
    };
    for (const auto& [n, bit] : names)
        if (name == n) return bit;
    throw std::runtime_error("unknown vehicle kind \"" + name + "\"");
}

// A float, or one JSON cannot hold: "nan", "inf" or "-inf", as a game that lies may answer.
static float numberOrName(const json& value, const char* field) {
    if (!value.is_string()) return value.get<float>();
    const std::string name = value.get<std::string>();
    if (name == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (name == "inf") return std::numeric_limits<float>::infinity();
    if (name == "-inf") return -std::numeric_limits<float>::infinity();
    throw std::runtime_error(std::string(field) + ": \"" + name +
                             "\" is no number (\"nan\", \"inf\" and \"-inf\" are)");
}

void applyWorld(const json& j) {
    refuseUnknown(j,
                  {"player",
                   "ped",
                   "vehicle",
                   "playerActive",
                   "pedExists",
                   "vehicleExists",
                   "pedInVehicle",
                   "model",
                   "kinds",
                   "speed",
                   "topSpeed",
                   "engineRunning",
                   "stopped",
                   "lights",
                   "highBeams",
                   "health",
                   "healthSecond",
                   "viewMode",
                   "hudComponents",
                   "hideTestPed",
                   "hideTestPlayer",
                   "hideTestScreen",
                   "hideTestPedSecond",
                   "vehicleNameTest",
                   "control76",
                   "position",
                   "aspect",
                   "gameBuild",
                   "rpm",
                   "gear",
                   "gameInFront"},
                  "world");
    WorldState& w = simWorld();
    auto get = [&](const char* key, auto& field) {
        if (j.contains(key)) j.at(key).get_to(field);
    };
    get("player", w.player);
    get("ped", w.ped);
    get("vehicle", w.vehicle);
    get("playerActive", w.playerActive);
    get("pedExists", w.pedExists);
    get("vehicleExists", w.vehicleExists);
    get("pedInVehicle", w.pedInVehicle);
    get("model", w.model);
    if (j.contains("kinds")) {
        w.kinds = 0;
        for (const json& k : j["kinds"]) w.kinds |= kindBit(k.get<std::string>());
    }
    get("speed", w.speed);
    get("topSpeed", w.topSpeed);
    get("engineRunning", w.engineRunning);
    get("stopped", w.stopped);
    get("lights", w.lights);
    get("highBeams", w.highBeams);
    get("health", w.health);
    get("healthSecond", w.healthSecond);
    get("viewMode", w.viewMode);
    if (j.contains("hudComponents")) {
        for (bool& c : w.hudComponent) c = false;
        for (const json& id : j["hudComponents"]) {
            int n = id.get<int>();
            if (n < 0 || n >= 32) throw std::runtime_error("HUD component out of range");
            w.hudComponent[n] = true;
        }
    }
    get("hideTestPed", w.hideTestPed);
    get("hideTestPlayer", w.hideTestPlayer);
    get("hideTestScreen", w.hideTestScreen);
    get("hideTestPedSecond", w.hideTestPedSecond);
    get("vehicleNameTest", w.vehicleNameTest);
    get("control76", w.control76);
    if (j.contains("position"))
        for (int i = 0; i < 3; ++i) w.position[i] = j["position"].at(i).get<float>();
    if (j.contains("aspect")) w.aspect = numberOrName(j["aspect"], "aspect");
    get("gameBuild", w.gameBuild);
    get("rpm", w.rpm);
    get("gear", w.gear);
    get("gameInFront", w.gameInFront);
}

void applyChanges(const Scenario& scenario, int frame, uint32_t& clockStep) {
    for (const json& c : scenario.changes) {
        if (c.at("frame").get<int>() != frame) continue;
        if (c.contains("world")) applyWorld(c["world"]);
        if (c.contains("keys")) {
            WorldState& w = simWorld();
            for (bool& k : w.keyHeld) k = false;
            for (const json& vk : c["keys"]) w.keyHeld[vk.get<int>() & 0xFF] = true;
        }
        if (c.contains("clockStep")) clockStep = c["clockStep"].get<uint32_t>();
    }
}
