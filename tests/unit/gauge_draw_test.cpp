// The gauge on screen: the shared readouts (needle, health, gear) and each skin's draw
// list, call by call, as one frame of the frame update issues it.
#include "sim/test_game.h"
#include "test_support.h"

#include "gauge/gauge_objects.h"
#include "gauge/layout_draw.h"
#include "gauge/readouts.h"
#include "gauge/skin_table.h"
#include "host/natives.h"
#include "host/sprites.h"
#include "main/frame_update.h"
#include "settings/settings.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// At the default fade target, 80 x 0.01 in single precision.
constexpr float target = 0.79999995f;
// The values rectangles and texts carry while the opacity stays at target. Both products fall just
// under a whole number and lose their fraction: 0.79999995 x 230 gives 183, not 184, and
// 0.79999995 x 255 gives 203, not 204.
constexpr int rectAlpha = 183, textAlpha = 203;
constexpr float tolerance = 1e-6f; // float precision for values below 1.5

// One expected draw: a layer, a backing rectangle or a text.
struct Want {
    DrawKind kind = DrawKind::Text;
    int id = 0, level = 0;
    float rotation = 0, size = 0; // layers
    float x = 0, y = 0, width = 0, height = 0, scale = 0;
    std::string text;
    // White is the default for texts; rect() sets black. Layers leave these fields unread, because
    // expectDraws holds each layer to full white and to hudOpacity directly.
    int r = 255, g = 255, b = 255, a = 0;
};

// Carries just what differs between layers. Position, centre, aspect and colour have no arguments
// here, since expectDraws checks them against Settings or fixed values.
Want layer(int id, int level, float size, float rotation = 0.0f) {
    Want w;
    w.kind = DrawKind::Texture;
    w.id = id, w.level = level, w.size = size, w.rotation = rotation;
    return w;
}
// Fits only frames drawn with hudOpacity at target, because the alpha is fixed at rectAlpha;
// text() has the same limit through textAlpha.
Want rect(float x, float y, float width, float height) {
    Want w;
    w.kind = DrawKind::Rect;
    w.x = x, w.y = y, w.width = width, w.height = height, w.r = w.g = w.b = 0, w.a = rectAlpha;
    return w;
}
Want text(std::string s, float x, float y, float scale, int r = 255, int g = 255, int b = 255) {
    Want w;
    w.kind = DrawKind::Text;
    w.text = std::move(s), w.x = x, w.y = y, w.scale = scale, w.r = r, w.g = g, w.b = b;
    w.a = textAlpha;
    return w;
}

