// The past times board: its order with ties, the latest run's bar, the drawing and where it
// stops, a reset.
#include "timing_support.h"

#include "gauge/readouts.h"
#include "main/frame_update.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>

namespace {
using PastTimesTest = TimingTest;

struct RecordedRun {
    float seconds;
    float start; // tells equal times apart
};

std::vector<std::pair<float, int>> board() {
    std::vector<std::pair<float, int>> out;
    for (const PastTime& p : pastTimes) out.push_back({p.seconds, p.startSpeed});
    return out;
}

std::vector<const Draw*> draws() {
    std::vector<const Draw*> out;
    for (const Draw& d : simFrame().draws) out.push_back(&d);
    return out;
}
} // namespace

TEST_F(PastTimesTest, KeepsTheFastestFirstAndMarksTheLatest) {
    const struct {
        const char* name;
        std::vector<RecordedRun> runs;
        std::vector<int> latest; // after each run
        std::vector<std::pair<float, int>> order;
    } cases[] = {
        {"slower, faster, slowest", {{5, 1}, {4, 2}, {6, 3}}, {0, 0, 2}, {{4, 2}, {5, 1}, {6, 3}}},
        {"equal to the first goes second", {{5, 1}, {5, 2}}, {0, 1}, {{5, 1}, {5, 2}}},
        {"equal to the first of three goes second",
         {{4, 1}, {6, 2}, {4, 3}},
         {0, 1, 1},
         {{4, 1}, {4, 3}, {6, 2}}},
        {"equal to a later one goes before it",
         {{4, 1}, {6, 2}, {7, 3}, {6, 4}},
         {0, 1, 2, 1},
         {{4, 1}, {6, 4}, {6, 2}, {7, 3}}},
        {"a new fastest takes first place",
         {{3, 1}, {2, 2}, {1, 3}},
         {0, 0, 0},
         {{1, 3}, {2, 2}, {3, 1}}},
        {"ascending", {{1, 1}, {2, 2}, {3, 3}}, {0, 1, 2}, {{1, 1}, {2, 2}, {3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetPastTimes();
        std::vector<int> latest;
        for (const RecordedRun& r : c.runs) {
            PerfTimer.recordPending = true;
            recordRun(r.seconds, r.start, 100.0f);
            EXPECT_FALSE(PerfTimer.recordPending);
            latest.push_back(latestIndex);
        }
        EXPECT_EQ(latest, c.latest);
        EXPECT_EQ(board(), c.order);
    }
}

TEST_F(PastTimesTest, RecordTakesTruncatedSpeedsAndTheUnitOfTheMoment) {
    const struct {
        int units;
        float start, stop;
        int startInt, stopInt;
        const char* unit;
    } cases[] = {
        {1, 0.0f, 99.5f, 0, 99, "kmph"},
        {0, 0.5f, 60.0f, 0, 60, "mph"},
        {2, 27.5f, 0.0f, 27, 0, "m/s"},
        {7, 0.0f, 27.7778f, 0, 27, ""},
    };
    for (const auto& c : cases) {
        resetPastTimes();
        Settings.speed_units = c.units;
        recordRun(5.0f, c.start, c.stop);
        ASSERT_FALSE(pastTimes.empty());
        const PastTime& p = pastTimes.front();
        EXPECT_EQ(p.startSpeed, c.startInt) << c.units;
        EXPECT_EQ(p.stopSpeed, c.stopInt) << c.units;
        EXPECT_EQ(p.unit, c.unit) << c.units;
    }
}

TEST_F(PastTimesTest, DrawsTitleBarAndOneRowPerRecord) {
    Settings.speed_units = 1;
    recordRun(5.234f, 0.0f, 100.0f);
    recordRun(12.5f, 50.0f, 100.0f);
    Settings.speed_units = 7;
    recordRun(4.0f, 0.0f, 99.5f);
    Settings.speed_units = 0;
    recordRun(200.001f, 0.0f, 60.0f); // latest: fourth row
    simBeginFrame(0);
    drawPastTimesBoard();

    std::vector<const Draw*> d = draws();
    ASSERT_EQ(d.size(), 6u);
    ASSERT_EQ(d[0]->kind, DrawKind::Text);
    const TextDraw& title = d[0]->text;
    EXPECT_EQ(title.text, "~b~Past times board");
    EXPECT_EQ(title.font, 1);
    EXPECT_FLOAT_EQ(title.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(title.scaleY, 1.0f);
    EXPECT_FLOAT_EQ(title.x, 0.85f);
    EXPECT_FLOAT_EQ(title.y, 0.25f);

    ASSERT_EQ(d[1]->kind, DrawKind::Rect);
    const RectDraw& bar = d[1]->rect;
    EXPECT_FLOAT_EQ(bar.x, 0.85f);
    EXPECT_FLOAT_EQ(bar.y, 3 * 0.03f + 0.34f);
    EXPECT_FLOAT_EQ(bar.width, 0.19f);
    EXPECT_FLOAT_EQ(bar.height, 0.03f);
    EXPECT_EQ((std::vector<int>{bar.r, bar.g, bar.b, bar.a}),
              (std::vector<int>{200, 200, 200, 210}));

    const char* rows[] = {
        "#1~g~ Time: 4.000s (0-99 )",
        "#2~g~ Time: 5.234s (0-100 kmph)",
        "#3~g~ Time: 12.50s (50-100 kmph)",
        "#4~g~ Time: 200.0s (0-60 mph)",
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(d[2 + i]->kind, DrawKind::Text);
        const TextDraw& row = d[2 + i]->text;
        EXPECT_EQ(row.text, rows[i]);
        EXPECT_FLOAT_EQ(row.x, 0.85f);
        EXPECT_FLOAT_EQ(row.y, static_cast<float>(i) * 0.03f + 0.32f);
        EXPECT_FLOAT_EQ(row.scaleY, 0.5f);
    }
    // The board's texts are the menu's kind: opaque white, the menu shadow, not the gauge's
    // fading HUD look.
    for (int i : {0, 2, 3, 4, 5}) {
        const TextDraw& t = d[i]->text;
        EXPECT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}), (std::vector<int>{255, 255, 255, 255}));
        EXPECT_EQ((std::vector<int>(t.shadow, t.shadow + 5)), (std::vector<int>{50, 0, 0, 0, 0}));
        EXPECT_EQ((std::vector<int>(t.outline, t.outline + 5)),
                  (std::vector<int>{1, 0, 0, 0, 205}));
        EXPECT_EQ(t.command, "STRING");
    }
    EXPECT_TRUE(simFrame().errors.empty());
}

// A distance run's row names its run and the speed at the line, whole, in the unit of its
// recording; its time takes five characters as any row's.
TEST_F(PastTimesTest, DistanceRowsNameTheirRunAndTrapSpeed) {
    Settings.speed_units = SpeedUnitKmph;
    recordDistanceRun(11.482f, TimerRunQuarterMile, 187.9f);
    Settings.speed_units = SpeedUnitMph;
    recordDistanceRun(7.25f, TimerRunEighthMile, 96.5f);
    recordRun(5.234f, 0.0f, 60.0f);
    Settings.speed_units = SpeedUnitKmph;
    recordDistanceRun(12.0f, TimerRunQuarterMile, NAN); // a lying game: no speed
    simBeginFrame(0);
    drawPastTimesBoard();
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "~b~Past times board",
                           "#1~g~ Time: 5.234s (0-60 mph)",
                           "#2~g~ Time: 7.250s (1/8 mile, 96 mph)",
                           "#3~g~ Time: 11.48s (1/4 mile, 187 kmph)",
                           "#4~g~ Time: 12.00s (1/4 mile, 0 kmph)",
                       }));
}

