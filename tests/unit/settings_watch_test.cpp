// Hand edits of ZVKgauge.ini while the script runs: applied once the file holds still for
// one more look, never half-written, never for the menu's own saves; a file that goes
// keeps the settings in use.
#include "test_support.h"

#include "main/script_main.h"
#include "menu/menu_actions.h"
#include "settings/settings.h"
#include "settings/settings_watch.h"
#include "timing/mileage.h"
#include "timing/perf_timer.h"

#include <filesystem>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The look at the file is due every fourth frame: on frames 0, 4, 8 ...
constexpr uint32_t msPerFrame = 250;

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class SettingsWatchTest : public WorldTest {
  protected:
    // Runs the script for `frames` frames; `at(frame)` runs after that frame's pass, before
    // the clock moves on to the next.
    void run(int frames, const std::function<void(int)>& at) {
        onLibraryLoad(); // a log of this run only
        int frame = 0;
        runScriptFrames(frames, [&] {
            at(frame++);
            simWorld().clock += msPerFrame;
        });
    }

    const std::string start = "[ZVKgauge]\r\nhide_hud_key=113\r\nscale=1000\r\n";
    const std::string reloaded = "settings: ZVKgauge.ini changed on disk, reloaded\r\n";
    const std::string gone =
        "settings: ZVKgauge.ini is gone; the settings in use stay until it is back\r\n";
};

} // namespace

// When an edit is read, as seen by the scale in use after each frame.
TEST_F(SettingsWatchTest, WhenAnEditIsRead) {
    const std::string edited = "[ZVKgauge]\r\nhide_hud_key=113\r\nscale=1500\r\n";
    const float editedScale = static_cast<float>(1500u) * 0.001f; // as loadSettings scales it
    const struct {
        const char* what;
        std::function<void(int)> at;
        int firstFrameEdited; // -1: never
        size_t reloads, gones;
    } cases[] = {
        {"an edit right after a look is read at the second look after it",
         [&](int f) {
             if (f == 0) editSettings(edited);
         },
         8, 1, 0},
        {"an edit just before a look is read at the next",
         [&](int f) {
             if (f == 3) editSettings(edited);
         },
         8, 1, 0},
        {"two halves with a look between them: read once, whole",
         [&](int f) {
             if (f == 3) editSettings(edited.substr(0, edited.size() - 4)); // "scale=15" so far
             if (f == 5) editSettings(edited);
         },
         12, 1, 0},
        {"still being written at every look: not read",
         [&](int f) {
             if (f % 4 == 3) editSettings(f % 8 == 3 ? edited : start);
         },
         -1, 0, 0},
        {"the menu's saves are no edits",
         [&](int f) {
             if (f == 1 || f == 6) saveSetting("enable_car", f == 1 ? 0 : 1);
         },
         -1, 0, 0},
        {"nor are Set to Default's four writes and one reload",
         [&](int f) {
             if (f == 1) saveDefaultPlacement();
         },
         -1, 0, 0},
        {"deleted: the settings stay, told once",
         [&](int f) {
             if (f == 1) fs::remove("ZVKgauge.ini");
         },
         -1, 0, 1},
        {"a folder in its place is gone too",
         [&](int f) {
             if (f == 1) {
                 fs::remove("ZVKgauge.ini");
                 fs::create_directory("ZVKgauge.ini");
             }
         },
         -1, 0, 1},
        {"deleted and saved again by an editor a look later: read, not gone",
         [&](int f) {
             if (f == 3) fs::remove("ZVKgauge.ini");
             if (f == 7) editSettings(edited);
         },
         12, 1, 0},
        {"gone, then back: read when it holds still, and gone told again next time",
         [&](int f) {
             if (f == 1) fs::remove("ZVKgauge.ini");
             if (f == 14) editSettings(edited);
             if (f == 22) fs::remove("ZVKgauge.ini");
         },
         20, 1, 2},
    };
    for (const auto& c : cases) {
        fs::remove_all("ZVKgauge.ini");
        editSettings(start);
        std::set<float> scales;
        int firstEdited = -1;
        run(32, [&](int f) {
            // The scale frame f's pass used, before this frame's edit.
            scales.insert(Settings.scale);
            if (Settings.scale == editedScale && firstEdited < 0) firstEdited = f;
            c.at(f);
        });
        EXPECT_EQ(firstEdited, c.firstFrameEdited) << c.what;
        const std::string log = readFile("ZVKgauge.log");
        EXPECT_EQ(count(log, reloaded), c.reloads) << c.what << "\n" << log;
        EXPECT_EQ(count(log, gone), c.gones) << c.what << "\n" << log;
        for (float s : scales)
            EXPECT_TRUE(s == 1.0f || s == editedScale) << c.what << ": scale " << s;
    }
}

