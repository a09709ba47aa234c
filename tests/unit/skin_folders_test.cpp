// The Custom skins in folders of their own: which folders are skins, the menu's list of them,
// and each one's images made once a start, whichever way it is chosen.
#include "gauge/skin_folders.h"
#include "gauge/skin_table.h"
#include "menu/menu.h"
#include "menu/menu_model.h"
#include "settings/settings.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {
struct NameCase {
    const char* name;
    bool allowed;
};
const NameCase nameCases[] = {
    {"Neon", true},
    {"a", true},
    {"Rally 270", true},
    {"dark-blue_2", true},
    {"sixteen_chars_ok", true},
    {"seventeen_chars_x", false},
    {"", false},
    {" Neon", false},
    {"Neon ", false},
    {"Ne.on", false},
    {"..", false},
    {"Ne\\on", false},
    {"N\xC3\xA9on", false},
    {"Ne\ton", false},
};

TEST(SkinFolderName, OnlyThePlainOnesAreListed) {
    for (const NameCase& c : nameCases)
        EXPECT_EQ(skinFolderNameAllowed(c.name), c.allowed) << c.name;
}

class SkinFoldersTest : public WorldTest {
  protected:
    // A folder skin with these of the starter kit's images.
    void addSkin(const std::string& name, std::initializer_list<const char*> files) {
        const fs::path folder = fs::path("custom_ZVKgauge") / name;
        fs::create_directories(folder);
        for (const char* file : files)
            fs::copy_file(fs::path(ZVK_SOURCE_DIR) / "docs/custom-skin" / file, folder / file);
    }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (const SkinFolder& f : skinFolders()) names.push_back(f.name);
        return names;
    }
    // How many textures each created file had, over the frames run.
    std::map<std::string, int> created;
    void run(int frames, const std::function<void(int)>& atFrame = {}) {
        int n = 0;
        runScriptFrames(frames, [&] {
            for (const TextureCreated& t : simFrame().created) {
                std::string path = t.path;
                std::replace(path.begin(), path.end(), '\\', '/');
                ++created[path];
            }
            if (atFrame) atFrame(n);
            simBeginFrame(++n); // each frame's record its own
        });
    }
    int createdIn(const std::string& skin) {
        int n = 0;
        for (const auto& [path, count] : created)
            if (path.find("/custom_ZVKgauge/" + skin + "/") != std::string::npos) n += count;
        return n;
    }
    MenuItem& skinsMenu() { return *rootMenu.children[0]; }
};

TEST_F(SkinFoldersTest, ScanListsTheSkinsSortedAndNamesTheRest) {
    addSkin("zeta", {"custom_background.png"});
    addSkin("Alpha", {"custom_skeleton.png"});
    addSkin("beta", {"custom_background.png", "custom_needle.png"});
    addSkin("needle only", {"custom_needle.png"});
    addSkin("bad.name", {"custom_background.png"});
    scanSkinFolders();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    std::map<std::string, SkippedSkinFolder::Why> skipped;
    for (const SkippedSkinFolder& s : skippedSkinFolders()) skipped[s.name] = s.why;
    EXPECT_EQ(skipped, (std::map<std::string, SkippedSkinFolder::Why>{
                           {"bad.name", SkippedSkinFolder::Why::BadName},
                           {"needle only", SkippedSkinFolder::Why::NoImages}}));
}

TEST_F(SkinFoldersTest, NineAreListedAndTheRestNamed) {
    for (char c = 'k'; c >= 'a'; --c) addSkin(std::string("skin_") + c, {"custom_skeleton.png"});
    scanSkinFolders();
    ASSERT_EQ(skinFolders().size(), skinFoldersMax);
    EXPECT_STREQ(skinFolders()[0].name, "skin_a");
    EXPECT_STREQ(skinFolders()[8].name, "skin_i");
    ASSERT_EQ(skippedSkinFolders().size(), 2u);
    EXPECT_EQ(skippedSkinFolders()[0].name, "skin_j");
    EXPECT_EQ(skippedSkinFolders()[0].why, SkippedSkinFolder::Why::TooMany);
}

// Without folders the Skins list is the four entries it always was.
TEST_F(SkinFoldersTest, NoFolderNoFifthEntry) {
    run(1);
    EXPECT_EQ(childAt(skinsMenu(), 3)->label, "Custom");
    EXPECT_EQ(childAt(skinsMenu(), 4), nullptr);
}

