// skin.ini's reader: what each line of [skin] becomes, as a table of cases.
#include "gauge/skin_ini.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct LineCase {
    const char* text; // the file
    SkinKey key;      // the key the case is about
    bool taken;       // its value holds
    float value;      // what it reads as, when taken
    const char* said; // the problem's text, when the case has one; "" for none
};

const LineCase lineCases[] = {
    {"[skin]\nspeed_y=-0.02", SkinKey::speed_y, true, -0.02f, ""},
    {"[skin]\nspeed_y = 0.5 ; a comment", SkinKey::speed_y, true, 0.5f, ""},
    {"[skin]\nspeed_y=0.5# another", SkinKey::speed_y, true, 0.5f, ""},
    {"[SKIN]\r\nSPEED_Y=\t.25\r\n", SkinKey::speed_y, true, 0.25f, ""},
    {"\xEF\xBB\xBF[skin]\nspeed_y=+0.1", SkinKey::speed_y, true, 0.1f, ""},
    {"[skin]\nspeed_y=1e-1", SkinKey::speed_y, true, 0.1f, ""},
    {"[skin]\nspeed_y=0,5", SkinKey::speed_y, false, 0,
     "speed_y=\"0,5\" has a comma: write the decimal point as a point (0.5, not 0,5); its "
     "default is kept"},
    {"[skin]\nspeed_y=0,5,1", SkinKey::speed_y, false, 0,
     "speed_y=\"0,5,1\" is not a number: its default is kept"},
    {"[skin]\nspeed_y=", SkinKey::speed_y, false, 0,
     "speed_y=\"\" is not a number: its default is kept"},
    // The value as the line wrote it, its comment too: '#' starts one, so "#ff0000" is empty.
    {"[skin]\ngear_red=#ff0000", SkinKey::gear_red, false, 0,
     "gear_red=\"#ff0000\" is not a number: its default is kept"},
    {"[skin]\ngear_size = 9 ; big", SkinKey::gear_size, false, 0,
     "gear_size=9 ; big lies outside 0.1 to 3: its default is kept"},
    {"[skin]\nspeed_y=half", SkinKey::speed_y, false, 0,
     "speed_y=\"half\" is not a number: its default is kept"},
    {"[skin]\nspeed_y=+-1", SkinKey::speed_y, false, 0,
     "speed_y=\"+-1\" is not a number: its default is kept"},
    {"[skin]\nspeed_y=0.5x", SkinKey::speed_y, false, 0,
     "speed_y=\"0.5x\" is not a number: its default is kept"},
    {"[skin]\nspeed_y=0.51", SkinKey::speed_y, false, 0,
     "speed_y=0.51 lies outside -0.5 to 0.5 (of the screen, from the gauge's place): its default "
     "is kept"},
    {"[skin]\nspeed_y=nan", SkinKey::speed_y, false, 0,
     "speed_y=nan lies outside -0.5 to 0.5 (of the screen, from the gauge's place): its default "
     "is kept"},
    {"[skin]\ngear_size=0.1", SkinKey::gear_size, true, 0.1f, ""},
    {"[skin]\ngear_size=3.5", SkinKey::gear_size, false, 0,
     "gear_size=3.5 lies outside 0.1 to 3: its default is kept"},
    {"[skin]\ngear_size=0.05", SkinKey::gear_size, false, 0,
     "gear_size=0.05 lies outside 0.1 to 3: its default is kept"},
    {"[skin]\nspeed_box_width=0", SkinKey::speed_box_width, true, 0.0f, ""},
    {"[skin]\nspeed_box_width=-0.1", SkinKey::speed_box_width, false, 0,
     "speed_box_width=-0.1 lies outside 0 to 0.5: its default is kept"},
    {"[skin]\nunit_red=255", SkinKey::unit_red, true, 255.0f, ""},
    {"[skin]\nunit_red=256", SkinKey::unit_red, false, 0,
     "unit_red=256 lies outside 0 to 255: its default is kept"},
    {"[skin]\nunit_red=12.5", SkinKey::unit_red, false, 0,
     "unit_red=12.5 is not a whole number (0 to 255): its default is kept"},
    {"[skin]\nrest_angle=-720", SkinKey::rest_angle, true, -720.0f, ""},
    {"[skin]\nrest_angle=721", SkinKey::rest_angle, false, 0,
     "rest_angle=721 lies outside -720 to 720 (degrees): its default is kept"},
    {"[skin]\nrest_angle=90\nfull_angle=90", SkinKey::full_angle, false, 0,
     "full_angle=90 equals rest_angle: the needle would not move; its default is kept"},
    {"[skin]\nrest_angle=90\nfull_angle=90", SkinKey::rest_angle, true, 90.0f,
     "full_angle=90 equals rest_angle: the needle would not move; its default is kept"},
    {"[skin]\ngear_x=0.1\ngear_x=0.2", SkinKey::gear_x, true, 0.1f,
     "gear_x=0.2 given again: the first one holds"},
    {"[skin]\ngear_colour=1", SkinKey::gear_x, false, 0, "gear_colour=1: no such key, ignored"},
    {"[skin]\nspeed y", SkinKey::gear_x, false, 0, "\"speed y\" is no key=value line, ignored"},
    {"[skin]\ngear_x\x01=1", SkinKey::gear_x, false, 0, "gear_x?=1: no such key, ignored"},
    // Only [skin] is read: another section's keys, and those before any, are not this file's.
    {"speed_y=0.1\n[layout]\nspeed_y=0.2\nnonsense", SkinKey::speed_y, false, 0, ""},
    {"[skin]\n; speed_y=0.1\n# speed_y=0.2\n\n", SkinKey::speed_y, false, 0, ""},
    // A path is no number: nothing in the file can name a file.
    {"[skin]\nspeed_y=..\\..\\x.png", SkinKey::speed_y, false, 0,
     "speed_y=\"..\\..\\x.png\" is not a number: its default is kept"},
};

