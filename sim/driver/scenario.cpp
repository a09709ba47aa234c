/*
 * Turns a scenario's JSON file into a Scenario and plays its world data into the shared state
 * behind simWorld(). loadScenario checks the names at each level it knows, reads the simple
 * settings into typed fields and keeps world, files, changes and expect as raw JSON. That raw JSON
 * is read later: applyWorld interprets a world object, and applyChanges hands it the one in each
 * change due on the given frame. A wrong name inside a world object is therefore refused when it
 * is applied, not when the file is loaded. World updates are partial, so a field that is not named
 * keeps its last value.
 */
#include "scenario.h"

#include "sim/world.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

using nlohmann::json;

// Makes a misspelt key an error instead of a silent default. It looks at one level only, so each
// nested object needs a call of its own with its own list, and a key that loadScenario starts to
// read must be added to the matching list too.
static void refuseUnknown(const json& object, std::initializer_list<const char*> known,
                          const char* where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok)
            throw std::runtime_error(std::string("unknown field \"") + it.key() + "\" in " + where);
    }
}

// Maps a scenario's noAccess name to the level that plantVehicle closes. An unknown name throws,
// because falling back to None would let a run pass with all its memory readable.
static PoolLevel poolLevel(const std::string& name) {
    static const std::pair<const char*, PoolLevel> levels[] = {
        {"none", PoolLevel::None},
        {"poolVariable", PoolLevel::PoolVariable},
        {"poolHeader", PoolLevel::PoolHeader},
        {"slotFlags", PoolLevel::SlotFlags},
        {"item", PoolLevel::Item},
        {"vehicleField", PoolLevel::VehicleField},
        {"gearField", PoolLevel::GearField},
        {"rpmField", PoolLevel::RpmField}};
    for (const auto& [n, level] : levels)
        if (name == n) return level;
    throw std::runtime_error("unknown memory level \"" + name + "\" for noAccess");
}

Scenario loadScenario(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read scenario " + path);
    // Malformed JSON throws the library's own exception, which derives from std::exception and not
    // from std::runtime_error.
    json j = json::parse(in);
    refuseUnknown(j,
                  {"description", "frames", "settings", "files", "world", "memory", "clockStep",
                   "changes", "expect", "golden", "goldenOf", "fileVersion"},
                  "the scenario");
    Scenario s;
    s.name = path;
    s.frames = j.value("frames", 1);
    if (j.contains("settings")) {
        // Kept apart from the text, so that an empty "settings" list can be told from no list at
        // all: both leave settingsText empty.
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
        // plantVehicle writes 4 bytes at each offset without a check of its own, so the limit is
        // kept here. The entity starts at 0x850, so the largest offset ends at 0x850 + 0x3FFF + 4
        // = 0x4853, inside the 0x5000 bytes allocated. A negative offset passes and selects the
        // build's own.
        for (int offset : {s.plant.rpmOffset, s.plant.gearOffset})
            if (offset > 0x3FFF)
                throw std::runtime_error("memory offsets reach 0x3FFF at most, as the plugin's");
    }
    s.clockStep = j.value("clockStep", 28u);
    s.fileVersion = j.value("fileVersion", std::string());
    s.golden = j.value("golden", std::string());
    if (j.contains("goldenOf")) s.goldenOf = j["goldenOf"].get<std::vector<std::string>>();
    if (j.contains("files")) s.files = j["files"];
    for (auto it = s.files.begin(); it != s.files.end(); ++it)
        refuseUnknown(it.value(),
                      {"text", "copyOf", "sample", "damaged", "cut", "folder", "heldOpen"},
                      "a file");
    if (j.contains("world")) s.world = j["world"];
    if (j.contains("changes")) s.changes = j["changes"];
    if (j.contains("expect")) s.expect = j["expect"];
    // A change is read in two places: applyChanges takes world, keys, pad and clockStep, while
    // rewriteSettingsFile takes the settings fields. Both pick it by its frame.
    for (const json& c : s.changes)
        refuseUnknown(c,
                      {"frame", "world", "keys", "pad", "clockStep", "settings", "settingsInHalves",
                       "settingsGone", "scriptRestart"},
                      "a change");
    return s;
}

