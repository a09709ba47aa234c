// The past times board keeps to the screen: its longest rows (rank 23, the last on the screen,
// a run between two three-digit speeds and a quarter mile at 999 km/h, each ending with a
// long name in mixed case and in capitals) keep their ink inside the screen's right edge on
// every shape, and a wide enough screen shows a name's 16 characters whole.
#include "render.h"

#include "gauge/readouts.h"
#include "settings/settings.h"
#include "sim/world.h"
#include "state/hud_state.h"
#include "timing/past_times.h"
#include "timing/perf_timer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {
struct Screen {
    const char* name;
    int width, height;
};
const Screen screens[] = {{"16:9", 1920, 1080},     {"16:10", 1728, 1080}, {"4:3", 1440, 1080},
                          {"4:3 small", 1024, 768}, {"5:4", 1350, 1080},   {"21:9", 2560, 1080}};

// The board with 23 runs of `run` in a vehicle called `name`, on `screen`: its texts laid out.
Rendered boardOn(const Screen& screen, int run, const char* name) {
    simReset();
    resetPastTimes();
    Settings.speed_units = SpeedUnitKmph;
    screenAspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    HudState.model = simWorld().model;
    std::snprintf(simWorld().labelText, sizeof simWorld().labelText, "%s", name);
    for (int i = 0; i < 23; ++i) {
        if (run == TimerRunSpeed)
            recordRun(10.0f + static_cast<float>(i), 100.0f, 200.0f);
        else
            recordDistanceRun(10.0f + static_cast<float>(i), run, 999.0f);
    }
    simBeginFrame(0);
    drawPastTimesBoard();
    RenderOptions o;
    o.width = screen.width;
    o.height = screen.height;
    o.backdrop = Backdrop::None;
    TextureStore store;
    return layoutFrame(simFrame().draws, o, store);
}
} // namespace

TEST(Board, TheLongestRowsStayOnTheScreen) {
    for (const Screen& screen : screens)
        for (int run : {TimerRunSpeed, TimerRunQuarterMile})
            for (const char* name : {"Pegase Grande Tourisme", "PEGASE GRANDE TOURISME"}) {
                const Rendered r = boardOn(screen, run, name);
                ASSERT_EQ(r.texts.size(), 24u) << "the title and 23 rows";
                for (const RenderedText& t : r.texts) {
                    const Box ink = t.mask.inkBox();
                    EXPECT_LE(ink.x1, screen.width) << screen.name << ": " << t.draw.text;
                    EXPECT_GE(ink.x0, 0) << screen.name << ": " << t.draw.text;
                }
            }
}

TEST(Board, AWideScreenShowsTheWholeName) {
    const Rendered r = boardOn(screens[0], TimerRunSpeed, "Pegase Grande Tourisme");
    EXPECT_EQ(r.texts.back().draw.text, "#23~g~ Time: 32.00s (100-200 kmph) Pegase Grande To");
    const Rendered wide = boardOn(screens[5], TimerRunQuarterMile, "Pegase Grande Tourisme");
    EXPECT_EQ(wide.texts.back().draw.text,
              "#23~g~ Time: 32.00s (1/4 mile, 999 kmph) Pegase Grande To");
}
