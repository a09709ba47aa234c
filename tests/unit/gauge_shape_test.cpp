// The gauge on every screen shape: the width factor, and every draw argument of every gauge
// exactly, at 16:9 as the layout was first written and on wide and narrow screens times
// the factor where a width or a horizontal offset is concerned; and its place inside the
// game's safe zone.
#include "sim/test_game.h"
#include "test_support.h"

#include "gauge/gauge_objects.h"
#include "gauge/gauge_place.h"
#include "gauge/gauge_state.h"
#include "gauge/readouts.h"
#include "host/sprites.h"
#include "log/log_notes.h"
#include "main/frame_update.h"
#include "menu/menu.h"
#include "settings/settings.h"
#include "timing/past_times.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {
constexpr float wide = 16.0f / 9.0f;
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// One draw's geometry: a layer's size and place, a box's place and size, a text's place
// and size. Compared bit for bit.
struct Geometry {
    DrawKind kind;
    std::vector<float> values;
};

Geometry layer(float size, const SettingsRecord& s, float aspect) {
    return {DrawKind::Texture, {size, size, s.posx, s.posy, aspect}};
}
Geometry box(float x, float y, float w, float h) { return {DrawKind::Rect, {x, y, w, h}}; }
Geometry text(float x, float y, float size) { return {DrawKind::Text, {x, y, size}}; }

Geometry geometryOf(const Draw& d) {
    switch (d.kind) {
    case DrawKind::Texture: {
        const TextureDraw& t = d.texture;
        return {d.kind, {t.sizeX, t.sizeY, t.posX, t.posY, t.aspect}};
    }
    case DrawKind::Rect: return {d.kind, {d.rect.x, d.rect.y, d.rect.width, d.rect.height}};
    case DrawKind::Text: return {d.kind, {d.text.x, d.text.y, d.text.scaleY}};
    default: return {d.kind, {}};
    }
}

// The layouts as first written, in single precision, with the width factor k applied to
// every layer size, horizontal offset from posx and box width. k = 1.0f gives the
// expressions exactly as written, since x * 1.0f is x.
std::vector<Geometry> vantorAsWritten(const SettingsRecord& s, float k, float aspect, bool boxes) {
    std::vector<Geometry> g;
    if (boxes)
        g.push_back(box(s.posx, s.posy - 0.05f - (s.scale * 0.055f - 0.055f), s.scale * 0.023f * k,
                        s.scale * 0.035f));
    g.push_back(
        text(s.posx - 0.0007f * k, s.posy - 0.069f - (s.scale * 0.07f - 0.07f), s.scale * 0.5f));
    for (int i = 0; i < 4; ++i) g.push_back(layer(s.scale * 0.17f * k, s, aspect));
    if (boxes) g.push_back(box(s.posx, s.posy, s.scale * 0.065f * k, s.scale * 0.059f));
    g.push_back(
        text(s.posx - 0.0011f * k, s.posy - 0.03f - (s.scale * 0.03f - 0.03f), s.scale * 0.85f));
    g.push_back(
        text(s.posx - 0.002f * k, s.posy + 0.03f + (s.scale * 0.03f - 0.03f), s.scale * 0.4f));
    return g;
}

std::vector<Geometry> mirelAsWritten(const SettingsRecord& s, float k, float aspect) {
    return {text(s.posx, s.posy - 0.055f - (s.scale * 0.07f - 0.07f), s.scale * 0.55f),
            layer(s.scale * 0.17f * k, s, aspect),
            text(s.posx - 0.0011f * k, s.posy + 0.061f + s.scale * 0.06f - 0.06f, s.scale * 0.85f),
            layer(s.scale * 0.17f * k, s, aspect)};
}

std::vector<Geometry> modernAsWritten(const SettingsRecord& s, float k, float aspect) {
    return {text(s.posx, s.scale * 0.06f + (s.posy - 0.024f), s.scale * 0.7f + 0.2f),
            layer(s.scale * 0.17f * k, s, aspect), layer(s.scale * 0.17f * k, s, aspect),
            text(s.posx, (s.scale * 0.005f - 0.005f) + (s.posy - 0.0435f), s.scale * 1.2f + 0.2f),
            text(s.posx, (s.scale * 0.005f - 0.005f) + (s.posy - 0.047f), s.scale * 0.3f)};
}

std::vector<Geometry> airspeedAsWritten(const SettingsRecord& s, float k, float aspect) {
    return {layer(s.scale * 0.17f * k, s, aspect), layer(s.scale * 0.17f * k, s, aspect)};
}