// Compares a frame's draws with the expected ones, position by position, so a right draw in the
// wrong place fails too. It reads Settings and hudOpacity at the time of the call, so call it
// before changing either for the next case.
void expectDraws(const std::vector<Draw>& have, const std::vector<Want>& want,
                 const std::string& what) {
    // The sizes must match before the loop indexes have by want's length. A failed ASSERT leaves
    // this helper only, so a caller looping over cases goes on to its next one.
    ASSERT_EQ(have.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        const Draw& d = have[i];
        const Want& w = want[i];
        std::string at = what + ", draw " + std::to_string(i + 1);
        // The kind picks which of the draw's texture, rect and text members is compared below, so
        // a mismatch ends the comparison here.
        ASSERT_EQ(d.kind, w.kind) << at;
        if (w.kind == DrawKind::Texture) {
            const TextureDraw& t = d.texture;
            EXPECT_EQ(t.id, w.id) << at;
            EXPECT_EQ(t.level, w.level) << at;
            EXPECT_EQ(t.index, 0) << at;
            EXPECT_EQ(t.time, 100) << at;
            EXPECT_NEAR(t.sizeX, w.size, tolerance) << at;
            EXPECT_NEAR(t.sizeY, w.size, tolerance) << at;
            EXPECT_EQ(t.centreX, 0.5f) << at;
            EXPECT_EQ(t.centreY, 0.5f) << at;
            EXPECT_EQ(t.posX, Settings.posx) << at;
            EXPECT_EQ(t.posY, Settings.posy) << at;
            EXPECT_NEAR(t.rotation, w.rotation, tolerance) << at;
            EXPECT_FLOAT_EQ(t.aspect, 16.0f / 9.0f) << at;
            // One sum covers the three channels: white is 1 + 1 + 1. The rectangle branch does the
            // same for black with a sum of 0.
            EXPECT_EQ(t.r + t.g + t.b, 3.0f) << at;
            // A layer takes the opacity as it is, a float, while rectangles and texts carry it
            // scaled to a whole number.
            EXPECT_EQ(t.a, hudOpacity) << at;
        } else if (w.kind == DrawKind::Rect) {
            const RectDraw& r = d.rect;
            EXPECT_NEAR(r.x, w.x, tolerance) << at;
            EXPECT_NEAR(r.y, w.y, tolerance) << at;
            EXPECT_NEAR(r.width, w.width, tolerance) << at;
            EXPECT_NEAR(r.height, w.height, tolerance) << at;
            EXPECT_EQ(r.r + r.g + r.b, 0) << at;
            EXPECT_EQ(r.a, w.a) << at;
        } else {
            const TextDraw& t = d.text;
            EXPECT_EQ(t.text, w.text) << at;
            EXPECT_NEAR(t.x, w.x, tolerance) << at;
            EXPECT_NEAR(t.y, w.y, tolerance) << at;
            EXPECT_NEAR(t.scaleX, w.scale, tolerance) << at;
            EXPECT_EQ(t.scaleX, t.scaleY) << at;
            EXPECT_EQ(t.font, Settings.font) << at;
            EXPECT_EQ(t.r, w.r) << at;
            EXPECT_EQ(t.g, w.g) << at;
            EXPECT_EQ(t.b, w.b) << at;
            EXPECT_EQ(t.a, w.a) << at;
            EXPECT_EQ(t.shadow[0], 20) << at << ": the HUD shadow";
        }
    }
}

// Gives each test a world with an engine at 0.5 in gear 3 and a speed that reads 36. Tests change
// Settings, simWorld() or the engine, run pass() and then inspect the frame. The needle, health
// level and opacity are globals that outlive a pass, so SetUp puts them back to known values.
class GaugeDrawTest : public WorldTest {
  protected:
    TestGame game;

    void SetUp() override {
        WorldTest::SetUp();
        game.plant();
        scanEntityPool();
        game.put(0x0203, 3);
        setEngine(0.5f, 3);
        simWorld().speed = 10.0f; // 36 km/h
        simWorld().engineRunning = true;
        numberEveryGauge();
        // The needle moves on from its previous value, so the expected first step of 9.32 holds
        // only from 0.
        needleValue = 0.0f;
        healthLevel = 4;
        // Starts the opacity where the fade would take it, so the first frame already has the
        // alphas of rectAlpha and textAlpha.
        hudOpacity = target;
    }
    // Writes both readings at once, so a test that wants to change one has to repeat the other.
    void setEngine(float rpm, int gear) { game.write(0x7D4, rpm, gear, 0x7A0); }
    // A pass's own draws: the last case's sprites are forgotten, as at a start, so they are
    // not taken off here (sprites_test.cpp shows that).
    const std::vector<Draw>& pass() {
        // Runs one whole frame update, but does not reset needleValue: repeated calls carry the
        // needle on, which the settling tests use and table tests must undo. The result refers to
        // the current frame's list, so check it before starting another frame.
        restartSprites();
        simBeginFrame(0);
        updateFrame();
        return frame().draws;
    }
    // Filters the latest frame without running one, keeping draw order. Tests rely on that order
    // when they take the first entry for the background or the last one for the dial or health
    // bar.
    std::vector<Draw> textures() {
        std::vector<Draw> t;
        for (const Draw& d : frame().draws)
            if (d.kind == DrawKind::Texture) t.push_back(d);
        return t;
    }
    std::vector<std::string> texts() { return frameTexts(); }
};
} // namespace

