// A Custom skin's layout from its skin.ini: every key missing is the Custom layout of old, the
// needle's angles become its turn, and a skin.ini that moves every text and box moves the
// draws of the plugin's own pass.
#include "gauge/custom_layout.h"
#include "gauge/readouts.h"
#include "test_support.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
bool sameSpot(const TextSpot& a, const TextSpot& b) {
    return a.dx == b.dx && a.top == b.top && a.at == b.at && a.by == b.by && a.size == b.size &&
           a.sizeFixed == b.sizeFixed;
}

TEST(CustomLayout, WithoutKeysItIsTheCustomLayoutOfOld) {
    SkinIni ini = parseSkinIni("[skin]\n; nothing yet\n");
    const GaugeLayout l = customLayoutFrom(ini);
    EXPECT_TRUE(sameSpot(l.gear.spot, vantorGear));
    EXPECT_TRUE(sameSpot(l.speed.spot, vantorSpeed));
    EXPECT_TRUE(sameSpot(l.unit.spot, vantorUnit));
    EXPECT_TRUE(sameSpot(l.mileage.spot, vantorMileage));
    for (const LayoutText* t : {&l.gear, &l.speed, &l.unit, &l.mileage}) {
        EXPECT_FALSE(t->xGrows);
        EXPECT_EQ(t->r + t->g + t->b, 3 * 255);
    }
    EXPECT_FALSE(l.gearBox.shown);
    EXPECT_FALSE(l.speedBox.shown);
    EXPECT_EQ(std::memcmp(&l.needle, &vantorNeedle, sizeof l.needle), 0);
}

// The game draws a coded text in its code's colour: the red code goes once the author gives
// the gear a colour of his own, any of its three parts.
TEST(CustomLayout, AGearColourDropsTheRedCode) {
    const struct {
        const char* file;
        const char* prefix;
    } cases[] = {
        {"gear_x=0.01", "~r~"}, {"speed_red=10", "~r~"}, {"gear_red=10", ""},
        {"gear_green=0", ""},   {"gear_blue=255", ""},   {"gear_red=-1", "~r~"}, // refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SkinIni ini = parseSkinIni(std::string("[skin]\n") + c.file);
        EXPECT_STREQ(customLayoutFrom(ini).gearPrefix, c.prefix);
    }
}

// The angles an author reads off his art, and where the needle then points at rest and at
// needle value 100; -1 where the key is left out (the old needle's angle holds).
struct NeedleCase {
    const char* file;
    float rest, full; // expected, in degrees clockwise from straight up
    size_t problems;
};

TEST(CustomLayout, TheNeedlesAnglesGiveItsTurn) {
    const float oldRest = needleAngleAt(vantorNeedle, vantorNeedle.rest);
    const float oldFull = needleAngleAt(vantorNeedle, 100.0f);
    const NeedleCase cases[] = {
        {"rest_angle=-135\nfull_angle=135", -135.0f, 135.0f, 0}, // 270 degrees from the bottom
        {"rest_angle=-90\nfull_angle=90", -90.0f, 90.0f, 0},
        {"rest_angle=90\nfull_angle=-90", 90.0f, -90.0f, 0}, // anticlockwise
        {"rest_angle=-120", -120.0f, oldFull, 0},
        {"full_angle=150", oldRest, 150.0f, 0},
        {"rest_angle=-135\nfull_angle=-135", -135.0f, oldFull, 1},
        {"full_angle=NaN", oldRest, oldFull, 1},
    };
    for (const NeedleCase& c : cases) {
        SCOPED_TRACE(c.file);
        SkinIni ini = parseSkinIni(std::string("[skin]\n") + c.file);
        const GaugeLayout l = customLayoutFrom(ini);
        EXPECT_EQ(l.needle.rest, vantorNeedle.rest) << "the rest value stays the layout's";
        EXPECT_NEAR(needleAngleAt(l.needle, l.needle.rest), c.rest, 0.01f);
        EXPECT_NEAR(needleAngleAt(l.needle, 100.0f), c.full, 0.01f);
        EXPECT_EQ(ini.problemCount, c.problems);
    }
    // One angle given equal to the other's old one would leave no sweep: refused and named.
    char file[64];
    std::snprintf(file, sizeof file, "[skin]\nrest_angle=%.9g\n", static_cast<double>(oldFull));
    SkinIni ini = parseSkinIni(file);
    ASSERT_TRUE(ini.given(SkinKey::rest_angle));
    const GaugeLayout l = customLayoutFrom(ini);
    EXPECT_EQ(std::memcmp(&l.needle, &vantorNeedle, sizeof l.needle), 0);
    ASSERT_EQ(ini.problemCount, 1u);
    char text[200];
    EXPECT_NE(std::string(skinIniProblemText(ini.problems[0], text, sizeof text))
                  .find("equals full_angle: the needle would not move"),
              std::string::npos)
        << text;
}

