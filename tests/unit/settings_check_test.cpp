// The start log's warnings about a mistyped settings file: which texts the profile reader
// takes whole, and every key's rule for a value that misbehaves.
#include "test_support.h"

#include "gauge/skin_table.h"
#include "main/script_main.h"
#include "settings/settings.h"
#include "settings/settings_check.h"

#include <filesystem>
#include <fstream>
#include <iterator>

// Table tests call the pure helpers directly: one judges a value's text, one turns a key, its text
// and the number read into a warning or an empty string, and one looks for a byte-order mark that
// hides the section. The fixture tests take the whole path instead: they write ZVKgauge.ini, call
// onLibraryLoad, run script frames and search ZVKgauge.log. The settings file has to be in place
// before the load and the frames, because the start is what reads and judges it. The helpers are
// given the file's text or value as arguments, so their tests need no simulated world.
TEST(SettingsCheck, TextsTheReaderTakesWhole) {
    // Whole texts are an optional sign with decimal digits, or digits behind a lower-case 0x, 0o
    // or 0b that fit that base. A prefix or sign with no digits fails, as does anything left over
    // after the number: 0b102 stops at the 2.
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"42", true},
        {"+7", true},
        {"-7", true},
        {"007", true},
        {"0x10", true},
        {"0xfF", true},
        {"0o17", true},
        {"0b101", true},
        {"", false},
        {"abc", false},
        {"12px", false},
        {"3.9", false},
        {"- 7", false},
        {"0X1f", false},
        {"0x", false},
        {"+", false},
        {"0b102", false},
        {"42 ; c", false},
        {"\"42", false},
        {"1 000", false},
        {"12345678901234567890123456789", true},   // 29 characters: all read
        {"123456789012345678901234567890", false}, // the 30th is never read
    };
    // The failure message puts quotes around the text so that an empty one, or one with a blank in
    // it, can still be recognised.
    for (const auto& c : cases) EXPECT_EQ(readsWhole(c.text), c.whole) << "\"" << c.text << "\"";
}