std::string releaseIni() {
    std::ifstream in(ZVK_SOURCE_DIR "/tools/dist/ZVKgauge.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GaugeShapeTest : public WorldTest {
  protected:
    TestGame game;

    void SetUp() override {
        WorldTest::SetUp();
        game.plant();
        scanEntityPool();
        game.put(0x0203, 3);
        game.write(0x7D4, 0.5f, 3, 0x7A0);
        simWorld().speed = 10.0f;
        hudOpacity = 0.8f;
        numberEveryGauge();
    }

    // A pass's own draws, without the last case's sprites taken off (as at a start).
    std::vector<Geometry> pass() {
        restartSprites();
        simBeginFrame(0);
        updateFrame();
        std::vector<Geometry> out;
        for (const Draw& d : frame().draws) out.push_back(geometryOf(d));
        return out;
    }

    static void expectSame(const std::vector<Geometry>& have, const std::vector<Geometry>& want,
                           const std::string& what) {
        ASSERT_EQ(have.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(have[i].kind, want[i].kind) << what << ", draw " << i + 1;
            ASSERT_EQ(have[i].values.size(), want[i].values.size());
            for (size_t v = 0; v < want[i].values.size(); ++v)
                EXPECT_EQ(have[i].values[v], want[i].values[v])
                    << what << ", draw " << i + 1 << ", value " << v + 1 << ": bit for bit";
        }
    }
};
} // namespace

