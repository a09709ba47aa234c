// Every gauge's texts stay readable in their holes in the art: on 16:9 at the sizes and
// places a player picks from the menu, and on a wide and a narrow screen. Each text with its
// widest content (gear "15", speed "888", the widest unit, mileage "1234 miles") must show
// at least 95 % of its ink through the art with the needle anywhere on its travel, from rest
// to full revolutions (the airspeed dial's from standing to its last mark); the needle must
// stand out from the art under it (a contrast of 3:1 at its worst position); no two texts
// may overlap, and a gauge at the default size and place must stay on the screen.
#include "gauge_pictures.h"
#include "measure.h"
#include "plugin_frames.h"
#include "render.h"

#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Screen {
    const char* name;
    int width, height;
};
struct Place {
    float scale, posx, posy;
};
struct Case {
    Screen screen;
    Place place;
};

constexpr Screen wide16x9{"16:9", 1920, 1080}, wide21x9{"21:9", 2560, 1080},
    narrow4x3{"4:3", 1440, 1080};
const Case cases[] = {
    {wide16x9, {0.5f, 0.85f, 0.85f}},  {wide16x9, {1.0f, 0.85f, 0.85f}},
    {wide16x9, {1.5f, 0.85f, 0.70f}},  {wide16x9, {2.0f, 0.85f, 0.60f}},
    {wide16x9, {1.0f, 0.15f, 0.80f}},  {wide21x9, {1.0f, 0.85f, 0.85f}},
    {narrow4x3, {1.0f, 0.85f, 0.85f}},
};

struct Gauge {
    const char* name;
    int skin;
    bool aircraft;
};
const Gauge gauges[] = {
    {"vantor", 1, false}, {"mirel", 2, false},   {"modern", 3, false},
    {"custom", 4, false}, {"aircraft", 1, true},
};

// Texts that no hole can hold at some size, with the share they were measured to show.
struct Exception {
    const char* gauge;
    const char* text;
    float scale;
    float atLeast;
};
const Exception exceptions[] = {{"", "", 0.0f, 0.0f}}; // none

constexpr float leastShowing = 0.95f;
constexpr float leastNeedleContrast = 3.0f;
constexpr float mostOffScreen = 0.02f; // of the screen's height, at the default size and place

// "gear", "speed", "unit" or "mileage", by what the text says.
std::string role(const std::string& text) {
    const std::string plain = std::regex_replace(text, std::regex("~[a-z]~"), "");
    if (plain == "15") return "gear";
    if (plain == "888") return "speed";
    if (plain.find(" km") != std::string::npos || plain.find(" miles") != std::string::npos)
        return "mileage";
    return "unit";
}

float allowed(const Gauge& g, const std::string& text, float scale) {
    for (const Exception& e : exceptions)
        if (g.name == std::string(e.gauge) && text == e.text && scale == e.scale) return e.atLeast;
    return leastShowing;
}

bool overlap(const Box& a, const Box& b) { return !intersect(a, b).empty(); }

class TextPlacement : public ::testing::Test {
  protected:
    void TearDown() override { closeGaugeSession(session); }
    GaugeSession session;
};

} // namespace