// ---- The skins' draw lists ----------------------------------------------------------------

// Engine running at 0.5 from a needle at 0: one frame moves it to 0 + 50 x 0.1924 - 0.3.
constexpr float firstStep = 9.32f;

TEST_F(GaugeDrawTest, EachSkinDrawsItsListAtDefaultAndDoubleScale) {
    // A skin turns the needle value into a rotation by a factor and an offset of its own. For
    // Vantor, 9.32 x 0.006993007 + 0.618 is about 0.6832; the same 9.32 gives about 0.6507 on
    // Mirel and 0.4859 on Modern.
    const float vantorNeedle = firstStep * 0.006993007f + 0.618f;
    const float mirelNeedle = firstStep * 0.0076923077f + 0.579f;
    const float modernNeedle = firstStep * 0.00921659f + 0.4f;
    // Doubling the scale doubles layer sizes and box sizes, but positions shift by amounts of
    // their own: Vantor's gear box goes from y 0.80 to 0.745 and keeps its x. Modern's gear and
    // speed texts do not double either, going from 0.9 to 1.6 and from 1.4 to 2.6.
    const struct {
        const char* what;
        int skin;
        float scale;
        std::vector<Want> want;
    } cases[] = {
        {"Vantor",
         1,
         1.0f,
         {rect(0.85f, 0.80f, 0.023f, 0.035f), text("~r~3", 0.8493f, 0.781f, 0.5f),
          layer(101, 9996, 0.17f), layer(102, 9997, 0.17f), layer(108, 9999, 0.17f, vantorNeedle),
          layer(107, 9998, 0.17f), rect(0.85f, 0.85f, 0.065f, 0.059f),
          text("36", 0.8489f, 0.82f, 0.85f), text("km/h", 0.848f, 0.88f, 0.4f)}},
        {"Vantor at scale 2",
         1,
         2.0f,
         {rect(0.85f, 0.745f, 0.046f, 0.07f), text("~r~3", 0.8493f, 0.711f, 1.0f),
          layer(101, 9996, 0.34f), layer(102, 9997, 0.34f), layer(108, 9999, 0.34f, vantorNeedle),
          layer(107, 9998, 0.34f), rect(0.85f, 0.85f, 0.13f, 0.118f),
          text("36", 0.8489f, 0.79f, 1.7f), text("km/h", 0.848f, 0.91f, 0.8f)}},
        {"Mirel",
         2,
         1.0f,
         {text("~b~3", 0.85f, 0.795f, 0.55f), layer(111, 9999, 0.17f, mirelNeedle),
          text("36", 0.8489f, 0.911f, 0.85f), layer(112, 9997, 0.17f)}},
        {"Mirel at scale 2",
         2,
         2.0f,
         {text("~b~3", 0.85f, 0.725f, 1.1f), layer(111, 9999, 0.34f, mirelNeedle),
          text("36", 0.8489f, 0.971f, 1.7f), layer(112, 9997, 0.34f)}},
        {"Modern",
         3,
         1.0f,
         {text("~o~3", 0.85f, 0.886f, 0.9f, 250, 20, 100), layer(114, 9999, 0.17f, modernNeedle),
          layer(113, 9997, 0.17f), text("36", 0.85f, 0.8065f, 1.4f),
          text("~o~KMH", 0.85f, 0.803f, 0.3f, 250, 20, 100)}},
        {"Modern at scale 2",
         3,
         2.0f,
         {text("~o~3", 0.85f, 0.946f, 1.6f, 250, 20, 100), layer(114, 9999, 0.34f, modernNeedle),
          layer(113, 9997, 0.34f), text("36", 0.85f, 0.8115f, 2.6f),
          text("~o~KMH", 0.85f, 0.808f, 0.6f, 250, 20, 100)}},
        {"Custom, files loaded: the Vantor layout without the boxes",
         4,
         1.0f,
         {text("~r~3", 0.8493f, 0.781f, 0.5f), layer(201, 9996, 0.17f), layer(202, 9997, 0.17f),
          layer(208, 9999, 0.17f, vantorNeedle), layer(207, 9998, 0.17f),
          text("36", 0.8489f, 0.82f, 0.85f), text("km/h", 0.848f, 0.88f, 0.4f)}},
        {"Custom at scale 2",
         4,
         2.0f,
         {text("~r~3", 0.8493f, 0.711f, 1.0f), layer(201, 9996, 0.34f), layer(202, 9997, 0.34f),
          layer(208, 9999, 0.34f, vantorNeedle), layer(207, 9998, 0.34f),
          text("36", 0.8489f, 0.79f, 1.7f), text("km/h", 0.848f, 0.91f, 0.8f)}},
    };
    for (const auto& c : cases) {
        // The previous case's frame has moved the needle. Without this reset the second case would
        // start at 9.32 and reach about 16.85, and its expected rotation would no longer match.
        needleValue = 0.0f;
        Settings.load_skin_id = c.skin;
        Settings.scale = c.scale;
        expectDraws(pass(), c.want, c.what);
    }
}