// The text and the number read from it are passed separately, so this table fixes the wording and
// the limits without parsing anything. A row whose number does not belong to its text would test a
// case that the reader cannot produce.
TEST(SettingsCheck, EveryKeysRule) {
    const struct {
        const char* key;
        const char* text;
        // Unsigned, as the reader returns it: -5 arrives as 4294967296 - 5 = 4294967291. Scaled by
        // 0.001 as a float it prints as 4294967.500, since floats of that size are 0.5 apart.
        uint32_t value;
        // A fragment that may stand anywhere in the warning. Some rows give the key, the quoted
        // text and the reason, others just the reason.
        const char* says; // nullptr: no warning
    } cases[] = {
        {"scale", "1000", 1000, nullptr},
        {"scale", "2010", 2010, nullptr}, // one menu step past 2000
        {"scale", "0", 0,
         "scale=\"0\" reads as 0 (scale 0.000): a gauge of size 0: nothing visible"},
        {"scale", "2011", 2011, "larger than the menu can make it (2.000)"},
        {"scale", "-5", 4294967291u,
         "scale=\"-5\" reads as 4294967291 (scale 4294967.500): a gauge 4294967.500 times its "
         "size, larger than the menu can make it (2.000)"},
        {"scale", "abc", 0,
         "scale=\"abc\" is not a whole number: it reads as 0 (scale 0.000): a "
         "gauge of size 0: nothing visible"},
        {"posx", "10010", 10010, nullptr},
        {"posx", "99999999", 99999999,
         "posx=\"99999999\" reads as 99999999 (10000.0000 of the screen): the gauge's centre is "
         "off the screen"},
        {"posy", "100000", 100000, "the gauge's centre is off the screen"}, // the menu's PosY wrap
        {"posy", "abc", 0,
         "posy=\"abc\" is not a whole number: it reads as 0 (0.0000 of the screen): used as read"},
        {"transparency_percent", "100", 100, nullptr},
        {"transparency_percent", "1", 1, nullptr},
        {"transparency_percent", "0", 0,
         "transparency_percent=\"0\" reads as 0 (opacity 0.00): the gauge is drawn fully "
         "transparent"},
        {"transparency_percent", "150", 150,
         "transparency_percent=\"150\" reads as 150 (opacity 1.50): an opacity of 1.50: alpha out "
         "of range, sent to the game as it is"},
        {"load_skin_id", "Vantor", 0,
         "load_skin_id=\"Vantor\" is not a whole number: it reads as 0: no gauge drawn"},
        {"speed_units", "2", 2, nullptr},
        {"speed_units", "7", 7, "reads as 7: an unknown unit: no unit label"},
        {"update_hertz", "28", 28, nullptr},
        {"update_hertz", "40", 40, "update_hertz=\"40\" reads as 40: clamped to 28"},
        {"update_hertz", "-5", 4294967291u, "reads as 4294967291 (-5): clamped to 0"},
        {"font", "7", 7, nullptr},
        {"font", "3", 3, "reads as 3: an unknown font (the game's are 0, 1, 2, 4 and 7)"},
        {"hide_hud_key", "0", 0, nullptr}, // the menu's own line says it
        {"hide_hud_key", "113", 113, nullptr},
        {"hide_hud_key", "500", 500, "no key has that code: the menu cannot open"},
        {"menu_up_key", "254", 254, nullptr},
        {"menu_up_key", "300", 300, "no key has that code: the keypad's key stays"},
        {"menu_right_key", "999", 999, "no key has that code: the keypad's key stays"},
        {"menu_up_key", "1", 1, nullptr},
        {"menu_down_key", "0", 0,
         "warning: menu_down_key=\"0\" reads as 0: 0 names no key: the keypad's key stays"},
        {"menu_select_key", "0", 0, "0 names no key: the keypad's key stays"},
        {"menu_back_key", "0", 0, "0 names no key: the keypad's key stays"},
        {"menu_left_key", "none", 0,
         "menu_left_key=\"none\" is not a whole number: it reads as 0: 0 names no key"},
        {"menu_right_key", "0", 0, "0 names no key: the keypad's key stays"},
        {"enable_car", "1", 1, nullptr},
        {"enable_car", "12px", 12,
         "enable_car=\"12px\" is not a whole number: it reads as 12: used as read"},
        {"speed_units", "", 1, nullptr}, // missing or blank: the default
        {"safe_zone", "1", 1, nullptr},
        {"safe_zone", "0", 0, nullptr},
        {"safe_zone", "2", 2,
         "warning: safe_zone=\"2\" reads as 2: read as 0: the gauge's place is a fraction of the "
         "whole screen (1 maps it into the game's safe zone)"},
        {"safe_zone", "yes", 0,
         "safe_zone=\"yes\" is not a whole number: it reads as 0: used as read"},
        {"timer_run", "2", 2, nullptr},
        {"timer_run", "3", 3,
         "warning: timer_run=\"3\" reads as 3: read as 0: runs are timed between Start and "
         "Stop (1 the eighth mile, 2 the quarter mile)"},
        {"save_past_times", "1", 1, nullptr},
        {"save_past_times", "2", 2,
         "warning: save_past_times=\"2\" reads as 2: read as 0: the past times are kept in "
         "memory only (1 also writes them to ZVKgauge_times.csv)"},
    };
    for (const auto& c : cases) {
        // skinCount sets the upper end of the valid load_skin_id range; the loop below this one
        // walks that range to its end.
        const std::string w = settingWarning(c.key, c.text, c.value, skinCount);
        if (!c.says) {
            EXPECT_EQ(w, "") << c.key << "=" << c.text;
            // The fragment search below must not be reached with a null pointer, which
            // std::string::find does not accept.
            continue;
        }
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a test for the prefix. The start log test counts warnings by the same prefix.
        EXPECT_EQ(w.rfind("warning: ", 0), 0u) << w;
        EXPECT_NE(w.find(c.says), std::string::npos) << c.key << "=" << c.text << "\n" << w;
    }
    // Every skin's id reads as it is; the first past the table's names none.
    for (int id = 1; id <= skinCount; ++id)
        EXPECT_EQ(settingWarning("load_skin_id", std::to_string(id), id, skinCount), "") << id;
    // Here the complete sentence is compared, not a fragment. Its range is built from skinCount,
    // so a longer skin table needs no change to the expected text.
    const std::string past = std::to_string(unknownSkinId);
    EXPECT_EQ(settingWarning("load_skin_id", past, unknownSkinId, skinCount),
              "warning: load_skin_id=\"" + past + "\" reads as " + past +
                  ": no gauge drawn (1 to " + std::to_string(skinCount) + " name the skins)");
}

using SettingsLogTest = WorldTest;