TEST_F(TextPlacement, EveryTextShowsInItsHoleAtEverySizeAndShape) {
    std::string error;
    ASSERT_TRUE(openGaugeSession(ZVK_SOURCE_DIR "/docs/custom-skin", session, error)) << error;
    for (const Gauge& g : gauges) {
        TextureStore store;
        float worstShows = 1.0f, worstContrast = 1e9f;
        std::string worstText = "texts";
        NeedleTravel travel;
        bool travelKnown = false;
        for (const Case& c : cases)
            for (int units : {SpeedUnitMph, SpeedUnitKmph}) {
                GaugeSettings settings;
                settings.skin = g.skin;
                settings.units = units;
                settings.scale = c.place.scale;
                settings.posx = c.place.posx;
                settings.posy = c.place.posy;
                settings.mileage = true;
                applyGaugeSettings(settings);
                GaugeScene scene;
                scene.rpm = 0.5f;
                scene.gear = 15;
                const float factor = units == SpeedUnitMph ? 2.23694f : 3.6f;
                scene.speed = 888.5f / factor;
                scene.screenAspect = float(c.screen.width) / float(c.screen.height);
                scene.aircraft = g.aircraft;
                scene.mileageMetres = 1234.5f / 0.000621371f; // "1234 miles", or "1986 km"
                // The same for every place and screen: the needle's turn follows the engine
                // or the speed alone.
                if (!travelKnown) travel = needleTravel(scene), travelKnown = true;
                const std::vector<Draw> draws = drawGaugeScene(scene);
                RenderOptions options;
                options.width = c.screen.width;
                options.height = c.screen.height;
                options.backdrop = Backdrop::None;
                const NeedleSweep sweep =
                    sweepNeedle(draws, gaugeNeedleLevel, travel, options, store);
                std::vector<Draw> still = draws;
                std::erase_if(still, [](const Draw& d) {
                    return d.kind == DrawKind::Texture && d.texture.level == gaugeNeedleLevel;
                });
                Rendered r = layoutFrame(still, options, store);
                paintFrame(r, partToPaint(r, drawnBounds(r)));
                const std::vector<TextPlacementReport> m = measureTexts(r);

                char where[160];
                std::snprintf(where, sizeof where, "%s at %s, scale %.1f at %.2f, %.2f, %s", g.name,
                              c.screen.name, double(c.place.scale), double(c.place.posx),
                              double(c.place.posy), units == SpeedUnitMph ? "mph" : "km/h");
                const std::string report = describeMeasurements(m);
                ASSERT_EQ(m.size(), g.aircraft    ? 1u
                                    : g.skin == 2 ? 3u
                                                  : 4u)
                    << where << ": the gear, the speed, the unit and the mileage\n"
                    << report;
                ASSERT_TRUE(sweep.hasNeedle) << where;
                ASSERT_EQ(sweep.texts.size(), m.size()) << where;
                for (size_t i = 0; i < m.size(); ++i) {
                    const std::string& text = sweep.texts[i];
                    EXPECT_GE(sweep.worstShows[i], allowed(g, role(text), c.place.scale))
                        << where << ": the " << role(text) << " \"" << text << "\" shows "
                        << sweep.worstShows[i] * 100 << " % with the needle "
                        << sweep.worstAt[i] * 100 << " % of the way along its travel\n"
                        << report << describeSweep(sweep);
                    if (sweep.worstShows[i] < worstShows)
                        worstShows = sweep.worstShows[i], worstText = role(text);
                }
                EXPECT_GE(sweep.contrast, leastNeedleContrast)
                    << where << ": the needle's contrast\n"
                    << describeSweep(sweep);
                worstContrast = std::min(worstContrast, sweep.contrast);
                for (size_t i = 0; i < m.size(); ++i)
                    for (size_t j = i + 1; j < m.size(); ++j)
                        EXPECT_FALSE(overlap(m[i].ink, m[j].ink))
                            << where << ": the " << role(m[i].text) << " and the "
                            << role(m[j].text) << " overlap\n"
                            << report;
                if (c.place.scale == 1.0f && c.place.posx == 0.85f && c.place.posy == 0.85f) {
                    Box art;
                    for (const RenderedTexture& t : r.textures)
                        art = unite(art, uprightBounds(t.placement));
                    const int beyond = std::max(
                        {-art.x0, -art.y0, art.x1 - c.screen.width, art.y1 - c.screen.height});
                    EXPECT_LE(beyond, mostOffScreen * c.screen.height)
                        << where << ": the gauge leaves the screen by " << beyond << " px";
                }
            }
        std::printf("%-8s worst text over the needle's travel: the %s, %.1f %% shows; needle "
                    "contrast at its worst %.1f:1\n",
                    g.name, worstText.c_str(), worstShows * 100.0, double(worstContrast));
    }
}