// Gives the bit for one kind; applyWorld ORs the bits together, so a vehicle may be of several
// kinds at once.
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

// The world's plain fields by their names in a scenario, each named once; kinds, HUD
// components, position, aspect and safe zone are read by hand below. Any other name is refused.
template <typename T> struct WorldField {
    const char* name;
    // A pointer to member, so a row names a field without tying it to an object; setField joins it
    // to simWorld() when it runs. T also decides how the JSON value is converted.
    T WorldState::*field;
};
// A new plain field needs just a row in the table of its type. The tables are searched before the
// names handled by hand in applyWorld, so a row with one of those names would take its place.
static const WorldField<int> intFields[] = {
    {"player", &WorldState::player},
    {"ped", &WorldState::ped},
    {"vehicle", &WorldState::vehicle},
    {"model", &WorldState::model},
    {"viewMode", &WorldState::viewMode},
    {"hideTestPed", &WorldState::hideTestPed},
    {"hideTestPlayer", &WorldState::hideTestPlayer},
    {"hideTestScreen", &WorldState::hideTestScreen},
    {"hideTestPedSecond", &WorldState::hideTestPedSecond},
    {"vehicleNameTest", &WorldState::vehicleNameTest},
    {"control76", &WorldState::control76},
    {"gameBuild", &WorldState::gameBuild},
    {"gear", &WorldState::gear},
    {"nativeGear", &WorldState::nativeGear},
};
static const WorldField<bool> boolFields[] = {
    {"playerActive", &WorldState::playerActive},
    {"pedExists", &WorldState::pedExists},
    {"vehicleExists", &WorldState::vehicleExists},
    {"pedInVehicle", &WorldState::pedInVehicle},
    {"engineRunning", &WorldState::engineRunning},
    {"stopped", &WorldState::stopped},
    {"lights", &WorldState::lights},
    {"highBeams", &WorldState::highBeams},
    {"gameInFront", &WorldState::gameInFront},
    {"readoutNatives", &WorldState::readoutNatives},
    {"keyboardInUse", &WorldState::keyboardInUse},
    {"pauseMenu", &WorldState::pauseMenu},
    {"screenFadedOut", &WorldState::screenFadedOut},
    {"screenFadingOut", &WorldState::screenFadingOut},
    {"playerSwitch", &WorldState::playerSwitch},
    {"cutscene", &WorldState::cutscene},
    {"pauseSleepsScript", &WorldState::pauseSleepsScript},
    {"labelExists", &WorldState::labelExists},
};
static const WorldField<float> floatFields[] = {
    {"speed", &WorldState::speed},   {"topSpeed", &WorldState::topSpeed},
    {"health", &WorldState::health}, {"healthSecond", &WorldState::healthSecond},
    {"rpm", &WorldState::rpm},       {"nativeRpm", &WorldState::nativeRpm},
};

// Stores the value and returns true if this table has the name; false sends the caller on to the
// next table. N is deduced from the array, so added rows are searched without a count to update. A
// value of the wrong JSON type throws.
template <typename T, size_t N>
static bool setField(const json& j, const std::string& name, const WorldField<T> (&fields)[N]) {
    for (const WorldField<T>& f : fields)
        if (name == f.name) {
            j.get_to(simWorld().*f.field);
            return true;
        }
    return false;
}