// Full opacity gives 230 for rectangles and 255 for texts, and lower values are cut, not rounded:
// 0.5 x 255 is 127.5 and becomes 127.
TEST_F(GaugeDrawTest, AlphaFollowsTheOpacity) {
    const struct {
        float opacity;
        int rect, text;
    } cases[] = {{1.0f, 230, 255}, {0.5f, 115, 127}, {target, 183, 203}, {0.0f, 0, 0}};
    for (const auto& c : cases) {
        Settings.transparency_percent = c.opacity; // held there by the fade
        // Setting the fade target alone would leave the opacity on its way there; with both equal,
        // the pass draws at exactly this value.
        hudOpacity = c.opacity;
        pass();
        for (const Draw& d : frame().draws) {
            int want = d.kind == DrawKind::Rect ? c.rect : c.text;
            if (d.kind == DrawKind::Texture)
                EXPECT_EQ(d.texture.a, c.opacity);
            else
                EXPECT_EQ(d.kind == DrawKind::Rect ? d.rect.a : d.text.a, want) << c.opacity;
        }
    }
}

// Either kind of light is enough for the night picture, but with the setting at 0 neither one
// brings it up.
TEST_F(GaugeDrawTest, NightBackgroundNeedsLightsAndTheSetting) {
    const struct {
        bool lights, highBeams;
        int setting;
        int vantor, custom; // background drawn
    } cases[] = {{false, false, 1, 101, 201},
                 {true, false, 1, 109, 209},
                 {false, true, 1, 109, 209},
                 {true, true, 0, 101, 201},
                 {true, false, 0, 101, 201}};
    for (const auto& c : cases) {
        simWorld().lights = c.lights;
        simWorld().highBeams = c.highBeams;
        Settings.enable_night_light = c.setting;
        // These two skins draw a background layer on level 9996; the lists of Mirel and Modern
        // have none.
        for (int skin : {1, 4}) {
            Settings.load_skin_id = skin;
            pass();
            ASSERT_FALSE(textures().empty());
            EXPECT_EQ(textures()[0].texture.id, skin == 1 ? c.vantor : c.custom)
                << "skin " << skin << " lights " << c.lights << " high " << c.highBeams
                << " setting " << c.setting;
            // The night picture takes the day picture's level, so it stays beneath the other
            // layers.
            EXPECT_EQ(textures()[0].texture.level, 9996);
        }
    }
}

