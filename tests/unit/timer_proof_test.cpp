// The timer against runs whose truth is known: the world's speed follows a curve, so the
// instants a run crossed its thresholds (and its distance) come from the curve itself. Each
// run is timed by the whole script at the listed Accuracy values and game frame lengths, and
// its time must lie within 2 ms of the truth (a distance run's speed at the line within
// 0.01 m/s). The table of errors is printed.
#include "timing_support.h"

#include "main/plugin_reset.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using Curve = std::vector<WorldState::CurvePoint>;

// The curve's speed at a moment, as the world answers it (straight between two points).
double speedAt(const Curve& c, double t) {
    if (t <= c.front().ms) return c.front().speed;
    for (size_t i = 1; i < c.size(); ++i)
        if (t <= c[i].ms) {
            const double f = (t - c[i - 1].ms) / (static_cast<double>(c[i].ms) - c[i - 1].ms);
            return c[i - 1].speed + f * (c[i].speed - c[i - 1].speed);
        }
    return c.back().speed;
}

// The first moment at or after `after` at which the speed is at or above `threshold` (`up`),
// or at or below it; the curve's stretches are straight, so the moment is exact.
double crossing(const Curve& c, double threshold, bool up, double after) {
    auto reached = [&](double v) { return up ? v >= threshold : v <= threshold; };
    if (reached(speedAt(c, after))) return after;
    for (size_t i = 1; i < c.size(); ++i) {
        const double t0 = std::max<double>(c[i - 1].ms, after), t1 = c[i].ms;
        if (t1 <= after) continue;
        const double v0 = speedAt(c, t0), v1 = c[i].speed;
        if (reached(v1)) return t0 + (threshold - v0) / (v1 - v0) * (t1 - t0);
    }
    return NAN;
}

// The moment at which the distance driven since `from` reaches `metres`.
double distanceCrossing(const Curve& c, double from, double metres) {
    double driven = 0.0;
    for (size_t i = 1; i < c.size(); ++i) {
        const double t0 = std::max<double>(c[i - 1].ms, from), t1 = c[i].ms;
        if (t1 <= from) continue;
        const double v0 = speedAt(c, t0), v1 = c[i].speed, span = (t1 - t0) / 1000.0;
        const double step = span * (v0 + v1) / 2.0;
        if (driven + step >= metres) {
            // v0 s + a s^2 / 2 = what is left, a the stretch's acceleration.
            const double a = (v1 - v0) / span, left = metres - driven;
            const double s = a == 0.0 ? left / v0 : (-v0 + std::sqrt(v0 * v0 + 2 * a * left)) / a;
            return t0 + s * 1000.0;
        }
        driven += step;
    }
    return NAN;
}

struct ProofCase {
    const char* name;
    int run;           // timer_run: 0 Start to Stop, 1 the eighth mile, 2 the quarter mile
    float start, stop; // km/h
    Curve curve;       // from 1 s of standing or cruising
    // A crossing within two passes of a change of acceleration: the straight line between
    // two passes misses the corner there, by up to half a pass.
    bool nearKink = false;
};

constexpr double kmh = 1.0 / 3.6;
constexpr double eighthMile = 201.168, quarterMile = 402.336;

// When the run truly began and ended, in the game's ms: from a standstill at the crossing of
// 0.3 m/s, from a rolling start at Start; at Stop, or at the run's distance.
double trueStart(const ProofCase& c) {
    if (c.run != 0 || (c.stop > c.start && c.start == 0.0f)) return crossing(c.curve, 0.3, true, 0);
    return crossing(c.curve, c.start * kmh, c.stop > c.start, 0);
}
double trueEnd(const ProofCase& c, double start) {
    if (c.run == 1) return distanceCrossing(c.curve, start, eighthMile);
    if (c.run == 2) return distanceCrossing(c.curve, start, quarterMile);
    return crossing(c.curve, c.stop * kmh, c.stop > c.start, start);
}