TEST(WidthFactor, KeepsTheGaugeAsOn16x9AndIgnoresNoScreensAspect) {
    const struct {
        float aspect;
        int correction;
        float k;
    } cases[] = {
        {wide, 1, 1.0f}, // exactly: 16:9 draws every value as it always did
        {64.0f / 27.0f, 1, wide / (64.0f / 27.0f)},
        {32.0f / 9.0f, 1, 0.5f},
        {16.0f / 10.0f, 1, wide / 1.6f},
        {4.0f / 3.0f, 1, wide / (4.0f / 3.0f)},
        {0.5f, 1, wide / 0.5f},
        {8.0f, 1, wide / 8.0f},
        {64.0f / 27.0f, 0, 1.0f}, // aspect_correction=0
        {64.0f / 27.0f, -3, wide / (64.0f / 27.0f)},
        {notANumber, 1, 1.0f},
        {inf, 1, 1.0f},
        {-inf, 1, 1.0f},
        {0.0f, 1, 1.0f},
        {-1.7777778f, 1, 1.0f},
        {0.49f, 1, 1.0f},
        {8.01f, 1, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aspectFactorFor(c.aspect, c.correction), c.k)
            << c.aspect << " correction " << c.correction;
    EXPECT_NEAR(aspectFactorFor(64.0f / 27.0f, 1), 0.75f, 1e-6f);
    EXPECT_NEAR(aspectFactorFor(4.0f / 3.0f, 1), 4.0f / 3.0f, 1e-6f);
}

// With the settings the release ships: at 16:9 every argument is the layout's expression
// bit for bit; at 21:9 and 4:3 the layer sizes, horizontal offsets and box widths are
// those times k, and nothing else moves. A non-finite aspect and aspect_correction=0 draw
// the 16:9 values.
TEST_F(GaugeShapeTest, EveryGaugeDrawsTheLayoutTimesTheFactor) {
    const struct {
        const char* what;
        float aspect;
        int correction;
        float k;
    } screens[] = {
        {"16:9", wide, 1, 1.0f},
        {"21:9", 64.0f / 27.0f, 1, wide / (64.0f / 27.0f)},
        {"4:3", 4.0f / 3.0f, 1, wide / (4.0f / 3.0f)},
        {"21:9, aspect_correction=0", 64.0f / 27.0f, 0, 1.0f},
        {"no screen's aspect", notANumber, 1, 1.0f},
    };
    for (const auto& screen : screens) {
        std::string ini = releaseIni();
        const size_t on = ini.find("\naspect_correction=1");
        ASSERT_NE(on, std::string::npos) << "the release sets it";
        if (screen.correction == 0) ini.replace(on, 20, "\naspect_correction=0");
        writeFile("ZVKgauge.ini", ini);
        loadSettings();
        ASSERT_EQ(Settings.aspect_correction, screen.correction) << screen.what;
        const SettingsRecord& s = Settings;
        simWorld().aspect = screen.aspect;
        const float k = screen.k, a = screen.aspect;
        // Each skin by its layout, so a skin added that draws as another is held to its places.
        const struct {
            const GaugeLayout* layout;
            std::vector<Geometry> want;
        } draws[] = {
            {&vantorLayout, vantorAsWritten(s, k, a, true)},
            {&mirelLayout, mirelAsWritten(s, k, a)},
            {&modernLayout, modernAsWritten(s, k, a)},
            {&customLayout, vantorAsWritten(s, k, a, false)},
        };
        struct Gauge {
            std::string what;
            int skin;
            unsigned kinds;
            std::vector<Geometry> want;
        };
        std::vector<Gauge> gauges;
        for (const SkinEntry& skin : skinTable) {
            if (skin.id < 1) continue;
            const auto d = std::find_if(std::begin(draws), std::end(draws),
                                        [&](const auto& d) { return d.layout == &skin.layout; });
            ASSERT_NE(d, std::end(draws)) << skin.label << ": a layout of its own, its places here";
            gauges.push_back({skin.label, skin.id, KindCar, d->want});
        }
        gauges.push_back({"aircraft", 1, KindPlane, airspeedAsWritten(s, k, a)});
        for (const auto& g : gauges) {
            Settings.load_skin_id = g.skin;
            simWorld().kinds = g.kinds;
            const std::string what = std::string(screen.what) + ", " + g.what;
            // The aspect is NaN in one case, so the layers' aspect is compared as bits.
            std::vector<Geometry> have = pass();
            std::vector<Geometry> want = g.want;
            for (size_t i = 0; i < have.size() && i < want.size(); ++i)
                if (have[i].kind == DrawKind::Texture && std::isnan(a) &&
                    std::isnan(have[i].values[4]))
                    have[i].values[4] = want[i].values[4] = 0.0f;
            expectSame(have, want, what);
            EXPECT_EQ(gaugeState.aspectFactor, k) << what;
        }
    }
}

TEST(SafeZone, TakesTheGamesSizesAndMapsThePlaceIntoThem) {
    const struct {
        float answer, size;
    } sizes[] = {{1.0f, 1.0f}, {0.9f, 0.9f},  {0.8f, 0.8f},       {0.79f, 1.0f}, {1.01f, 1.0f},
                 {0.0f, 1.0f}, {-0.9f, 1.0f}, {notANumber, 1.0f}, {inf, 1.0f},   {-inf, 1.0f}};
    for (const auto& c : sizes) EXPECT_EQ(safeZoneSizeFor(c.answer), c.size) << c.answer;

    const struct {
        float posx, posy, size, x, y;
    } places[] = {
        {0.85f, 0.85f, 0.9f, 0.815f, 0.815f}, // the release's place, the margin 0.05 a side
        {0.85f, 0.85f, 0.8f, 0.78f, 0.78f},   {0.5f, 0.5f, 0.8f, 0.5f, 0.5f}, // the centre stays
        {0.0f, 1.0f, 0.9f, 0.05f, 0.95f},     {0.2f, 0.7f, 1.0f, 0.2f, 0.7f},
    };
    for (const auto& c : places) {
        const GaugePlace p = placeInSafeZone(c.posx, c.posy, c.size);
        EXPECT_NEAR(p.x, c.x, 1e-6f) << c.posx << " in " << c.size;
        EXPECT_NEAR(p.y, c.y, 1e-6f) << c.posy << " in " << c.size;
    }
    // At the largest setting the place is the settings' own, bit for bit.
    EXPECT_EQ(placeInSafeZone(0.85f, 0.85f, 1.0f).x, 0.85f);
    EXPECT_EQ(placeInSafeZone(0.1234f, 0.9876f, 1.0f).y, 0.9876f);
}

// Every layer, text and box of every gauge, the mileage text and the Custom skin's hint move
// by the one shift of the gauge's place, and keep their sizes; the menu and the past times
// board beside it do not move.
TEST_F(GaugeShapeTest, TheSafeZoneMovesEveryGaugeDrawByTheShiftOfItsPlace) {
    buildMenuTree();
    simWorld().safeZone = 0.9f;
    simWorld().lights = true;
    recordRun(5.0f, 0.0f, 27.7778f);
    struct Gauge {
        std::string what;
        int skin;
        unsigned kinds;
        bool customFiles;
    };
    std::vector<Gauge> gauges;
    for (const SkinEntry& skin : skinTable)
        if (skin.id >= 1) gauges.push_back({skin.label, skin.id, KindCar, true});
    gauges.push_back({"Custom, its hint", customSkin().id, KindCar, false});
    gauges.push_back({"aircraft", 1, KindPlane, true});
    gauges.push_back({"no skin, the mileage alone", unknownSkinId, KindCar, true});
    for (const auto& g : gauges) {
        for (GaugeTextures::Image& image : texturesNamed("custom").layers)
            image.loaded = g.customFiles;
        simWorld().kinds = g.kinds;
        auto run = [&](int safeZone, bool menu) {
            writeFile("ZVKgauge.ini",
                      "[ZVKgauge]\r\ncounter_mileage=1\r\nsafe_zone=" + std::to_string(safeZone) +
                          "\r\nload_skin_id=" + std::to_string(g.skin) + "\r\n");
            loadSettings();
            resetGaugePlace();
            menuOpen = menu;
            currentMenu = &rootMenu;
            menuSlide = menu ? 0.0f : 0.2f; // shut: no panel sliding out either
            showPastTimes = menu;
            restartSprites(); // as at a start: no sprite of the last run to take off
            simBeginFrame(0);
            updateFrame();
            return frame().draws;
        };
        const std::vector<Draw> gaugeAlone = run(1, false);
        const std::vector<Draw> off = run(0, true);
        const std::vector<Draw> on = run(1, true);
        const GaugePlace moved = placeInSafeZone(Settings.posx, Settings.posy, 0.9f);
        const float dx = moved.x - Settings.posx, dy = moved.y - Settings.posy;
        ASSERT_LT(dx, -0.03f) << "inward, towards the centre";
        ASSERT_EQ(on.size(), off.size()) << g.what;
        size_t shifted = 0;
        for (size_t i = 0; i < on.size(); ++i) {
            const Geometry a = geometryOf(off[i]), b = geometryOf(on[i]);
            ASSERT_EQ(a.kind, b.kind) << g.what << ", draw " << i + 1;
            const bool texture = a.kind == DrawKind::Texture;
            // Place first for boxes and texts (x, y), after the two sizes for layers.
            const size_t x = texture ? 2 : 0;
            if (a.values == b.values) continue; // the menu's or the board's
            ++shifted;
            for (size_t v = 0; v < a.values.size(); ++v) {
                const float want = v == x       ? a.values[v] + dx
                                   : v == x + 1 ? a.values[v] + dy
                                                : a.values[v];
                EXPECT_NEAR(b.values[v], want, 2e-6f)
                    << g.what << ", draw " << i + 1 << ", value " << v + 1;
            }
        }
        EXPECT_EQ(shifted, gaugeAlone.size()) << g.what << ": only the gauge's draws move";
    }
}

TEST_F(GaugeShapeTest, TheSafeZoneIsAskedOnTheFirstPassThenOnceASecond) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nsafe_zone=1\r\n");
    loadSettings();
    resetGaugePlace();
    simWorld().safeZone = 0.9f;
    std::vector<int> asked;
    for (int pass = 0; pass < 80; ++pass) {
        simBeginFrame(pass);
        updateFrame();
        for (uint64_t hash : nativeHashes())
            if (hash == 0xBAF107B6BB2C97F0) asked.push_back(pass);
        if (pass == 40) simWorld().safeZone = 0.8f;
        simWorld().clock += 28;
    }
    // 28 ms a pass: 1008 ms at pass 36, 2016 at pass 72.
    EXPECT_EQ(asked, (std::vector<int>{0, 36, 72}));
    EXPECT_NEAR(gaugeState.place.x, 0.78f, 1e-6f) << "the new size from the ask after it changed";

    // The key off asks nothing.
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\n");
    loadSettings();
    resetGaugePlace();
    simBeginFrame(80);
    updateFrame();
    for (uint64_t hash : nativeHashes()) EXPECT_NE(hash, 0xBAF107B6BB2C97F0);
    EXPECT_EQ(gaugeState.place.x, Settings.posx);
}