// Fields are written one at a time as they are met, in the sorted key order of nlohmann::json and
// not in the file's order. A throw part-way leaves the earlier ones applied.
void applyWorld(const json& j) {
    WorldState& w = simWorld();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        const json& value = it.value();
        if (setField(value, name, intFields) || setField(value, name, boolFields) ||
            setField(value, name, floatFields)) {
            // The natives follow the planted memory until a scenario gives them their own.
            w.nativeRpmSet = w.nativeRpmSet || name == "nativeRpm";
            // These flags are only ever turned on here: a later change that sets just "gear" or
            // "rpm" does not make the natives follow the memory again.
            w.nativeGearSet = w.nativeGearSet || name == "nativeGear";
            continue;
        }
        if (name == "kinds") {
            // The list replaces the old kinds instead of adding to them, so an empty list leaves
            // none.
            w.kinds = 0;
            for (const json& k : value) w.kinds |= kindBit(k.get<std::string>());
        } else if (name == "hudComponents") {
            for (bool& c : w.hudComponent) c = false;
            for (const json& id : value) {
                int n = id.get<int>();
                if (n < 0 || n >= 32) throw std::runtime_error("HUD component out of range");
                w.hudComponent[n] = true;
            }
        } else if (name == "position") {
            // Fewer than three numbers throw from at(); extra ones are ignored.
            for (int i = 0; i < 3; ++i) w.position[i] = value.at(i).get<float>();
        } else if (name == "aspect") {
            w.aspect = numberOrName(value, "aspect");
        } else if (name == "safeZone") {
            w.safeZone = numberOrName(value, "safeZone");
        } else if (name == "wallClock") {
            w.wallClock = value.get<int64_t>();
        } else if (name == "modelLabel" || name == "labelText") {
            const std::string text = value.get<std::string>();
            char* to = name == "modelLabel" ? w.modelLabel : w.labelText;
            const size_t room = name == "modelLabel" ? sizeof w.modelLabel : sizeof w.labelText;
            // Equal length is refused as well, since the copy below takes size + 1 bytes: a buffer
            // of 8 holds 7 characters and the final zero.
            if (text.size() >= room) throw std::runtime_error(name + " is too long for the world");
            std::memcpy(to, text.c_str(), text.size() + 1);
        } else if (name == "speedCurve") {
            // [[ms, m/s], ...] on the game's time since frame 0, in order of time.
            if (value.size() > static_cast<size_t>(WorldState::speedCurveMost))
                throw std::runtime_error("speedCurve holds at most 32 points");
            // Starts the curve afresh; the count then grows with each accepted point, so it also
            // gives the index of the last one. For times 0, 1000, 500 the third is compared with
            // 1000 and throws. Equal times are accepted, and an empty list removes the curve.
            w.speedCurvePoints = 0;
            for (const json& point : value) {
                const WorldState::CurvePoint p{point.at(0).get<uint32_t>(),
                                               point.at(1).get<float>()};
                if (w.speedCurvePoints > 0 && p.ms < w.speedCurve[w.speedCurvePoints - 1].ms)
                    throw std::runtime_error("speedCurve's points go back in time");
                w.speedCurve[w.speedCurvePoints++] = p;
            }
        } else {
            throw std::runtime_error("unknown field \"" + name + "\" in world");
        }
    }
}

// Goes through the whole list on each call, so changes need not be sorted by frame. Several may
// share a frame; they apply in list order and the later one wins.
void applyChanges(const Scenario& scenario, int frame, uint32_t& clockStep) {
    for (const json& c : scenario.changes) {
        if (c.at("frame").get<int>() != frame) continue;
        if (c.contains("world")) applyWorld(c["world"]);
        if (c.contains("keys")) {
            WorldState& w = simWorld();
            // The list is the full set of keys held from this frame on. Keys stay down over later
            // frames until another change has "keys", and an empty list releases them all.
            for (bool& k : w.keyHeld) k = false;
            // The mask keeps the index within 0 to 255, so 0x141 lands on 0x41; pad controls below
            // are refused instead when out of range.
            for (const json& vk : c["keys"]) w.keyHeld[vk.get<int>() & 0xFF] = true;
        }
        if (c.contains("pad")) {
            WorldState& w = simWorld();
            for (bool& b : w.padHeld) b = false;
            for (const json& control : c["pad"]) {
                const int index = control.get<int>();
                if (index < 0 || index > 360) throw std::runtime_error("pad controls are 0 to 360");
                w.padHeld[index] = true;
            }
        }
        // Written to the caller's variable, so the new step lasts until another change sets it.
        if (c.contains("clockStep")) clockStep = c["clockStep"].get<uint32_t>();
    }
}
