// ZVKgauge_times.csv: each recorded run appended as one line, read back at the next start for
// the personal bests; a cut-off last line, lines that are not runs, a file that cannot be
// written, a history longer than a piece and a full table of bests.
#include "timing_support.h"

#include "log/log_notes.h"
#include "settings/settings.h"
#include "timing/past_times_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {
class PastTimesFileTest : public TimingTest {
  protected:
    void SetUp() override {
        TimingTest::SetUp();
        Settings.speed_units = SpeedUnitKmph;
        Settings.save_past_times = 1;
        HudState.model = simWorld().model;
    }
    // As the next start finds the file: the board empty, the bests read afresh.
    static void restart() {
        resetPastTimes();
        readPastTimesFile();
    }
    static std::vector<std::string> notes() {
        std::vector<std::string> all;
        char note[noteSize];
        while (takeNote(note)) all.push_back(note);
        return all;
    }
    static const std::string header;
};
const std::string PastTimesFileTest::header = "time,vehicle,model,run,seconds,trap speed\r\n";
constexpr const char* file = "ZVKgauge_times.csv";
} // namespace

TEST_F(PastTimesFileTest, EveryRunIsALineReadBackForTheBests) {
    simWorld().wallClock = 1798466709; // 2026-12-28T14:05:09
    readPastTimesFile();
    EXPECT_FALSE(fileExists(file)) << "reading creates nothing";
    const struct {
        float seconds;
        int run; // TimerRun; a speed run is 0-100 kmph
        const char* best;
    } runs[] = {
        {5.2f, TimerRunSpeed, "new best"},          {5.4f, TimerRunSpeed, "best 5.200s"},
        {11.482f, TimerRunQuarterMile, "new best"}, {5.1f, TimerRunSpeed, "new best"},
        {5.1f, TimerRunSpeed, "best 5.100s"},
    };
    for (const auto& r : runs) {
        if (r.run == TimerRunSpeed)
            recordRun(r.seconds, 0.0f, 100.0f);
        else
            recordDistanceRun(r.seconds, r.run, 187.9f);
        EXPECT_STREQ(bestLineText(), r.best) << r.seconds;
        simWorld().clock += 61000;
    }
    EXPECT_EQ(readFile(file),
              header + "2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.200,\r\n"
                       "2026-12-28T14:06:10,Test Car,TESTCAR,0-100 kmph,5.400,\r\n"
                       "2026-12-28T14:07:11,Test Car,TESTCAR,1/4 mile,11.482,187 kmph\r\n"
                       "2026-12-28T14:08:12,Test Car,TESTCAR,0-100 kmph,5.100,\r\n"
                       "2026-12-28T14:09:13,Test Car,TESTCAR,0-100 kmph,5.100,\r\n");
    // The next start: the board empty, the bests from the file; another vehicle, another unit
    // and another run have bests of their own.
    restart();
    EXPECT_TRUE(pastTimes.empty());
    EXPECT_TRUE(notes().empty());
    recordRun(5.15f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "best 5.100s");
    recordDistanceRun(11.0f, TimerRunQuarterMile, 190.0f);
    EXPECT_STREQ(bestLineText(), "new best");
    recordDistanceRun(12.0f, TimerRunEighthMile, 150.0f);
    EXPECT_STREQ(bestLineText(), "new best");
    Settings.speed_units = SpeedUnitMph;
    recordRun(6.0f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "new best") << "0-100 mph is another run";
    Settings.speed_units = SpeedUnitKmph;
    std::snprintf(simWorld().modelLabel, sizeof simWorld().modelLabel, "OTHER");
    recordRun(9.0f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "new best");
    // Bests go by the label: the same car under another language's name keeps its best.
    std::snprintf(simWorld().modelLabel, sizeof simWorld().modelLabel, "TESTCAR");
    std::snprintf(simWorld().labelText, sizeof simWorld().labelText, "Voiture d'essai");
    recordRun(5.3f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "best 5.100s");
    clearBestLine();
    EXPECT_STREQ(bestLineText(), "");
}

TEST_F(PastTimesFileTest, ACutOffLastLineLosesOnlyThatLine) {
    const std::string good = "2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.200,\r\n";
    const std::string cut = "2026-12-28T14:06:10,Test Car,TESTCAR,0-100 km";
    writeFile(file, header + good + cut);
    readPastTimesFile();
    EXPECT_EQ(notes(), (std::vector<std::string>{
                           "past times: the last line of ZVKgauge_times.csv was cut off (the game "
                           "closed while writing it?) and was passed over"}));
    recordRun(5.3f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "best 5.200s");
    const std::string next = "2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.300,\r\n";
    EXPECT_EQ(readFile(file), header + good + cut + "\r\n" + next)
        << "the new line starts on a line of its own; nothing is rewritten";
    // The next start finds the cut line a line that is not a run, and the rest whole.
    restart();
    EXPECT_EQ(PastTimesFile.skipped, 1);
    EXPECT_FALSE(PastTimesFile.endsCut);
    recordRun(5.25f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "best 5.200s");
}

TEST_F(PastTimesFileTest, LinesThatAreNotRunsAreCountedAndPassedOver) {
    writeFile(file, header + "\r\n" + "garbage\r\n" + std::string(5000, 'x') + "\n" +
                        "2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,4.9,\n" +
                        "2026-12-28T14:05:09,\"Test Car,TESTCAR,0-100 kmph,4.0,\r\n" + header);
    readPastTimesFile();
    EXPECT_EQ(PastTimesFile.skipped, 3) << "blank lines and headers are not counted";
    EXPECT_EQ(notes(), (std::vector<std::string>{"past times: 3 lines of ZVKgauge_times.csv are "
                                                 "not runs and were passed over"}));
    recordRun(5.0f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "best 4.900s");
}