// The plugin's own pass on a folder skin whose skin.ini moves every text and both boxes, at
// scale 1.5 on 16:9: each place is the gauge's place plus the author's offset times the
// scale, each size the author's times the scale, in the author's colours.
class CustomLayoutDrawTest : public WorldTest {};

TEST_F(CustomLayoutDrawTest, SkinIniMovesEveryTextAndBox) {
    fs::create_directories("custom_ZVKgauge/Moved");
    fs::copy_file(fs::path(ZVK_SOURCE_DIR) / "docs/custom-skin/custom_background.png",
                  "custom_ZVKgauge/Moved/custom_background.png");
    writeFile("custom_ZVKgauge/Moved/skin.ini",
              "[skin]\r\n"
              "gear_x=0.04\r\ngear_y=0.01\r\ngear_size=0.4\r\ngear_red=10\r\ngear_green=20\r\n"
              "gear_blue=30\r\n"
              "speed_x=-0.02\r\nspeed_y=-0.03\r\nspeed_size=0.7\r\nspeed_red=200\r\n"
              "unit_x=-0.02\r\nunit_y=0.02\r\nunit_size=0.3\r\nunit_blue=0\r\n"
              "mileage_x=0.01\r\nmileage_y=0.1\r\nmileage_size=0.35\r\n"
              "gear_box_x=0.04\r\ngear_box_y=0.025\r\ngear_box_width=0.03\r\n"
              "gear_box_height=0.04\r\n"
              "speed_box_x=-0.02\r\nspeed_box_y=-0.015\r\nspeed_box_width=0.06\r\n"
              "speed_box_height=0.05\r\n");
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nload_skin_id=4\r\ncustom_skin=Moved\r\n"
                              "scale=1500\r\ncounter_mileage=1\r\nspeed_units=1\r\n");
    simWorld().speed = 20.0f;
    std::vector<Draw> draws;
    runScriptFrames(3, [&] {
        draws = simFrame().draws;
        simBeginFrame(simFrame().frame + 1);
    });
    const float s = 1.5f, x = 0.85f, y = 0.85f;
    const struct {
        const char* text;
        float x, y, size;
        int r, g, b;
    } texts[] = {
        {gearText().c_str(), x + 0.04f * s, s * 0.01f + y, s * 0.4f, 10, 20, 30},
        {"72", x + -0.02f * s, s * -0.03f + y, s * 0.7f, 200, 255, 255},
        {"km/h", x + -0.02f * s, s * 0.02f + y, s * 0.3f, 255, 255, 0},
    };
    for (const auto& want : texts) {
        SCOPED_TRACE(want.text);
        const Draw* found = nullptr;
        for (const Draw& d : draws)
            if (d.kind == DrawKind::Text && d.text.text == want.text)
                found = &d; // the gear's text without the red code, in the author's colour
        ASSERT_NE(found, nullptr);
        EXPECT_FLOAT_EQ(found->text.x, want.x);
        EXPECT_FLOAT_EQ(found->text.y, want.y);
        EXPECT_FLOAT_EQ(found->text.scaleY, want.size);
        EXPECT_EQ(found->text.r, want.r);
        EXPECT_EQ(found->text.g, want.g);
        EXPECT_EQ(found->text.b, want.b);
    }
    const Draw* mileage = nullptr;
    std::vector<const Draw*> rects;
    for (const Draw& d : draws) {
        if (d.kind == DrawKind::Text && d.text.text.find("km") != std::string::npos &&
            d.text.text != "km/h")
            mileage = &d;
        if (d.kind == DrawKind::Rect) rects.push_back(&d);
    }
    ASSERT_NE(mileage, nullptr);
    EXPECT_FLOAT_EQ(mileage->text.x, x + 0.01f * s);
    EXPECT_FLOAT_EQ(mileage->text.y, s * 0.1f + y);
    EXPECT_FLOAT_EQ(mileage->text.scaleY, s * 0.35f);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0]->rect.x, x + 0.04f * s);
    EXPECT_FLOAT_EQ(rects[0]->rect.y, s * 0.025f + y);
    EXPECT_FLOAT_EQ(rects[0]->rect.width, s * 0.03f);
    EXPECT_FLOAT_EQ(rects[0]->rect.height, s * 0.04f);
    EXPECT_FLOAT_EQ(rects[1]->rect.x, x + -0.02f * s);
    EXPECT_FLOAT_EQ(rects[1]->rect.y, s * -0.015f + y);
    EXPECT_FLOAT_EQ(rects[1]->rect.width, s * 0.06f);
    EXPECT_FLOAT_EQ(rects[1]->rect.height, s * 0.05f);
}
} // namespace