// What a reload changes, and what it leaves: the memory-only values, the timer's speeds in
// their unit, the keys read once per start; what it tells in the log.
TEST_F(SettingsWatchTest, WhatAReloadDoesAndDoesNot) {
    editSettings(start + "speed_units=1\r\nrpm_offset=-1\r\ncounter_mileage=0\r\n");
    for (int i = 0; i < 3; ++i) simWorld().position[i] = 100.0f; // where the ped stands
    run(12, [&](int f) {
        if (f == 1) {
            PerfTimer.startSpeed = 10.0f;
            PerfTimer.stopSpeed = 100.0f;
            MileageCounter.lastPosition = {5.0f, 5.0f, 5.0f}; // a sample from long ago
            editSettings("[ZVKgauge]\r\nhide_hud_key=113\r\nscale=0\r\nspeed_units=0\r\n"
                         "rpm_offset=0x900\r\ncounter_mileage=1\r\nvehicle_readout=2\r\n");
        }
        if (f == 8) {
            EXPECT_EQ(Settings.scale, 0.0f) << "read on frame 8";
            EXPECT_EQ(Settings.rpm_offset, 0x900);
            EXPECT_EQ(PerfTimer.startSpeed, 10.0f) << "only the menu's units reset them";
            EXPECT_EQ(PerfTimer.stopSpeed, 100.0f);
            EXPECT_EQ(Settings.speedFactor, 2.23694f);
        }
    });
    EXPECT_EQ(MileageCounter.lastPosition.x, 100.0f) << "sampled afresh";
    EXPECT_EQ(MileageCounter.totalMetres, 0.0f) << "nothing added for the way since";
    const std::string log = readFile("ZVKgauge.log");
    const size_t at = log.find(reloaded);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string after = log.substr(at);
    for (const char* said :
         {"warning: scale=\"0\" reads as 0 (scale 0.000): a gauge of size 0: nothing visible\r\n",
          "memory: revolutions at 0x900 (from ZVKgauge.ini), gear at ",
          "settings: vehicle_readout=2 takes effect at the next start\r\n"})
        EXPECT_NE(after.find(said), std::string::npos) << said << "\n" << log;

    // Nothing changed that needs a word: the reload line alone.
    editSettings(start);
    run(12, [&](int f) {
        if (f == 1) {
            Settings.hideSpeedo = 1;
            editSettings(start + "enable_car=0\r\n");
        }
    });
    EXPECT_EQ(Settings.hideSpeedo, 1) << "memory only";
    const std::string quiet = readFile("ZVKgauge.log");
    const size_t line = quiet.find(reloaded);
    ASSERT_NE(line, std::string::npos) << quiet;
    EXPECT_EQ(quiet.substr(line), reloaded) << quiet;
    EXPECT_EQ(Settings.enable_car, 0);
}