// Chosen in the menu in turn, each folder's images are made the first time only; the file
// keeps the two keys; "Custom" takes the top-level files again.
TEST_F(SkinFoldersTest, ChosenInTurnEachImageIsMadeOnce) {
    addSkin("Rally", {"custom_background.png", "custom_needle.png"});
    addSkin("neon", {"custom_skeleton.png"});
    addSkin("Dusk", {"custom_background.png", "custom_skeleton.png", "custom_needle.png"});
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nload_skin_id=1\r\n");
    std::vector<std::string> files;
    run(8, [&](int frame) {
        MenuItem& folders = *childAt(skinsMenu(), 4);
        const int choose[] = {2, 0, 1, 0, 2, -1, 1, -1}; // Rally, Dusk, neon, Dusk, Rally, Custom
        if (choose[frame] >= 0)
            childAt(folders, choose[frame])->onSelect(childAt(folders, choose[frame]));
        if (choose[frame] == -1 && frame == 5)
            childAt(skinsMenu(), 3)->onSelect(childAt(skinsMenu(), 3));
        files.push_back(readFile("ZVKgauge.ini"));
    });
    MenuItem& folders = *childAt(skinsMenu(), 4);
    EXPECT_EQ(folders.label, "Custom skins");
    EXPECT_EQ(childAt(folders, 0)->label, "Dusk");
    EXPECT_EQ(childAt(folders, 2)->folder, 2);
    EXPECT_EQ(createdIn("Rally"), 2);
    EXPECT_EQ(createdIn("Dusk"), 3);
    EXPECT_EQ(createdIn("neon"), 1);
    for (const auto& [path, count] : created) EXPECT_EQ(count, 1) << path;
    EXPECT_NE(files[0].find("load_skin_id=4"), std::string::npos) << files[0];
    EXPECT_NE(files[0].find("custom_skin=Rally"), std::string::npos) << files[0];
    EXPECT_NE(files[2].find("custom_skin=neon"), std::string::npos) << files[2];
    EXPECT_NE(files[5].find("custom_skin=\r\n"), std::string::npos) << files[5];
    const std::string log = readFile("ZVKgauge.log");
    EXPECT_NE(log.find("custom skins: 3 folders in custom_ZVKgauge: Dusk, neon, Rally"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("custom skin \"Rally\" loaded: 2 of its 9 images"), std::string::npos)
        << log;
}

// The chosen folder's textures are what the Custom skin draws; a hand edit to another loads
// it on the next full pass; a name no folder has draws the top-level files, said once.
TEST_F(SkinFoldersTest, HandEditsChooseAndUnknownNamesAreSaidOnce) {
    addSkin("Rally", {"custom_background.png"});
    writeFile("custom_ZVKgauge/custom_background.png",
              readFile(std::string(ZVK_SOURCE_DIR) + "/docs/custom-skin/custom_background.png"));
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nload_skin_id=4\r\ncustom_skin=nowhere\r\n");
    std::vector<std::string> drawn;
    run(120, [&](int frame) { // the watch looks once a second and reads an edit it saw twice
        for (const Draw& d : simFrame().draws)
            if (d.kind == DrawKind::Texture && d.texture.a > 0) drawn.push_back(d.texture.path);
        drawn.push_back("|");
        if (frame == 2) editSettings("[ZVKgauge]\r\nload_skin_id=4\r\ncustom_skin=RALLY\r\n");
    });
    EXPECT_EQ(createdIn("Rally"), 1);
    const std::string log = readFile("ZVKgauge.log");
    const std::string unknown = "custom_skin=\"nowhere\" names no skin folder";
    ASSERT_NE(log.find(unknown), std::string::npos) << log;
    EXPECT_EQ(log.find(unknown, log.find(unknown) + 1), std::string::npos) << "once";
    const auto sep = std::find(drawn.begin(), drawn.end(), "|");
    ASSERT_NE(sep, drawn.begin());
    EXPECT_NE(drawn.front().find("custom_ZVKgauge/ZVKgauge_custom_background.temp"),
              std::string::npos)
        << drawn.front();
    EXPECT_NE(drawn[drawn.size() - 2].find("custom_ZVKgauge/Rally/ZVKgauge_custom_background.temp"),
              std::string::npos)
        << drawn[drawn.size() - 2];
}

// A skin.ini's bad lines are named, each once, when its skin loads; one that cannot be read
// is said to be so.
TEST_F(SkinFoldersTest, SkinIniProblemsAreLoggedAtTheLoad) {
    addSkin("Rally", {"custom_background.png"});
    writeFile("custom_ZVKgauge/Rally/skin.ini", "[skin]\r\nspeed_y=0,5\r\ngear_size=9\r\n");
    addSkin("Locked", {"custom_background.png"});
    fs::create_directory("custom_ZVKgauge/Locked/skin.ini");
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nload_skin_id=4\r\ncustom_skin=Rally\r\n");
    run(120, [&](int frame) { // the watch looks once a second and reads an edit it saw twice
        if (frame == 1) editSettings("[ZVKgauge]\r\nload_skin_id=4\r\ncustom_skin=Locked\r\n");
    });
    const std::string log = readFile("ZVKgauge.log");
    for (const char* said :
         {"custom skin \"Rally\": skin.ini: speed_y=\"0,5\" has a comma: write the decimal point "
          "as a point",
          "custom skin \"Rally\": skin.ini: gear_size=9 lies outside 0.1 to 3",
          "custom skin \"Rally\" loaded: 1 of its 9 images",
          "custom skin \"Locked\": skin.ini cannot be read: the Custom layout holds"}) {
        ASSERT_NE(log.find(said), std::string::npos) << said << "\n" << log;
        EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << said;
    }
}
} // namespace