// Each record keeps the vehicle of the pass that recorded it; its row ends with the name, cut
// to whole characters: to 16, and to what the row leaves of the room the screen's shape gives
// it (28 characters for each unit of the aspect the gauge last asked for; an aspect that is
// no screen's counts as 16:9). A record without a name ends as the Parts' rows do.
TEST_F(PastTimesTest, RowsEndWithTheVehiclesName) {
    WorldState& w = simWorld();
    Settings.speed_units = SpeedUnitKmph;
    HudState.model = w.model;
    std::snprintf(w.labelText, sizeof w.labelText, "%s", "Pegase Grande Tourisme");
    recordRun(5.234f, 0.0f, 100.0f);
    std::snprintf(w.labelText, sizeof w.labelText, "%s",
                  "\xD0\x9F\xD0\xB5\xD0\xB3\xD0\xB0\xD1\x81 \xD0\x91\xD0\xB0\xD1\x82\xD0\xB8 "
                  "\xD0\xA0\xD0\xB0\xD0\xBA\xD0\xB5\xD1\x82\xD0\xB0 9"); // 19 characters
    recordDistanceRun(11.482f, TimerRunQuarterMile, 187.9f);
    HudState.model = 0; // on foot: the game knows no vehicle of model 0
    recordRun(6.0f, 0.0f, 100.0f);
    ASSERT_EQ(std::string(pastTimes.front().vehicle.label), "TESTCAR");
    EXPECT_EQ(std::string(pastTimes.front().vehicle.name), "Pegase Grande Tourisme");
    const std::string cyrillic16 = "\xD0\x9F\xD0\xB5\xD0\xB3\xD0\xB0\xD1\x81 \xD0\x91\xD0\xB0"
                                   "\xD1\x82\xD0\xB8 \xD0\xA0\xD0\xB0\xD0\xBA\xD0\xB5\xD1\x82";
    const struct {
        float aspect;
        const char* first; // the first row's name
        std::string third; // the third's
    } screens[] = {
        {0.0f, "Pegase Grande To", cyrillic16.substr(0, 22)}, // 16:9: 12 characters are left
        {16.0f / 9.0f, "Pegase Grande To", cyrillic16.substr(0, 22)},
        {21.0f / 9.0f, "Pegase Grande To", cyrillic16}, // 16 of the 19
        {4.0f / 3.0f, "Pegase G", ""}, // 4:3: 8 characters, and none for the quarter mile
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.aspect);
        screenAspect = screen.aspect;
        simBeginFrame(0);
        drawPastTimesBoard();
        const std::string third = "#3~g~ Time: 11.48s (1/4 mile, 187 kmph)";
        EXPECT_EQ(texts(), (std::vector<std::string>{
                               "~b~Past times board",
                               std::string("#1~g~ Time: 5.234s (0-100 kmph) ") + screen.first,
                               "#2~g~ Time: 6.000s (0-100 kmph)",
                               screen.third.empty() ? third : third + " " + screen.third,
                           }));
    }
}