// The release's file and one with every key at its default say nothing; a mistyped one says
// why, key by key, quoting the file.
TEST_F(SettingsLogTest, WarningsInTheStartLog) {
    // Binary mode keeps the file's line ends as they are, where a text stream on Windows would
    // turn CRLF into LF. ZVK_SOURCE_DIR has to be a string literal, because it is joined to the
    // path by standing next to it.
    std::ifstream in(ZVK_SOURCE_DIR "/tools/dist/ZVKgauge.ini", std::ios::binary);
    const std::string release(std::istreambuf_iterator<char>(in), {});
    std::string defaults = "[ZVKgauge]\r\n";
    // The numbers are in the file's own units, before scaling: posx=8500 loads as 0.85, scale=1000
    // as 1.0 and transparency_percent=80 as 0.8.
    for (const char* line : {"speed_units=1",
                             "enable_first_view=0",
                             "wait_for_car_name=0",
                             "transparency_percent=80",
                             "hide_hud_key=113",
                             "posx=8500",
                             "posy=8500",
                             "scale=1000",
                             "enable_night_light=1",
                             "load_skin_id=1",
                             "enable_max_red_speed=1",
                             "update_hertz=0",
                             "counter_mileage=0",
                             "font=0",
                             "enable_bicycle=1",
                             "enable_bike=1",
                             "enable_boat=1",
                             "enable_car=1",
                             "enable_heli=1",
                             "enable_plane=1",
                             "enable_quadbike=1",
                             "enable_train=1",
                             "enable_submersible=1",
                             "menu_up_key=104",
                             "menu_down_key=98",
                             "menu_select_key=101",
                             "menu_back_key=96",
                             "menu_left_key=100",
                             "menu_right_key=102",
                             "aspect_correction=1"})
        defaults += std::string(line) + "\r\n";
    // Five of the six keys are wrong; hide_hud_key is valid and must add nothing to the count. The
    // blanks and quotes around posy's value are removed by the reader, so the warning shows
    // posy="abc" with a single pair. The font line has two faults, a text not read whole and an
    // unknown font 12, and still gives one warning.
    const std::string mistyped = "[ZVKgauge]\r\nhide_hud_key=113\r\nscale=-5\r\nposx=99999999\r\n"
                                 "posy= \"abc\" \r\nload_skin_id=Vantor\r\nfont=12px\r\n";
    const struct {
        const char* what;
        std::string file;
        // Both the fragments to find and, by its size, the exact number of warnings allowed; an
        // empty list demands a log without any.
        std::vector<std::string> says;
    } cases[] = {
        {"the release's file", release, {}},
        {"every key at its default", defaults, {}},
        {"mistyped",
         mistyped,
         {"warning: scale=\"-5\" reads as 4294967291", "warning: posx=\"99999999\" reads as",
          "warning: posy=\"abc\" is not a whole number", "warning: load_skin_id=\"Vantor\"",
          "warning: font=\"12px\" is not a whole number: it reads as 12: an unknown font"}},
    };
    for (const auto& c : cases) {
        writeFile("ZVKgauge.ini", c.file);
        onLibraryLoad();
        runScriptFrames(1);
        const std::string log = readFile("ZVKgauge.log");
        size_t warnings = 0;
        // Each search resumes one character past the last match; starting again at the match
        // itself would find it for ever.
        for (size_t at = log.find("warning: "); at != std::string::npos;
             at = log.find("warning: ", at + 1))
            ++warnings;
        // The count catches a surplus warning, which the search for expected fragments below would
        // let through.
        EXPECT_EQ(warnings, c.says.size()) << c.what << "\n" << log;
        for (const std::string& s : c.says)
            EXPECT_NE(log.find(s), std::string::npos) << c.what << ": " << s << "\n" << log;
    }
}

// A folder of that name exists but cannot be read as a file, so the log needs a message of its own
// for it.
TEST_F(SettingsLogTest, ASettingsFileThatIsAFolder) {
    std::filesystem::create_directory("ZVKgauge.ini");
    onLibraryLoad();
    runScriptFrames(1);
    const std::string log = readFile("ZVKgauge.log");
    EXPECT_NE(log.find("settings: ZVKgauge.ini is a folder, not a file: every setting at its "
                       "default\r\n"),
              std::string::npos)
        << log;
    // The message for a missing file would be misleading here, so it must not appear beside the
    // one about the folder.
    EXPECT_EQ(log.find("no ZVKgauge.ini"), std::string::npos) << log;
}

