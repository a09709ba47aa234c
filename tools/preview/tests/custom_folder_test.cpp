// Where the preview puts an author's files: where the game would take them from. A folder with
// neither a background nor a face is no folder skin in the game, only the top-level Custom
// skin, and is drawn so; one that gains a background becomes a folder skin.
#include "plugin_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const fs::path kit = ZVK_SOURCE_DIR "/docs/custom-skin";

// A fresh folder under the system's temporary one for as long as the object lives. It is emptied
// first because a run that was cut short may have left files there, and copy throws when its
// target already exists. The name is the caller's choice since the preview judges it too.
struct Folder {
    fs::path path;
    explicit Folder(const std::string& name) : path(fs::temp_directory_path() / name) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void copy(const char* file) const { fs::copy_file(kit / file, path / file); }
};

// The image draws' paths, with '/' between folders.
std::vector<std::string> texturePaths(const std::vector<Draw>& draws) {
    std::vector<std::string> paths;
    for (const Draw& d : draws)
        if (d.kind == DrawKind::Texture) {
            std::string p = d.texture.path;
            std::replace(p.begin(), p.end(), '\\', '/');
            paths.push_back(p);
        }
    return paths;
}

// Compares only the end of each path, so the folders in front don't matter. The length check comes
// first because the subtraction would wrap round for a path shorter than the tail. A tail that
// names custom_ZVKgauge directly before the file does not match the same file inside Preview,
// which is how the tests tell the two places apart.
bool drawsFrom(const std::vector<std::string>& paths, const std::string& tail) {
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
        return p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0;
    });
}

// The part must lie within a single note; text spread over two notes is not found.
bool notesSay(const GaugeSession& s, const std::string& part) {
    return std::any_of(s.notes.begin(), s.notes.end(),
                       [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

const std::string topLevel = "the game would use these files only as the top-level Custom skin";

TEST(PreviewCustomFolder, ANeedleOnlyKitIsDrawnAsTheTopLevelCustomSkin) {
    Folder author("zvk-needle-kit");
    // A needle and one health picture, but neither a background nor a face, so the kit does not
    // qualify as a folder skin.
    for (const char* f : {"custom_needle.png", "custom_health_4.png"}) author.copy(f);
    // Binary mode keeps the line end as exactly \r\n on Windows too. The unnamed stream closes at
    // the end of this statement, so the file is complete before the session opens.
    std::ofstream(author.path / "skin.ini", std::ios::binary) << "needle_size=0.1\r\n";

    GaugeSession session;
    std::string error;
    ASSERT_TRUE(openGaugeSession(author.path.string(), session, error)) << error;
    applyGaugeSettings(GaugeSettings{});
    const std::vector<std::string> paths = texturePaths(drawGaugeScene(GaugeScene{}));
    EXPECT_TRUE(drawsFrom(paths, "custom_ZVKgauge/ZVKgauge_custom_needle.temp"));
    EXPECT_TRUE(drawsFrom(paths, "custom_ZVKgauge/ZVKgauge_custom_health_4.temp"));
    EXPECT_TRUE(notesSay(session, "custom_needle.png: loaded"));
    EXPECT_TRUE(notesSay(session, topLevel + " (at the top of custom_ZVKgauge), as drawn here, "
                                             "and reads no skin.ini there, so this skin.ini is "
                                             "left out"));

    // A background makes it a folder skin, as the game's scan would find it.
    author.copy("custom_background.png");
    // The same session takes up the change without being reopened; the scene is then drawn again,
    // as the paths collected earlier still name the old place.
    EXPECT_TRUE(syncGaugeSession(session));
    const std::vector<std::string> moved = texturePaths(drawGaugeScene(GaugeScene{}));
    EXPECT_TRUE(drawsFrom(moved, "custom_ZVKgauge/Preview/ZVKgauge_custom_needle.temp"));
    EXPECT_TRUE(drawsFrom(moved, "custom_ZVKgauge/Preview/ZVKgauge_custom_background.temp"));
    // The note from the first state must be gone, not merely followed by newer ones.
    EXPECT_FALSE(notesSay(session, topLevel));
    EXPECT_EQ(session.notes.back(), "skin.ini: read");

    // And without it the top-level Custom skin again.
    fs::remove(author.path / "custom_background.png");
    EXPECT_TRUE(syncGaugeSession(session));
    const std::vector<std::string> back = texturePaths(drawGaugeScene(GaugeScene{}));
    EXPECT_TRUE(drawsFrom(back, "custom_ZVKgauge/ZVKgauge_custom_needle.temp"));
    // The tail has no folder in front, so a background drawn from either place would fail this.
    EXPECT_FALSE(drawsFrom(back, "ZVKgauge_custom_background.temp"));
    EXPECT_TRUE(notesSay(session, topLevel));
    closeGaugeSession(session);
}

// Three names, each with a background so that the folder counts as a skin: one with a space that
// is accepted, one with a dot and one of 26 characters that are not. A name the game would skip
// still opens; only a note tells the author.
TEST(PreviewCustomFolder, AFolderNameTheGameWouldSkipIsSaid) {
    const struct {
        const char* name;
        bool skipped;
    } cases[] = {{"zvk-Dusk 270", false}, {"zvk.dusk", true}, {"zvk-a-folder-name-too-long", true}};
    for (const auto& c : cases) {
        Folder author(c.name);
        author.copy("custom_background.png");
        GaugeSession session;
        std::string error;
        ASSERT_TRUE(openGaugeSession(author.path.string(), session, error)) << error;
        applyGaugeSettings(GaugeSettings{});
        // Compared with the flag, so the note must appear for a skipped name and stay away for an
        // accepted one.
        EXPECT_EQ(
            notesSay(session, std::string("the game would skip a folder named \"") + c.name + "\""),
            c.skipped)
            << c.name;
        EXPECT_FALSE(notesSay(session, topLevel)) << c.name;
        closeGaugeSession(session);
    }
}

} // namespace
