// ZVKgauge.log: emptied at library load, one block per script start, nothing per frame,
// and never a reason for the plugin to stop.
#include "sim/test_game.h"
#include "test_support.h"

#include "gauge/image_checks.h"
#include "main/script_main.h"
#include "png_samples.h"
#include "settings/settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
// Each call runs scriptMain from its top, so it counts as a new script start; frames are 28 ms
// apart and nothing is called between them.
void runScript(int frames) { runScriptFrames(frames); }

// Every text of `says` in the log and none of `never`, each failure naming the case.
void expectLines(const std::string& log, const char* what, const std::vector<std::string>& says,
                 const std::vector<std::string>& never) {
    // An empty list checks nothing. On a failure the whole log is printed too, since a missing
    // line is often there in a slightly different wording.
    for (const std::string& s : says)
        EXPECT_NE(log.find(s), std::string::npos) << what << ": " << s << "\n" << log;
    for (const std::string& s : never)
        EXPECT_EQ(log.find(s), std::string::npos) << what << ": " << s << "\n" << log;
}

// Counts the places where `part` begins. The search resumes one character after each hit, so
// overlapping hits count too: "aa" occurs twice in "aaa". `part` must not be empty, or every
// position would count.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
} // namespace

using StartLogTest = WorldTest;

TEST_F(StartLogTest, LoadEmptiesItAndEachStartAddsOneBlock) {
    // Written before the load, so that the load has something to empty; without it the check for
    // the old text would pass on a log that was never cleared.
    writeFile("ZVKgauge.log", "an old log from yesterday\r\n");
    TestGame game;
    onLibraryLoad();
    std::string log = readFile("ZVKgauge.log");
    EXPECT_EQ(log.find("an old log"), std::string::npos) << "emptied at load";
    // Searching backwards from position 0 can match only at the very start, so 0 means the log
    // opens with this text and anything else means it does not.
    EXPECT_EQ(log.rfind("ZVK:Speedometer ", 0), 0u) << log;
    EXPECT_EQ(
        count(log,
              "library loaded, game version 4 (the script host's index of the game's release)\r\n"),
        1u)
        << log;
    // The leading line break ties the text to the start of a line, and the count comes from
    // builtInImageCount, so adding an image does not break the test.
    EXPECT_NE(log.find("\r\nimages: the " + std::to_string(builtInImageCount) +
                       " built-in images written to custom_ZVKgauge; their textures are made "
                       "when the script starts\r\n"),
              std::string::npos)
        << log;

    // Two starts with no load between them: both blocks must be in the log, which shows that a
    // start appends and only the load empties.
    runScript(50);
    runScript(50);
    log = readFile("ZVKgauge.log");
    EXPECT_EQ(
        count(log,
              "script started, game version 4 (the script host's index of the game's release)\r\n"),
        2u)
        << log;
    EXPECT_EQ(count(log, "textures 1-4: "), 2u) << "one list per start; the load makes none";
    // Eighteen after one load and two starts also shows that the load itself lists no Custom file.
    EXPECT_EQ(count(log, "custom skin: "), 18u) << "nine files a start";
    // A start of one frame and one of 300 add blocks of one size: frames add nothing.
    const size_t before = log.size();
    // The sizes are differences, so the order matters. If the log holds 5000 bytes and the
    // one-frame start adds 900, the 300-frame start must bring it to 6800: 6800 - 5000 - 900 is
    // 900 again.
    runScript(1);
    const size_t oneFrame = readFile("ZVKgauge.log").size() - before;
    runScript(300);
    EXPECT_EQ(readFile("ZVKgauge.log").size() - before - oneFrame, oneFrame);
}