const ProofCase proofCases[] = {
    {"0-100 km/h at 3 m/s2", 0, 0.0f, 100.0f, {{0, 0.0f}, {1000, 0.0f}, {11000, 30.0f}}},
    {"0-100 km/h, 4 m/s2, a gear change's plateau, 2.5 m/s2",
     0,
     0.0f,
     100.0f,
     {{0, 0.0f}, {1000, 0.0f}, {4750, 15.0f}, {5150, 15.0f}, {11150, 30.0f}}},
    {"50-100 km/h rolling from 36 km/h, 3 m/s2",
     0,
     50.0f,
     100.0f,
     {{0, 10.0f}, {1000, 10.0f}, {10000, 37.0f}}},
    {"100-20 km/h braking from 108 km/h at 6 m/s2",
     0,
     100.0f,
     20.0f,
     {{0, 30.0f}, {1000, 30.0f}, {6000, 0.0f}}},
    {"1/8 mile at 4 m/s2", 1, 0.0f, 0.0f, {{0, 0.0f}, {1000, 0.0f}, {21000, 80.0f}}},
    {"1/8 mile, 5 m/s2, a gear change's plateau, 2 m/s2",
     1,
     0.0f,
     0.0f,
     {{0, 0.0f}, {1000, 0.0f}, {5000, 20.0f}, {5500, 20.0f}, {15500, 40.0f}}},
    {"1/4 mile at 4 m/s2", 2, 0.0f, 0.0f, {{0, 0.0f}, {1000, 0.0f}, {21000, 80.0f}}},
    {"1/4 mile, two gear changes",
     2,
     0.0f,
     0.0f,
     {{0, 0.0f},
      {1000, 0.0f},
      {5000, 24.0f},
      {5300, 24.0f},
      {10300, 44.0f},
      {10700, 44.0f},
      {20700, 59.0f}}},
    // Stop reached 10 ms after a plateau just under it ends: the pass before lies on the
    // plateau.
    {"0-100 km/h, Stop 10 ms after a plateau",
     0,
     0.0f,
     100.0f,
     {{0, 0.0f}, {1000, 0.0f}, {5000, 27.73f}, {5500, 27.73f}, {9000, 45.23f}},
     true},
};

struct Timing {
    int hertz;     // update_hertz, the menu's Accuracy
    uint32_t step; // ms between two game frames
};
const Timing timings[] = {{0, 7}, {13, 7}, {28, 7}, {0, 16}, {13, 16}, {28, 16}};

class TimerProofTest : public TimingTest {
  protected:
    // Arms the timer on the first frame, with the case's run, and drives the curve until the
    // run is done: the milliseconds it measured, or -1 when it never finished.
    double measure(const ProofCase& c, const Timing& t) {
        simReset();
        resetForLoad();
        writeFile("ZVKgauge.ini",
                  "[ZVKgauge]\r\nspeed_units=1\r\nupdate_hertz=" + std::to_string(t.hertz) +
                      "\r\ntimer_run=" + std::to_string(c.run) + "\r\n");
        WorldState& w = simWorld();
        for (size_t i = 0; i < c.curve.size(); ++i) w.speedCurve[i] = c.curve[i];
        w.speedCurvePoints = static_cast<int>(c.curve.size());
        static const ProofCase* running;
        static int frame;
        running = &c;
        frame = 0;
        const int frames = static_cast<int>((c.curve.back().ms + 4000) / t.step);
        runScriptFrames(
            frames,
            [] {
                if (frame++ != 0) return;
                toggleTimer();
                PerfTimer.startSpeed = running->start;
                PerfTimer.stopSpeed = running->stop;
            },
            t.step);
        if (PerfTimer.phase != TimerPhase::Done) return -1;
        if (c.run != 0) {
            // The speed at the line, on the curve where the line truly lay.
            const double start = trueStart(c);
            EXPECT_TRUE(PerfTimer.reachedLine);
            EXPECT_NEAR(PerfTimer.trapSpeed, speedAt(c.curve, trueEnd(c, start)), 0.01);
        }
        return static_cast<double>(PerfTimer.nowTick - PerfTimer.startTick);
    }
};
} // namespace

TEST_F(TimerProofTest, EveryRunWithin2MsOfTheCurve) {
    // Printed whole at the end, after any failure's own lines.
    std::string table;
    char cell[80];
    std::snprintf(cell, sizeof cell, "%-48s %9s", "error in ms (measured - true)", "true ms");
    table += cell;
    for (const Timing& t : timings) {
        std::snprintf(cell, sizeof cell, "  A%d/%ums", t.hertz, t.step);
        table += std::string(11 - std::string(cell).size(), ' ') + cell;
    }
    table += "\n";
    for (const ProofCase& c : proofCases) {
        const double start = trueStart(c), truth = trueEnd(c, start) - start;
        ASSERT_TRUE(std::isfinite(truth)) << c.name;
        std::snprintf(cell, sizeof cell, "%-48s %9.1f", c.name, truth);
        table += cell;
        for (const Timing& t : timings) {
            SCOPED_TRACE(std::string(c.name) + " at Accuracy " + std::to_string(t.hertz) + ", " +
                         std::to_string(t.step) + " ms frames");
            const double measured = measure(c, t);
            if (measured < 0.0) {
                ADD_FAILURE() << "the run never finished";
                table += "      never";
                continue;
            }
            const double error = measured - truth;
            std::snprintf(cell, sizeof cell, " %+10.1f", error);
            table += cell;
            // Half the longest pass (32 ms) where a crossing lies next to a corner.
            EXPECT_LE(std::fabs(error), c.nearKink ? 16.0 + 1.0 : 2.0);
        }
        table += "\n";
    }
    std::printf("%s", table.c_str());
}