TEST(SkinIni, EachLineAsItsKeyTakesIt) {
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(c.text);
        const SkinIni ini = parseSkinIni(c.text);
        EXPECT_EQ(ini.given(c.key), c.taken);
        if (c.taken) {
            EXPECT_EQ(ini.value(c.key), c.value);
        }
        const std::string said = c.said;
        char text[200];
        if (said.empty()) {
            EXPECT_EQ(ini.problemCount, 0u);
        } else {
            ASSERT_EQ(ini.problemCount, 1u);
            EXPECT_EQ(skinIniProblemText(ini.problems[0], text, sizeof text), said);
        }
    }
}

// Every key of the table reads in its range: its name as the table has it.
TEST(SkinIni, EveryKeyIsRead) {
    for (size_t i = 0; i < skinKeyCount; ++i) {
        const SkinValueRange range = skinValueRange(skinKeys[i].kind);
        const std::string file = std::string("[skin]\n") + skinKeys[i].name + "=" +
                                 std::to_string(static_cast<int>(range.high));
        const SkinIni ini = parseSkinIni(file);
        EXPECT_TRUE(ini.present[i]) << file;
        EXPECT_EQ(ini.problemCount, 0u) << file;
    }
}

// A file with more mistakes than the log keeps room for names the first ones and counts the
// rest, and takes what is good among them.
TEST(SkinIni, ManyProblemsAreCounted) {
    std::string file = "[skin]\n";
    for (int i = 0; i < 12; ++i) file += "bad_" + std::to_string(i) + "=1\n";
    file += "speed_x=0.1\n";
    const SkinIni ini = parseSkinIni(file);
    EXPECT_EQ(ini.problemCount, SkinIni::maxProblems);
    EXPECT_EQ(ini.problemsDropped, 12 - SkinIni::maxProblems);
    EXPECT_STREQ(ini.problems[0].key, "bad_0");
    EXPECT_TRUE(ini.given(SkinKey::speed_x));
}

// The needle's check against the layout's own angle refuses the one given, naming it.
TEST(SkinIni, RefusedKeyIsNamedWithItsValue) {
    SkinIni ini = parseSkinIni("[skin]\nfull_angle=-110.5");
    refuseSkinKey(ini, SkinKey::full_angle, SkinIniFault::SameAngles);
    EXPECT_FALSE(ini.given(SkinKey::full_angle));
    char text[200];
    ASSERT_EQ(ini.problemCount, 1u);
    EXPECT_STREQ(skinIniProblemText(ini.problems[0], text, sizeof text),
                 "full_angle=-110.5 equals rest_angle: the needle would not move; its default is "
                 "kept");
}
} // namespace
