// The preview and the plugin on the same folder skin with a skin.ini: the skin of the scenario
// tests/e2e/scenarios/skin_ini_layout.json, whose draws the real plugin makes under Wine, made
// here by the preview's session. Every draw the scenario expects is one the preview draws too,
// so an author's picture shows his texts, boxes and needle where the game will.
#include "plugin_frames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool near(float a, const json& b) { return std::fabs(a - b.get<float>()) <= 1e-5f; }

// Whether the preview's draw has every field of the scenario's; colours without the alpha,
// which the preview's settling fades to its own last step.
bool drawMatches(const Draw& d, const json& want) {
    const std::string type = want.at("type");
    if (type == "text") {
        if (d.kind != DrawKind::Text) return false;
        const TextDraw& t = d.text;
        if (want.contains("text") && t.text != want["text"].get<std::string>()) return false;
        if (want.contains("pos") && !(near(t.x, want["pos"][0]) && near(t.y, want["pos"][1])))
            return false;
        if (want.contains("scale") &&
            !(near(t.scaleX, want["scale"][0]) && near(t.scaleY, want["scale"][1])))
            return false;
        if (want.contains("colour") &&
            !(t.r == want["colour"][0] && t.g == want["colour"][1] && t.b == want["colour"][2]))
            return false;
        return true;
    }
    if (type == "rect") {
        if (d.kind != DrawKind::Rect) return false;
        const RectDraw& r = d.rect;
        return near(r.x, want["pos"][0]) && near(r.y, want["pos"][1]) &&
               near(r.width, want["size"][0]) && near(r.height, want["size"][1]);
    }
    if (d.kind != DrawKind::Texture) return false;
    std::string file = want["file"].get<std::string>().substr(3); // "...\" goes
    std::string path = d.texture.path;
    for (char& c : file) c = c == '\\' ? '/' : c;
    for (char& c : path) c = c == '\\' ? '/' : c;
    const std::string skinFolder = "/Moved/", previewFolder = "/Preview/";
    file.replace(file.find(skinFolder), skinFolder.size(), previewFolder);
    return path.size() >= file.size() &&
           path.compare(path.size() - file.size(), file.size(), file) == 0 &&
           near(d.texture.rotation, want["rotation"]);
}

TEST(SkinIniCompare, ThePreviewDrawsWhereThePluginDoes) {
    const fs::path source = ZVK_SOURCE_DIR;
    const json scenario =
        json::parse(readText(source / "tests/e2e/scenarios/skin_ini_layout.json"));
    // The scenario's skin as an author's folder.
    const fs::path author = fs::temp_directory_path() / "zvk-ini-compare";
    fs::remove_all(author);
    fs::create_directories(author);
    const std::string prefix = "custom_ZVKgauge/Moved/";
    for (const auto& [name, file] : scenario["files"].items()) {
        ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
        const fs::path to = author / name.substr(prefix.size());
        if (file.contains("copyOf"))
            fs::copy_file(source / file["copyOf"].get<std::string>(), to);
        else
            std::ofstream(to, std::ios::binary) << file["text"].get<std::string>();
    }

    GaugeSession session;
    std::string error;
    ASSERT_TRUE(openGaugeSession(author.string(), session, error)) << error;
    GaugeSettings settings;
    settings.units = 1;
    settings.mileage = true;
    applyGaugeSettings(settings);
    const json& w = scenario["world"];
    GaugeScene scene;
    scene.engineOn = w["engineRunning"].get<bool>();
    scene.speed = w["speed"].get<float>();
    scene.gear = w["gear"].get<int>();
    const std::vector<Draw> draws = drawGaugeScene(scene);
    EXPECT_EQ(session.notes.back(), "skin.ini: read");
    closeGaugeSession(session);
    fs::remove_all(author);

    int compared = 0;
    for (const json& expect : scenario["expect"]) {
        if (!expect.contains("draw")) continue;
        ++compared;
        bool found = false;
        for (const Draw& d : draws) found = found || drawMatches(d, expect["draw"]);
        EXPECT_TRUE(found) << expect["draw"].dump();
    }
    EXPECT_EQ(compared, 7) << "every text, both boxes and the needle";
}
} // namespace