// Unit 5 stands for a setting outside the known ones: the label disappears, while the speed digits
// and all layers are still drawn. Mirel has no label text and shows the unit by its dial, 110 for
// mph and 112 for the rest.
TEST_F(GaugeDrawTest, UnitLabelsAndDialsByUnit) {
    const struct {
        int units;
        const char* vantor; // nullptr: no label
        const char* modern;
        int mirelDial;
    } cases[] = {{0, "mph", "~o~MPH", 110},
                 {1, "km/h", "~o~KMH", 112},
                 {2, "m/s", "~o~m/s", 112},
                 {5, nullptr, nullptr, 112}};
    for (const auto& c : cases) {
        Settings.speed_units = c.units;
        for (int skin : {1, 3, 4}) {
            Settings.load_skin_id = skin;
            pass();
            std::vector<std::string> t = texts();
            ASSERT_FALSE(t.empty());
            const char* label = skin == 3 ? c.modern : c.vantor;
            // The label is last; without one the speed digits end the list.
            if (label)
                EXPECT_EQ(t.back(), label) << "skin " << skin << " units " << c.units;
            else
                EXPECT_EQ(t.back(), HudState.speedText) << "skin " << skin << " units " << c.units;
            EXPECT_EQ(textures().size(), skin == 3 ? 2u : 4u) << "every layer still drawn";
        }
        Settings.load_skin_id = 2;
        pass();
        // Mirel draws its needle first and its dial after it, so the dial is the last texture.
        EXPECT_EQ(textures().back().texture.id, c.mirelDial) << "units " << c.units;
    }
}

// The routine holds no skin of its own: a layout in an order no skin has, with a hook for a
// layer, draws just what it says, in its order, on its levels and in its colours.
static Layer faceUnlessMph() {
    // The answer depends on the unit setting at draw time, so one layout yields the needle
    // picture, 108, at unit 0 and the scale face, 102, at unit 1.
    return Settings.speed_units == SpeedUnitMph ? Layer::Needle : Layer::Skeleton;
}

TEST_F(GaugeDrawTest, AnyLayoutDrawsInItsOwnOrder) {
    Settings.load_skin_id = 1;
    pass(); // the pass's gear and speed texts
    // The functions named here, such as vantorNeedle, come from the gauge headers; the float of
    // that name in the first test is local to it. The hook replaces the Background entry's picture
    // but not its level, so both pictures land on 9998. There is no speed step, so the speed
    // digits are not drawn although the pass prepared them.
    const GaugeLayout reordered{
        .needle = vantorNeedle,
        .gearPrefix = "~b~",
        .gear = {vantorGear, 1, 2, 3},
        .unit = {vantorUnit},
        .unitLabels = {"M", "K", "S"},
        .speedBox = {true, vantorSpeedBox},
        .layers = {{Layer::Background, levelHealth, LayerPick::Hook, faceUnlessMph}},
        .steps = {LayoutStep::Unit, LayoutStep::Layer, LayoutStep::SpeedBox, LayoutStep::Gear},
    };
    for (int units : {1, 0}) {
        Settings.speed_units = units;
        // Begins a frame with an empty draw list, so the comparison sees drawLayout's four draws
        // and none from the earlier pass.
        simBeginFrame(1);
        drawLayout(reordered, texturesOf(*skinForId(1)));
        // Read after the drawing, so the expected rotation is the one in force for this frame.
        // Here the order and the picture are under test, not the needle's arithmetic.
        const float rotation = needleRotation;
        expectDraws(frame().draws,
                    {text(units ? "K" : "M", 0.848f, 0.88f, 0.4f),
                     units ? layer(102, 9998, 0.17f) : layer(108, 9998, 0.17f, rotation),
                     rect(0.85f, 0.85f, 0.065f, 0.059f),
                     text("~b~3", 0.8493f, 0.781f, 0.5f, 1, 2, 3)},
                    "units " + std::to_string(units));
    }
}