// A settings file that cannot be written (read-only, open in another program) snaps every
// menu change back; the log says so once per start, not once a frame.
TEST_F(SettingsLogTest, TheFirstFailedWriteOfEachStartIsLogged) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nhide_hud_key=113\r\n");
    simWorld().writeFault = WorldState::WriteFault::ReadOnly;
    // The fault is limited to the settings file; the log must still be written, as it is what the
    // test reads.
    simWorld().failWritesTo = "ZVKgauge.ini";
    onLibraryLoad();
    // The hook runs on every frame, so five writes fail in this start and one line is expected for
    // them.
    runScriptFrames(5, [] { saveSetting("enable_car", 0); });
    // The file has no enable_car line, so the reload after the failed write gives the default 1,
    // not the 0 that was asked for.
    EXPECT_EQ(Settings.enable_car, 1) << "the value snaps back to the file's";
    // A second start without a new library load. It fails on a different key, so its line can be
    // told from the first start's, and both are looked for in the one log read afterwards.
    runScriptFrames(5, [] { saveSetting("scale", 900); });
    const std::string log = readFile("ZVKgauge.log");
    const std::string tail = ": the menu's changes do not stick\r\n";
    for (const char* write : {"enable_car=0", "scale=900"}) {
        const std::string said = std::string("warning: could not write ") + write +
                                 " to ZVKgauge.ini (read-only, open in another program, or in "
                                 "a protected folder?)" +
                                 tail;
        const size_t at = log.find(said);
        EXPECT_NE(at, std::string::npos) << write << "\n" << log;
        // The second search begins just past the first match, so a repeated line would be found.
        EXPECT_EQ(log.find(said, at + 1), std::string::npos) << "once a start";
    }
}

// Windows keeps a UTF-8 byte-order mark as part of the first line: a header there is not
// seen. Only a file that then has no [ZVKgauge] at all is worth a warning.
TEST(SettingsCheck, AByteOrderMarkThatHidesTheSection) {
    // Kept as a separate string: a hex escape takes in every hex digit that follows, so text
    // beginning with a letter from a to f would merge with the last byte if written right behind
    // it.
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string file;
        // True needs three things together: the complete mark, the section's header on that same
        // first line, and no further [ZVKgauge] header below. A later copy in any case, such as
        // [ZVKGAUGE], is seen and clears it.
        bool hides;
    } cases[] = {
        {"the mark, then the header", mark + "[ZVKgauge]\r\nscale=500\r\n", true},
        {"any case and blanks, LF ends", mark + "  [ zvkGAUGE ] ; ours\nscale=500\n", true},
        {"the header alone", mark + "[ZVKgauge]", true},
        {"a header of another section later", mark + "[ZVKgauge]\r\n[Other]\r\nk=1\r\n", true},
        {"no mark", "[ZVKgauge]\r\nscale=500\r\n", false},
        {"half a mark", "\xEF\xBB[ZVKgauge]\r\n", false},
        {"a comment first, as the release's file", mark + "; settings\r\n[ZVKgauge]\r\n", false},
        {"a blank line first", mark + "\r\n[ZVKgauge]\r\n", false},
        {"another section first", mark + "[Other]\r\nk=1\r\n", false},
        {"a later copy of the header", mark + "[ZVKgauge]\r\nscale=5\r\n[ZVKGAUGE]\r\n", false},
        {"the mark alone", mark, false},
        {"empty", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(byteOrderMarkHidesSection(c.file), c.hides) << c.what;
}

// The start log names the mark on Windows (the native build reads the file as Windows
// does), and how to save without it; the release's file saved with the mark says nothing.
TEST_F(SettingsLogTest, AByteOrderMarkOnWindows) {
    std::ifstream in(ZVK_SOURCE_DIR "/tools/dist/ZVKgauge.ini", std::ios::binary);
    const std::string release(std::istreambuf_iterator<char>(in), {});
    const std::string mark = "\xEF\xBB\xBF";
    // The full line with its CRLF, so a change to the advice or to the line's end fails the test.
    const std::string said =
        "warning: ZVKgauge.ini starts with a UTF-8 byte-order mark: Windows does not see the "
        "[ZVKgauge] on its first line and ignores every key under it; save it in Notepad as "
        "\"UTF-8\", not \"UTF-8 with BOM\"\r\n";
    // The order matters: the file that warns comes first, so the second case also fails if the log
    // still holds the previous run's warning.
    const struct {
        const char* what;
        std::string file;
        bool warns;
    } cases[] = {
        {"the header first", mark + "[ZVKgauge]\r\nhide_hud_key=113\r\nscale=500\r\n", true},
        {"the release's file", mark + release, false},
    };
    for (const auto& c : cases) {
        writeFile("ZVKgauge.ini", c.file);
        onLibraryLoad();
        runScriptFrames(1);
        const std::string log = readFile("ZVKgauge.log");
        EXPECT_EQ(log.find(said) != std::string::npos, c.warns) << c.what << "\n" << log;
        // Wider than the check above: no other wording may mention the mark when no warning is
        // due.
        EXPECT_EQ(log.find("byte-order mark") != std::string::npos, c.warns) << c.what;
        if (c.warns) {
            // The file asks for scale=500, which would load as 0.5; the default 1.0 shows that the
            // key was ignored, as the warning says.
            EXPECT_EQ(Settings.scale, 1.0f) << "the keys under the unseen header";
        }
    }
}