TEST_F(StartLogTest, NamesWhatAPlayerNeedsToKnow) {
    // The values sit on the edges of the rules. Index 361 is one past the last control, and 16384
    // is 0x4000, one past the highest offset accepted, while 0x900 is taken. A press button equal
    // to the hold falls back to 188, or to 187 when the hold is 188 itself.
    const struct {
        const char* what;
        std::string file; // "" for no settings file
        // False breaks the byte pattern in the simulated game's memory, so the search for it must
        // fail.
        bool pattern;
        // Parts of the log, not whole lines. A text that begins with a line break must stand at
        // the start of a line, and one that ends with it must reach the line's end.
        std::vector<std::string> says, never;
    } cases[] = {
        // The pad is on without a file: no key is no longer a fault.
        {"no file, no key, no pattern",
         "",
         false,
         {"settings: no ZVKgauge.ini in the game folder: every setting at its default\r\n",
          "\r\nthe menu opens with the pad only (RB + dpad up); hide_hud_key sets a key\r\n",
          "memory: the pattern was not found in the game's 512 bytes"},
         {"ignored", "the menu has no key"}},
        {"no key, the pad off",
         "[ZVKgauge]\r\npad_menu=0\r\n",
         true,
         {"warning: the menu has no key: set hide_hud_key in ZVKgauge.ini (35 is End)\r\n"},
         {"with the pad only"}},
        {"no key, a pair of the player's, one fallen back",
         "[ZVKgauge]\r\npad_menu=7\r\npad_menu_hold=44\r\npad_menu_press=44\r\n",
         true,
         {"\r\nthe menu opens with the pad only (control 44 + control 188); hide_hud_key sets "
          "a key\r\n",
          "warning: pad_menu=\"7\" reads as 7: the pad opens the menu (1 on, 0 off)\r\n",
          "warning: pad_menu_press=44 is the hold button too: control 188 is pressed\r\n"},
         {"the menu has no key"}},
        {"a pad pair out of range",
         "[ZVKgauge]\r\nhide_hud_key=35\r\npad_menu_hold=400\r\npad_menu_press=361\r\n",
         true,
         {"warning: pad_menu_hold=\"400\" reads as 400: no control has that index (0 to 360): "
          "RB (206) is held\r\n",
          "warning: pad_menu_press=361 is no control's index (0 to 360): control 188 is "
          "pressed\r\n"},
         {"with the pad only"}},
        {"the hold on dpad up, the press the same",
         "[ZVKgauge]\r\nhide_hud_key=35\r\npad_menu_hold=188\r\npad_menu_press=188\r\n",
         true,
         {"warning: pad_menu_press=188 is the hold button too: control 187 is pressed\r\n"},
         {"pad_menu_hold"}},
        // The game controls of a letter are not in the plugin's table: the game still sees
        // it while the menu shows. Said plainly, not as a fault of the file. (Before the
        // offsets' case: the load's block follows the settings of the start before it.)
        {"menu keys remapped to W, S and the arrows",
         "[ZVKgauge]\r\nhide_hud_key=35\r\nmenu_up_key=87\r\nmenu_down_key=83\r\n"
         "menu_left_key=37\r\nmenu_right_key=39\r\n",
         true,
         {"  menu key 87: the plugin does not know which game controls it drives, so the game "
          "still acts on it while the menu shows\r\n",
          "  menu key 83: the plugin does not know"},
         {"warning", "ignored", "refused", "menu key 37", "menu key 104", "menu key 96"}},
        {"a key and offsets of the player's",
         "[ZVKgauge]\r\nhide_hud_key=35\r\nrpm_offset=0x900\r\ngear_offset=16384\r\n",
         true,
         {"settings: ZVKgauge.ini found in the game folder\r\n", "  hide_hud_key=35 ",
          "memory: pattern found at game+0x12C, the vehicle pool's variable at game+0x40\r\n",
          "memory: revolutions at 0x900 (from ZVKgauge.ini), gear at 0x7A0 (for this game "
          "version)\r\n",
          "memory: gear_offset=16384 ignored: not from 1 to 0x3FFF\r\n"},
         {"warning"}},
    };
    for (const auto& c : cases) {
        // All cases run in the one folder the fixture made, so the file of the case before would
        // otherwise still be there for the case that needs none.
        std::filesystem::remove("ZVKgauge.ini");
        if (!c.file.empty()) writeFile("ZVKgauge.ini", c.file);
        TestGame game;
        // 300 is 0x12C, the place where the last case's log reports the pattern. Changing that one
        // byte is enough to make the search fail, and it must happen before the load and the
        // start.
        if (!c.pattern) game.image[300] = 0x90;
        // Emptying the log here keeps the cases apart: the texts that must be absent would
        // otherwise be found in an earlier case's block.
        onLibraryLoad();
        runScript(1);
        expectLines(readFile("ZVKgauge.log"), c.what, c.says, c.never);
    }
}

