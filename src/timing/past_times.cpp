#include "timing/past_times.h"

#include "host/draw.h"
#include "host/text_format.h"
#include "timing/perf_timer.h"

#include <algorithm>
#include <cstdio>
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

void recordRun(float seconds, float startSpeed, float stopSpeed) {
    // The menu keeps both speeds within 0 .. 500, so the truncation stays in range.
    insertRecord({static_cast<int>(startSpeed), static_cast<int>(stopSpeed), unitName(), seconds});
}

void recordDistanceRun(float seconds, int run, float trapSpeed) {
    insertRecord({0, 0, unitName(), seconds, run, wholeSpeed(trapSpeed)});
}

namespace {
constexpr float boardX = 0.85f;

// The board's texts look like the menu's: font 1, opaque white, the menu's drop shadow.
TextLook boardLook(float scale) {
    TextLook look{1, scale, 255, 255, 255, 255, {}};
    for (int i = 0; i < 5; ++i) look.shadow[i] = menuShadow[i];
    return look;
}

// "#1~g~ Time: 5.234s (0-100 kmph)" or "#1~g~ Time: 11.48s (1/4 mile, 187 kmph)": the rank
// in the row's white, the rest in green. In the caller's buffer: the board allocates nothing
// while the menu shows it.
constexpr size_t rowSize = 80;
const char* rowText(int rank, const PastTime& p, char (&out)[rowSize]) {
    const std::string time = leftChars(formatFixed(p.seconds), 5);
    if (p.run == TimerRunSpeed)
        std::snprintf(out, sizeof out, "#%s~g~ Time: %ss (%s-%s %s)", formatInt(rank).c_str(),
                      time.c_str(), leftChars(formatInt(p.startSpeed), 3).c_str(),
                      leftChars(formatInt(p.stopSpeed), 3).c_str(), p.unit.c_str());
    else
        std::snprintf(out, sizeof out, "#%s~g~ Time: %ss (%s, %s %s)", formatInt(rank).c_str(),
                      time.c_str(), timerRunNames[p.run], formatInt(p.trapSpeed).c_str(),
                      p.unit.c_str());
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