// A row whose top lies at or below the screen's bottom (y 1.0) cannot be seen, and would take
// the place in the draw list of the gauge's texts drawn after the board: the board stops at
// the 23rd row, at y 0.98. The bar stays behind the latest run wherever it is ranked.
TEST_F(PastTimesTest, NoRowIsIssuedBelowTheScreen) {
    const struct {
        int records;
        int rows;
    } cases[] = {{22, 22}, {23, 23}, {24, 23}, {40, 23}, {100, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        resetPastTimes();
        for (int i = 0; i < c.records; ++i) recordRun(static_cast<float>(i + 1), 0.0f, 100.0f);
        simBeginFrame(0);
        drawPastTimesBoard();
        const std::vector<const Draw*> d = draws();
        ASSERT_EQ(static_cast<int>(d.size()), 2 + c.rows);
        EXPECT_FLOAT_EQ(d[1]->rect.y, static_cast<float>(c.records - 1) * 0.03f + 0.34f);
        for (int i = 0; i < c.rows; ++i) {
            const TextDraw& row = d[2 + i]->text;
            EXPECT_EQ(row.text.rfind("#" + std::to_string(i + 1) + "~g~ Time: ", 0), 0u)
                << row.text;
            EXPECT_FLOAT_EQ(row.y, static_cast<float>(i) * 0.03f + 0.32f);
            EXPECT_LT(row.y, 1.0f);
        }
    }
}

TEST_F(PastTimesTest, ResetEmptiesTheBoardAndLeavesTheTimer) {
    recordRun(5.0f, 0.0f, 100.0f);
    recordRun(6.0f, 0.0f, 100.0f);
    ASSERT_EQ(latestIndex, 1);
    PerfTimer.recordPending = true;
    resetPastTimes();
    EXPECT_TRUE(pastTimes.empty());
    EXPECT_EQ(latestIndex, 0);
    EXPECT_TRUE(PerfTimer.recordPending);

    simBeginFrame(0);
    drawPastTimesBoard(); // the title and the bar at the top, no rows
    ASSERT_EQ(simFrame().draws.size(), 2u);
    EXPECT_EQ(simFrame().draws[0].text.text, "~b~Past times board");
    EXPECT_FLOAT_EQ(simFrame().draws[1].rect.y, 0.34f);

    recordRun(9.0f, 0.0f, 100.0f);
    EXPECT_EQ(latestIndex, 0);
    EXPECT_EQ(board(), (std::vector<std::pair<float, int>>{{9.0f, 0}}));
}

// The frame draws the board only while "Show past times" is on and the menu is open.
TEST_F(PastTimesTest, FrameDrawsTheBoardWithTheMenuOpen) {
    const struct {
        int show;
        bool open, hidden, drawn;
    } cases[] = {
        {1, true, false, true},
        {0, true, false, false},
        {1, false, false, false},
        {1, true, true, false},
    };
    for (const auto& c : cases) {
        simReset();
        simWorld().pedInVehicle = !c.hidden;
        showPastTimes = c.show;
        menuOpen = c.open;
        simBeginFrame(0);
        updateFrame();
        EXPECT_EQ(findText("~b~Past times board") != nullptr, c.drawn)
            << c.show << c.open << c.hidden;
    }
}