// Each Custom skin file refused, with the reason in a player's words and the way out; and,
// where the system's decoder cannot be had, why nothing of the skin is loaded.
TEST_F(StartLogTest, SaysWhyEachCustomImageWasRefused) {
    // Read as binary, byte for byte. A file that cannot be opened gives an empty string and no
    // error here, so the failure would only show later, in the expected lines.
    std::ifstream in(ZVK_SOURCE_DIR "/docs/custom-skin/custom_needle.png", std::ios::binary);
    const std::string needle(std::istreambuf_iterator<char>(in), {});
    const std::string damaged = damageImageData(needle);
    // The skeleton is refused for the same reason in both cases, because missing image data is
    // noticed without the decoder. The needle is a good image, so it changes from found to refused
    // when only the decoder is gone.
    const struct {
        const char* what;
        // 0 lets the decoder start; any other value is the error its start fails with, and the log
        // must print it.
        uint32_t decoderError;
        std::vector<std::string> says, never;
    } cases[] = {
        {"a decoder",
         0,
         {"custom skin: custom_background.png refused: it does not decode (the image data is "
          "damaged; decoder error 0x88982F60): save it again as PNG\r\n",
          "custom skin: custom_skeleton.png refused: it holds no image data: save it again as "
          "PNG\r\n",
          "custom skin: custom_health_0.png refused: a palette image without its palette: save "
          "it again as PNG\r\n",
          "custom skin: custom_needle.png found, texture ",
          "custom skin: custom_health_1.png missing\r\n"},
         {"decoder (WIC)"}},
        {"no decoder",
         0x80040154,
         {"custom skin: the system's image decoder (WIC) could not be started (error 0x80040154): "
          "no Custom image is loaded, since the game ends on an image it cannot decode\r\n",
          "custom skin: custom_needle.png refused: not decoded: the system's image decoder could "
          "not be started\r\n",
          "custom skin: custom_skeleton.png refused: it holds no image data: save it again as "
          "PNG\r\n"},
         {"found, texture"}},
    };
    for (const auto& c : cases) {
        // On the second pass the folder exists already, which create_directory reports by its
        // return value and not as an error; the files are simply written again.
        std::filesystem::create_directory("custom_ZVKgauge");
        writeFile("custom_ZVKgauge/custom_background.png", damaged);
        writeFile("custom_ZVKgauge/custom_skeleton.png", pngSample("no_image_data"));
        writeFile("custom_ZVKgauge/custom_health_0.png", pngSample("no_palette"));
        writeFile("custom_ZVKgauge/custom_needle.png", needle);
        TestGame game;
        onLibraryLoad();
        // The same bytes as in custom_background.png, so that only this image fails to decode.
        // Both decoder settings must be in place before the start, which is when the Custom files
        // are looked at.
        simWorld().undecodable = {damaged};
        simWorld().decoderError = c.decoderError;
        runScript(1);
        expectLines(readFile("ZVKgauge.log"), c.what, c.says, c.never);
    }
}

// What the textures cost the graphics card, 4 bytes a pixel from each image's own header:
// the built-in set, and the player's images, so a skin author sees what a large skin costs.
TEST_F(StartLogTest, SaysWhatTheTexturesCost) {
    // A megabyte is a million bytes here, not 1048576: an image of 1024 by 512 pixels takes
    // 2097152 bytes and reads "2.1 MB". The text must match the log's to the digit.
    auto mb = [](uint64_t bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
        return std::string(text);
    };
    // The first half of the line, the same with and without a Custom skin, so both checks below
    // add only their own ending.
    const std::string builtIn = "textures: " + std::to_string(builtInImageCount) +
                                " built-in images, " + mb(builtInTextureBytes()) +
                                " of video memory; ";
    std::filesystem::create_directory("custom_ZVKgauge");
    // Adds up what each image takes as a texture, not its size on disk, which is smaller by the
    // PNG compression.
    uint64_t kit = 0;
    for (const char* name : {"custom_background.png", "custom_needle.png"}) {
        std::ifstream in(std::string(ZVK_SOURCE_DIR "/docs/custom-skin/") + name, std::ios::binary);
        const std::string png(std::istreambuf_iterator<char>(in), {});
        writeFile(std::string("custom_ZVKgauge/") + name, png);
        kit += pngTextureBytes(reinterpret_cast<const unsigned char*>(png.data()), png.size());
    }
    // A third file that is refused: the line must still say 2 images, and its cost must not be in
    // the sum.
    writeFile("custom_ZVKgauge/custom_skeleton.png", pngSample("no_image_data"));
    TestGame game;
    onLibraryLoad();
    runScript(1);
    const std::string log = readFile("ZVKgauge.log");
    const std::string want = builtIn + "Custom skin: 2 images, " + mb(kit) + "\r\n";
    EXPECT_NE(log.find(want), std::string::npos) << want << "\n" << log;

    // A second start without a load, so the log is emptied by hand to leave only this start's
    // block. The skin's cost must follow the files present at this start, not those of the one
    // before.
    std::filesystem::remove_all("custom_ZVKgauge");
    writeFile("ZVKgauge.log", "");
    runScript(1);
    EXPECT_NE(readFile("ZVKgauge.log").find(builtIn + "Custom skin: 0 images, 0.0 MB\r\n"),
              std::string::npos)
        << readFile("ZVKgauge.log");
}

TEST_F(StartLogTest, AFolderInItsPlaceIsSkipped) {
    // A folder of that name cannot be opened as a file, so every attempt to empty or write the log
    // fails.
    std::filesystem::create_directory("ZVKgauge.log");
    onLibraryLoad();
    int frames = 0;
    // The callback runs once in each frame's wait, so a count of 3 shows the script got through
    // all its frames; had it returned early, the count would be lower.
    runScriptFrames(3, [&frames] { ++frames; });
    EXPECT_EQ(frames, 3);
    // The plugin must not delete or replace what stands in the log's place.
    EXPECT_TRUE(std::filesystem::is_directory("ZVKgauge.log"));
    EXPECT_EQ(frame().wait, 0) << "the script runs on";
}