// A layer whose file did not load is left out: id 0 may be the first texture the host ever
// made, another skin's. The hint shows while none of background, scale face and needle
// loaded, whatever their ids; a missing night background leaves the day one up.
TEST_F(GaugeDrawTest, CustomSkinDrawsOnlyTheLayersThatLoaded) {
    // One bit per group of files, so a case names what loaded as a sum. The five health pictures
    // share a bit and load or fail together.
    enum : unsigned { Bg = 1, Night = 2, Face = 4, Needle = 8, Health = 16 };
    const struct {
        const char* what;
        unsigned loaded;
        bool lights;
        float scale;
        bool hint;
        float y;
        // Background and needle both have id 0 here, so {0, 202, 0} means background, scale face,
        // needle. A test for a non-zero id would wrongly drop the outer two.
        std::vector<int> layers; // ids drawn, in order
    } cases[] = {
        {"no user files", 0, false, 1.0f, true, 0.66f, {}},
        {"no user files, scale 2", 0, true, 2.0f, true, 0.47f, {}},
        {"only the needle", Needle, false, 1.0f, false, 0, {0}},
        {"only the night background, by day", Night, false, 1.0f, true, 0.66f, {}},
        {"only the night background, lights on", Night, true, 1.0f, true, 0.66f, {1042}},
        {"the night background missing, lights on",
         Bg | Face | Needle,
         true,
         1.0f,
         false,
         0,
         {0, 202, 0}},
        {"both backgrounds, lights on", Bg | Night, true, 1.0f, false, 0, {1042}},
        {"both backgrounds, by day", Bg | Night, false, 1.0f, false, 0, {0}},
        {"the health bars alone", Health, false, 1.0f, true, 0.66f, {207}},
    };
    Settings.load_skin_id = 4;
    for (const auto& c : cases) {
        // Ids as a host hands them out, the first one 0.
        GaugeTextures& skin = texturesNamed("custom");
        const struct {
            Layer layer;
            int texture;
            unsigned loaded;
        } layers[] = {{Layer::Background, 0, Bg},    {Layer::BackgroundNight, 1042, Night},
                      {Layer::Skeleton, 202, Face},  {Layer::Needle, 0, Needle},
                      {healthLayer(0), 203, Health}, {healthLayer(1), 204, Health},
                      {healthLayer(2), 205, Health}, {healthLayer(3), 206, Health},
                      {healthLayer(4), 207, Health}};
        // Every layer is set again for each case, so nothing stays loaded from the one before. The
        // id is written even for a layer that did not load, which shows that the flag decides and
        // not the id.
        for (const auto& l : layers) {
            skin[l.layer].texture = l.texture;
            skin[l.layer].loaded = (c.loaded & l.loaded) != 0;
        }
        simWorld().lights = c.lights;
        Settings.scale = c.scale;
        pass();
        const std::vector<Draw>& d = frame().draws;
        ASSERT_FALSE(d.empty()) << c.what;
        // The hint, when shown, comes before everything else. Comparing the whole condition with
        // c.hint also catches a hint that appears where none is due.
        EXPECT_EQ(d[0].kind == DrawKind::Text &&
                      d[0].text.text == "~g~Custom skin can be found in 'custom_ZVKgauge' folder",
                  c.hint)
            << c.what;
        if (c.hint) {
            EXPECT_NEAR(d[0].text.x, 0.85f, tolerance);
            EXPECT_NEAR(d[0].text.y, c.y, tolerance) << c.what;
            EXPECT_EQ(d[0].text.scaleX, 0.4f) << "the hint does not scale";
        }
        std::vector<int> drawn;
        for (const Draw& t : textures()) drawn.push_back(t.texture.id);
        EXPECT_EQ(drawn, c.layers) << c.what;
        // The hint adds a text and replaces none: gear, speed and unit stay even when no layer
        // could be drawn.
        EXPECT_EQ(frameTexts().size(), (c.hint ? 4u : 3u)) << c.what << ": gear, speed, unit";
    }
}

