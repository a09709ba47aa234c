#include "timing/past_times.h"

#include "gauge/readouts.h"
#include "host/draw.h"
#include "host/text_format.h"
#include "settings/settings.h"
#include "state/hud_state.h"
#include "timing/past_times_file.h"
#include "timing/perf_timer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

std::forward_list<PastTime> pastTimes;
int latestIndex = 0;
int showPastTimes = 0;

namespace {
// Into its place by time: first when the board is empty or the new time is the fastest; an
// equal time goes after the first record but before any later one, as the walk moves on
// only past strictly faster successors.
void insertRecord(PastTime&& record) {
    PerfTimer.recordPending = false;
    if (Settings.save_past_times == 1) keepRunInFile(record);
    latestIndex = 0;
    const float seconds = record.seconds;
    if (pastTimes.empty() || seconds < pastTimes.front().seconds) {
        pastTimes.push_front(std::move(record));
        return;
    }
    auto at = pastTimes.begin();
    int steps = 0;
    for (auto next = std::next(at); next != pastTimes.end() && next->seconds < seconds; ++next) {
        at = next;
        ++steps;
    }
    pastTimes.insert_after(at, std::move(record));
    latestIndex = steps + 1;
}

// A speed the game reports, truncated and held to a number a row can show.
int wholeSpeed(float speed) {
    if (!(speed > 0.0f)) return 0; // NaN too
    return static_cast<int>(std::min(speed, 1.0e6f));
}
} // namespace

// The run was made in the vehicle of the pass that records it: the pass's model, which the
// visibility rules asked before the timer stepped.
void recordRun(float seconds, float startSpeed, float stopSpeed) {
    // The menu keeps both speeds within 0 .. 500, so the truncation stays in range.
    insertRecord({static_cast<int>(startSpeed), static_cast<int>(stopSpeed), unitName(), seconds,
                  TimerRunSpeed, 0, vehicleNameOf(HudState.model)});
}

void recordDistanceRun(float seconds, int run, float trapSpeed) {
    insertRecord(
        {0, 0, unitName(), seconds, run, wholeSpeed(trapSpeed), vehicleNameOf(HudState.model)});
}

namespace {
constexpr float boardX = 0.85f;

// The board's texts look like the menu's: font 1, opaque white, the menu's drop shadow.
TextLook boardLook(float scale) {
    TextLook look{1, scale, 255, 255, 255, 255, {}};
    for (int i = 0; i < 5; ++i) look.shadow[i] = menuShadow[i];
    return look;
}

// How many characters a row may have on this screen. The board is centred at x 0.85, so a row
// stays on the screen while it is at most 0.3 of the screen's width wide; a text's size goes
// by the screen's height, so that room, counted in characters, grows with the aspect: 28
// characters for each unit of it (49 on 16:9, 37 on 4:3) keep the longest rows the preview
// draws on the screen, a name in capitals too (tools/preview/tests/board_test.cpp). The
// aspect is the one the last gauge drawn asked for; one that is no screen's counts as 16:9.
int rowCharsOnScreen() {
    const float aspect = aspectOfAScreen(screenAspect) ? screenAspect : 16.0f / 9.0f;
    return static_cast<int>(28.0f * aspect);
}

// "#1~g~ Time: 5.234s (0-100 kmph) Test Car" or "#1~g~ Time: 11.48s (1/4 mile, 187 kmph)
// Test Car": the rank in the row's white, the rest in green, then the vehicle's name, cut to
// what the row leaves of the screen's room, and to boardNameChars characters. In the
// caller's buffer, sized for the longest: rank 23 (the last row on screen), a quarter mile at
// a 7-digit speed in kmph, 44 bytes, then a blank and the name's characters of up to 4 bytes
// each. The board allocates nothing while the menu shows it.
constexpr size_t rowSize = 44 + 1 + boardNameChars * 4 + 1;
const char* rowText(int rank, const PastTime& p, char (&out)[rowSize]) {
    const std::string time = leftChars(formatFixed(p.seconds), 5);
    int n;
    if (p.run == TimerRunSpeed)
        n = std::snprintf(out, sizeof out, "#%s~g~ Time: %ss (%s-%s %s)", formatInt(rank).c_str(),
                          time.c_str(), leftChars(formatInt(p.startSpeed), 3).c_str(),
                          leftChars(formatInt(p.stopSpeed), 3).c_str(), p.unit.c_str());
    else
        n = std::snprintf(out, sizeof out, "#%s~g~ Time: %ss (%s, %s %s)", formatInt(rank).c_str(),
                          time.c_str(), timerRunNames[p.run], formatInt(p.trapSpeed).c_str(),
                          p.unit.c_str());
    const size_t used = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof out - 1);
    // The row's own characters as the player reads them: all but the colour code.
    const int shown = static_cast<int>(utf8Chars({out, used})) - 3;
    const int room = rowCharsOnScreen() - shown - 1;
    const std::string_view name = p.vehicle.name;
    if (room <= 0 || name.empty()) return out;
    const size_t chars = std::min(boardNameChars, static_cast<size_t>(room));
    const size_t bytes = utf8Prefix(name, chars, sizeof out - used - 2);
    out[used] = ' ';
    std::memcpy(out + used + 1, name.data(), bytes);
    out[used + 1 + bytes] = '\0';
    return out;
}
} // namespace

void drawPastTimesBoard() {
    drawTextLine("~b~Past times board", boardLook(1.0f), boardX, 0.25f);
    // Behind the latest run's row, even on an empty board.
    drawRect(boardX, static_cast<float>(latestIndex) * 0.03f + 0.34f, 0.19f, 0.03f, 200, 200, 200,
             210);
    // The rows down to the screen's bottom: one that starts at it or below cannot be seen,
    // and the draw list that carries this pass to the next frames would give it the place of
    // the gauge's texts, which come later. So a long board shows 23 rows, the 23rd at y 0.98.
    const TextLook row = boardLook(0.5f);
    int i = 0;
    for (const PastTime& p : pastTimes) {
        const float y = static_cast<float>(i) * 0.03f + 0.32f;
        if (y >= 1.0f) break;
        char text[rowSize];
        drawTextLine(rowText(i + 1, p, text), row, boardX, y);
        ++i;
    }
}

void resetPastTimes() {
    latestIndex = 0;
    pastTimes.clear();
}