TEST_F(GaugeShapeTest, TheSafeZoneLogsItsFirstSizeAndAnAnswerThatIsNoSizeOnce) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nsafe_zone=1\r\n");
    loadSettings();
    const struct {
        const char* what;
        std::vector<float> answers;
        std::vector<std::string> lines;
    } cases[] = {
        {"a size",
         {0.9f, 0.85f},
         {"screen: safe zone 0.900: the gauge's place is mapped into it (safe_zone=1)"}},
        {"no size first",
         {notANumber, 0.5f, 0.9f},
         {"screen: the game answered nan for its safe zone, no size from 0.8 to 1.0: the gauge "
          "is placed as at 1.0, the screen's edges (safe_zone=1)"}},
        {"no size later",
         {1.0f, 2.0f, 0.9f, 0.1f},
         {"screen: safe zone 1.000: the gauge's place is mapped into it (safe_zone=1)",
          "screen: the game answered 2 for its safe zone, no size from 0.8 to 1.0: the gauge is "
          "placed as at 1.0, the screen's edges (safe_zone=1)"}},
    };
    for (const auto& c : cases) {
        resetGaugePlace();
        std::vector<std::string> told;
        uint32_t now = 5000;
        for (float answer : c.answers) {
            simWorld().safeZone = answer;
            updateGaugePlace(now);
            char note[noteSize];
            while (takeNote(note)) told.push_back(note);
            now += 1000;
        }
        EXPECT_EQ(told, c.lines) << c.what;
        if (!std::isfinite(c.answers.back()) || c.answers.back() < 0.8f) {
            EXPECT_EQ(gaugeState.place.x, Settings.posx) << c.what << ": placed as at 1.0";
        }
    }
}