// The rotation is the speed divided by 110, with no stop at 1: 55 gives 0.5 and 220 gives 2.0. The
// chosen skin, even 0, makes no difference, and the two layers are the whole list, without gear,
// speed text or health bar.
TEST_F(GaugeDrawTest, AircraftGetTheAirspeedDial) {
    const struct {
        unsigned kinds;
        int skin;
        float speed, rotation;
    } cases[] = {{KindPlane, 1, 0.0f, 0.0f},
                 {KindPlane, 1, 55.0f, 0.5f},
                 {KindHelicopter, 3, 55.0f, 0.5f},
                 {KindHelicopter, 0, 110.0f, 1.0f},
                 {KindPlane, 2, 220.0f, 2.0f}};
    for (const auto& c : cases) {
        simWorld().kinds = c.kinds;
        simWorld().speed = c.speed;
        Settings.load_skin_id = c.skin;
        // A value the skins' needle would not reach by itself here, so any write to it during an
        // aircraft frame shows.
        needleValue = 42.0f;
        expectDraws(pass(), {layer(115, 9997, 0.17f), layer(116, 9999, 0.17f, c.rotation)},
                    "speed " + std::to_string(c.speed) + ", skin " + std::to_string(c.skin));
        EXPECT_EQ(needleValue, 42.0f) << "the skins' needle is left where it was";
    }
}

// ---- Readouts ----------------------------------------------------------------------------

TEST_F(GaugeDrawTest, GearText) {
    // The cases fix the order of the tests. Engine off wins over everything, then a control of 200
    // or more gives N. Only the low 16 bits of the gear count: 0x10003 reads as 3 and 0x10000 as
    // 0. Gear 0 is "1" when stopped and "R" when moving, and 16 or -1 give an empty text.
    const struct {
        bool engine;
        int control, gear;
        bool stopped;
        const char* text;
    } cases[] = {
        {false, 0, 3, false, "P"},      {false, 255, 0, true, "P"},    {true, 200, 3, false, "N"},
        {true, 199, 3, false, "3"},     {true, 0, 1, false, "1"},      {true, 0, 15, false, "15"},
        {true, 0, 16, false, ""},       {true, 0, 0, true, "1"},       {true, 0, 0, false, "R"},
        {true, 0, 0x10000, false, "R"}, {true, 0, 0x10003, true, "3"}, {true, 0, -1, true, ""},
        {true, -5, 2, false, "2"},
    };
    for (const auto& c : cases) {
        simWorld().engineRunning = c.engine;
        simWorld().control76 = c.control;
        simWorld().stopped = c.stopped;
        setEngine(0.5f, c.gear);
        // gearText() is called directly, without the frame update, so the test names the vehicle
        // itself.
        HudState.vehicle = 0x0203;
        simBeginFrame(0);
        startFrameReads(); // a frame of its own: the gear is read afresh
        forgetPassAnswers();
        EXPECT_EQ(gearText(), c.text) << "engine " << c.engine << " control " << c.control
                                      << " gear " << c.gear << " stopped " << c.stopped;
        EXPECT_EQ(frame().gameVersionCalls, 1) << "the gear is read before any test";
    }
}

TEST_F(GaugeDrawTest, HealthLevel) {
    // The edges differ between the two values: an engine at 850 is already level 3, while a body
    // at 850 still allows 4. A body below 150 lowers the level to 2, and from an engine value of
    // 550 down the body no longer counts. NAN ends at 0, like an engine at or below zero.
    const struct {
        float engine, body;
        int level;
    } cases[] = {
        {1000, 1000, 4}, {850, 1000, 3}, {1000, 849, 3}, {1000, 850, 4}, {1000, 149, 2},
        {1000, 150, 3},  {600, 100, 2},  {600, 1000, 3}, {551, 149, 2},  {550, 1000, 2},
        {400, 0, 2},     {101, 0, 2},    {100, 0, 1},    {0.5f, 0, 1},   {0, 1000, 0},
        {-50, 1000, 0},  {NAN, 1000, 0},
    };
    for (const auto& c : cases) {
        simWorld().health = c.engine;
        simWorld().healthSecond = c.body;
        simBeginFrame(0);
        updateHealthLevel();
        EXPECT_EQ(healthLevel, c.level) << c.engine << " / " << c.body;
        int asked = 0;
        // Each match adds 1, so a second query in the same frame would fail the check as well as a
        // missing one.
        for (uint64_t h : nativeHashes()) asked += h == Native::vehicleHealthSecond;
        EXPECT_EQ(asked, c.engine > 550.0f ? 1 : 0) << "the second value, once, where it counts";
    }
    // The health bar's picture follows the level.
    simWorld().health = 400;
    pass();
    // Relies on Vantor being the skin in use by default, and on its health bar being the last
    // layer it draws.
    EXPECT_EQ(textures().back().texture.id, texturesNamed("vantor")[healthLayer(2)].texture);
}