// Far longer than the pieces it is read in: lines cut by a piece's end are joined again.
TEST_F(PastTimesFileTest, AHistoryOfAnySize) {
    std::string history = header;
    char line[128];
    for (int i = 0; i < 4000; ++i) {
        std::snprintf(line, sizeof line, "2026-12-28T14:05:09,Car %d,CAR%d,0-100 kmph,%d.%03d,\r\n",
                      i % 7, i % 7, 5 + i % 11, i % 997);
        history += line;
    }
    ASSERT_GT(history.size(), 3u * 64 * 1024);
    writeFile(file, history);
    readPastTimesFile();
    EXPECT_EQ(PastTimesFile.skipped, 0);
    EXPECT_TRUE(notes().empty());
    ASSERT_EQ(PastTimesFile.bestCount, 7u);
    for (size_t i = 0; i < 7; ++i) {
        // The fastest of each car: 5 s and the least milliseconds of its lines at 5 s.
        int least = 1000;
        for (int n = static_cast<int>(i); n < 4000; n += 7)
            if (n % 11 == 0) least = std::min(least, n % 997);
        EXPECT_EQ(PastTimesFile.bests[i].ms, 5000 + least) << i;
    }
}

TEST_F(PastTimesFileTest, AFileThatCannotBeWrittenLeavesTheBoardAsWithoutTheKey) {
    simWorld().writeFault = WorldState::WriteFault::ReadOnly;
    simWorld().failWritesTo = file;
    readPastTimesFile();
    recordRun(5.2f, 0.0f, 100.0f);
    recordRun(5.0f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "");
    EXPECT_EQ(std::distance(pastTimes.begin(), pastTimes.end()), 2);
    EXPECT_FALSE(fileExists(file));
    EXPECT_EQ(notes(), (std::vector<std::string>{
                           "past times: could not write to ZVKgauge_times.csv (read-only, open "
                           "in another program, or in a protected folder?): runs stay on the "
                           "board only until a write succeeds; each new run tries again"}))
        << "said once";
    // The program that held the file let it go: the next run is written, with the header.
    simWorld().writeFault = WorldState::WriteFault::None;
    recordRun(5.1f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "new best");
    const std::string history = readFile(file);
    EXPECT_EQ(history.rfind(header, 0), 0u) << history;
    EXPECT_NE(history.find(",5.100,"), std::string::npos) << history;
    EXPECT_TRUE(notes().empty()) << "said once a start";
}

TEST_F(PastTimesFileTest, AnEmptyFileGetsTheHeader) {
    writeFile(file, "");
    readPastTimesFile();
    recordRun(5.2f, 0.0f, 100.0f);
    EXPECT_EQ(readFile(file).rfind(header, 0), 0u) << readFile(file);
}

TEST_F(PastTimesFileTest, AFolderOfThatNameIsSaidOnce) {
    std::filesystem::create_directory(file);
    readPastTimesFile();
    recordRun(5.2f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "");
    const std::vector<std::string> said = notes();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("could not be read"), std::string::npos);
    EXPECT_NE(said[1].find("could not write"), std::string::npos);
}

TEST_F(PastTimesFileTest, AFullTableOfBests) {
    std::string history = header;
    char line[128];
    for (size_t i = 0; i < bestsMost + 1; ++i) {
        std::snprintf(line, sizeof line, "2026-12-28T14:05:09,Car,CAR%zu,0-100 kmph,5.0,\r\n", i);
        history += line;
    }
    writeFile(file, history);
    readPastTimesFile();
    EXPECT_EQ(notes(), (std::vector<std::string>{"past times: more than 512 vehicle and run "
                                                 "pairs; runs of the others show no best"}));
    recordRun(6.0f, 0.0f, 100.0f); // TESTCAR: no room
    EXPECT_STREQ(bestLineText(), "");
    std::snprintf(simWorld().modelLabel, sizeof simWorld().modelLabel, "CAR3");
    recordRun(6.0f, 0.0f, 100.0f);
    EXPECT_STREQ(bestLineText(), "best 5.000s");
    EXPECT_TRUE(notes().empty()) << "said once";
}

// Without the key the board is memory only, as it always was.
TEST_F(PastTimesFileTest, WithoutTheKeyNothingIsWritten) {
    Settings.save_past_times = 0;
    recordRun(5.2f, 0.0f, 100.0f);
    EXPECT_FALSE(fileExists(file));
    EXPECT_STREQ(bestLineText(), "");
}

// The line's time is the player's local clock, which the simulated world keeps from its
// wall clock: across a day's, a month's and a leap day's end.
TEST_F(PastTimesFileTest, EachLineNamesTheLocalTime) {
    const struct {
        int64_t wallClock;
        const char* time;
    } clocks[] = {
        {0, "1970-01-01T00:00:00"},          {951782399, "2000-02-28T23:59:59"},
        {951782400, "2000-02-29T00:00:00"},  {1798502399, "2026-12-28T23:59:59"},
        {1798675199, "2026-12-30T23:59:59"}, {1798761600, "2027-01-01T00:00:00"},
    };
    readPastTimesFile();
    std::string want = header;
    for (const auto& c : clocks) {
        simWorld().wallClock = c.wallClock;
        recordRun(5.0f, 0.0f, 100.0f);
        want += std::string(c.time) + ",Test Car,TESTCAR,0-100 kmph,5.000,\r\n";
    }
    EXPECT_EQ(readFile(file), want);
}