// An edit is taken in once, with all its effects, by whichever read comes first: the watch's,
// a menu save's reload or the timer's arming. Here the edit lands on frame 1; the watch would
// see it on frame 4 and read it on frame 8.
TEST_F(SettingsWatchTest, AnEditIsTakenInOnceWhoeverReadsItFirst) {
    const struct {
        const char* what;
        int readAt; // the frame after whose pass the other reader runs; -1 for none
        std::function<void()> read;
    } cases[] = {
        {"the watch alone", -1, [] {}},
        {"a menu save before the watch", 2, [] { saveSetting("enable_car", 1); }},
        {"the timer's arming before the watch", 2, [] { toggleTimer(); }},
        {"a menu save while the watch waits for the file to hold still", 5,
         [] { saveSetting("enable_car", 1); }},
        {"a menu save after the watch read it", 12, [] { saveSetting("enable_car", 1); }},
    };
    const std::string warning =
        "warning: scale=\"0\" reads as 0 (scale 0.000): a gauge of size 0: nothing visible\r\n";
    const std::string nextStart = "settings: vehicle_readout=2 takes effect at the next start\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editSettings(start + "counter_mileage=0\r\n");
        for (int i = 0; i < 3; ++i) simWorld().position[i] = 100.0f; // where the ped stands
        MileageCounter = MileageCounterState{};
        PerfTimer = PerfTimerState{};
        run(24, [&](int f) {
            if (f == 1) {
                // A sample from a minute ago at 30 m/s: the jump rule alone would add the way.
                MileageCounter.lastPosition = {5.0f, 5.0f, 5.0f};
                MileageCounter.lastTick = simWorld().clock - 60000;
                MileageCounter.lastSpeed = 30.0f;
                editSettings("[ZVKgauge]\r\nhide_hud_key=113\r\nscale=0\r\ncounter_mileage=1\r\n"
                             "vehicle_readout=2\r\n");
            }
            if (f == c.readAt) {
                c.read();
                EXPECT_EQ(Settings.scale, 0.0f) << "the edit applies with the read";
            }
        });
        EXPECT_EQ(MileageCounter.lastPosition.x, 100.0f) << "sampled afresh";
        EXPECT_EQ(MileageCounter.totalMetres, 0.0f) << "nothing added for the way since";
        const std::string log = readFile("ZVKgauge.log");
        EXPECT_EQ(count(log, reloaded), 1u) << log;
        EXPECT_EQ(count(log, warning), 1u) << log;
        EXPECT_EQ(count(log, nextStart), 1u) << log;
        const size_t at = log.find(reloaded);
        EXPECT_NE(log.find(reloaded + warning), std::string::npos) << log;
        EXPECT_LT(at, log.find(nextStart)) << log;
    }
}

// vehicle_readout is chosen once a start: a reload tells how the file's value stands to the
// value this start uses, and only when the file's value changed since the last reload.
TEST_F(SettingsWatchTest, TheNextStartLineComparesWithTheValueInUse) {
    const auto said = [](const char* value, bool back) {
        return std::string("settings: vehicle_readout=") + value +
               (back ? " is back to the value in use" : " takes effect at the next start");
    };
    const struct {
        const char* what;
        std::string atStart;
        std::vector<std::string> edits; // each read in turn
        std::vector<std::string> lines;
    } cases[] = {
        {"0, 2, 0",
         "",
         {"vehicle_readout=2\r\n", "vehicle_readout=0\r\n"},
         {said("2", false), said("0", true)}},
        {"0, 2, 2 with another change, 0",
         "",
         {"vehicle_readout=2\r\n", "vehicle_readout=2\r\nenable_car=0\r\n",
          "vehicle_readout=0\r\n"},
         {said("2", false), said("0", true)}},
        {"2, 1, the key gone",
         "vehicle_readout=2\r\n",
         {"vehicle_readout=1\r\n", ""},
         {said("1", false), said("0", false)}},
        {"1, 2, 1, 1 again",
         "vehicle_readout=1\r\n",
         {"vehicle_readout=2\r\n", "vehicle_readout=1\r\n", "vehicle_readout=1\r\nscale=900\r\n"},
         {said("2", false), said("1", true)}},
        {"a reload that changes nothing",
         "vehicle_readout=1\r\n",
         {"vehicle_readout=1\r\nenable_car=0\r\n"},
         {}},
        {"another value than the start's, twice over",
         "",
         {"vehicle_readout=1\r\n", "vehicle_readout=2\r\n"},
         {said("1", false), said("2", false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editSettings(start + c.atStart);
        run(12 * static_cast<int>(c.edits.size()) + 12, [&](int f) {
            if (f % 12 == 1 && f / 12 < static_cast<int>(c.edits.size()))
                editSettings(start + c.edits[f / 12]);
        });
        const std::string log = readFile("ZVKgauge.log");
        EXPECT_EQ(count(log, reloaded), c.edits.size()) << log;
        std::vector<std::string> lines;
        for (size_t at = log.find("settings: vehicle_readout="); at != std::string::npos;
             at = log.find("settings: vehicle_readout=", at + 1))
            lines.push_back(log.substr(at, log.find("\r\n", at) - at));
        EXPECT_EQ(lines, c.lines) << log;
    }
}