TEST_F(GaugeDrawTest, NeedleFollowsTheRevolutions) {
    // One frame from 0 at 0.5.
    pass();
    EXPECT_FLOAT_EQ(needleValue, firstStep);
    // Rest while the engine is off or the reading is not plausible, whatever came before.
    for (auto [engine, rpm] : {std::pair{false, 0.5f}, {true, 0.0f}, {true, 0.1f}, {true, 1.2f}}) {
        // Far from the rest value, to show that the needle jumps there in one frame. Smoothing
        // from 60 towards 0 would give about 48.16, not 10.8.
        needleValue = 60.0f;
        simWorld().engineRunning = engine;
        setEngine(rpm, 3);
        pass();
        EXPECT_FLOAT_EQ(needleValue, 10.8f) << engine << " " << rpm;
        EXPECT_NEAR(needleRotation, 0.6935f, 1e-4f);
    }
    // A steady reading settles 0.3 / 0.1924 short of it, on each skin's scale.
    simWorld().engineRunning = true;
    // The needle stands still when 0.1924 of the gap equals the 0.3 taken off, a gap of about
    // 1.56. At 0.2 the aim is 20, so it settles near 18.44, and Vantor shows 18.44 x 0.006993007 +
    // 0.618, about 0.7470.
    const struct {
        int skin;
        float rpm, rotation;
    } settled[] = {{1, 0.2f, 0.7470f}, {1, 1.0f, 1.3064f}, {2, 0.2f, 0.7209f}, {2, 1.0f, 1.3362f},
                   {3, 0.2f, 0.5700f}, {3, 1.0f, 1.3073f}, {4, 1.0f, 1.3064f}};
    for (const auto& c : settled) {
        Settings.load_skin_id = c.skin;
        setEngine(c.rpm, 3);
        // Each frame leaves 0.8076 of the distance to the settled value, so after 200 frames
        // nothing measurable is left of the needle's position from the previous case.
        for (int i = 0; i < 200; ++i) pass();
        EXPECT_NEAR(needleRotation, c.rotation, 1e-4f) << "skin " << c.skin << " rpm " << c.rpm;
    }
    // Rest values of the other skins.
    simWorld().engineRunning = false;
    // The rest value belongs to the skin: these rotations work back to about 11.2 for Mirel and
    // 10.5 for Modern, against Vantor's 10.8. One pass is enough because rest is not smoothed.
    for (auto [skin, rest] : {std::pair{2, 0.6652f}, {3, 0.4968f}}) {
        Settings.load_skin_id = skin;
        pass();
        EXPECT_NEAR(needleRotation, rest, 1e-4f) << "skin " << skin;
    }
}

TEST_F(GaugeDrawTest, ASkinChangeSmoothsOnFromTheLastNeedle) {
    setEngine(1.0f, 3);
    // Three frames at 1.0 take the needle to about 18.94, 34.24 and 46.59, still well short of
    // 100, so a restart or a jump at the skin change would be visible.
    for (int i = 0; i < 3; ++i) pass();
    const float before = needleValue;
    Settings.load_skin_id = 2;
    pass();
    // From about 46.59 the next step reaches about 56.57. The value carries over unchanged between
    // skins, and only its conversion to a rotation takes Mirel's factor and offset.
    EXPECT_FLOAT_EQ(needleValue, before + (100.0f - before) * 0.1924f - 0.3f);
    EXPECT_NEAR(needleRotation, needleValue * 0.0076923077f + 0.579f, tolerance);
}
