// The history file's lines: what parses as a run, and what a run's line looks like.
#include "timing/times_csv.h"

#include <gtest/gtest.h>

#include <string>

TEST(TimesCsv, ParsesRunsAndRefusesTheRest) {
    const struct {
        const char* line;
        bool run;
        const char* vehicle;
        const char* model;
        const char* what;
        double seconds;
        const char* trap;
    } cases[] = {
        {"2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.065,", true, "Test Car", "TESTCAR",
         "0-100 kmph", 5.065, ""},
        {"2026-12-28T14:07:41,\"Pegase \"\"GT\"\", coupe\",PEGASE,1/4 mile,11.482,187 kmph", true,
         "Pegase \"GT\", coupe", "PEGASE", "1/4 mile", 11.482, "187 kmph"},
        {"2026-12-28T14:07:41,\"\",,\"1/8 mile\",7.5,\"90 mph\"", true, "", "", "1/8 mile", 7.5,
         "90 mph"},
        {"time,vehicle,model,run,seconds,trap speed", false, "", "", "", 0.0, ""},
        {"2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.065", false, "", "", "", 0.0,
         ""}, // five fields
        {"2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.065,,", false, "", "", "", 0.0,
         ""}, // seven
        {"2026-12-28 14:05:09,Test Car,TESTCAR,0-100 kmph,5.065,", false, "", "", "", 0.0,
         ""}, // no T
        {"2026-12-28T14:05,Test Car,TESTCAR,0-100 kmph,5.065,", false, "", "", "", 0.0,
         ""},                                                                         // no seconds
        {"2026-12-28T14:05:09,Test Car,TESTCAR,,5.065,", false, "", "", "", 0.0, ""}, // no run
        {"2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.06x,", false, "", "", "", 0.0,
         ""}, // not a number
        {"2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,-1,", false, "", "", "", 0.0,
         ""}, // not positive
        {"2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,nan,", false, "", "", "", 0.0, ""},
        {"2026-12-28T14:05:09,Te\"st,TESTCAR,0-100 kmph,5.065,", false, "", "", "", 0.0,
         ""}, // stray quote
        {"2026-12-28T14:05:09,\"Test\" Car,TESTCAR,0-100 kmph,5.065,", false, "", "", "", 0.0,
         ""}, // after closing
        {"2026-12-28T14:05:09,\"Test Car,TESTCAR,0-100 kmph,5.065,", false, "", "", "", 0.0,
         ""}, // never closed
        {"", false, "", "", "", 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TimesLine out;
        std::string unquoted;
        ASSERT_EQ(parseTimesLine(c.line, out, unquoted), c.run);
        if (!c.run) continue;
        EXPECT_EQ(out.time, std::string(c.line).substr(0, 19));
        EXPECT_EQ(out.vehicle, c.vehicle);
        EXPECT_EQ(out.model, c.model);
        EXPECT_EQ(out.run, c.what);
        EXPECT_DOUBLE_EQ(out.seconds, c.seconds);
        EXPECT_EQ(out.trap, c.trap);
    }
}

// Quoted only where a field needs it (a comma, a quote); a line end inside a name becomes
// blanks, so it cannot end the line early; UTF-8 stays as it is. What is written parses
// back, and writes again, as it was.
TEST(TimesCsv, WritesLinesThatParseBack) {
    const struct {
        TimesLine run;
        const char* line;
    } cases[] = {
        {{"2026-12-28T14:05:09", "Test Car", "TESTCAR", "0-100 kmph", 5.065, ""},
         "2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.065,\r\n"},
        {{"2026-12-28T14:07:41", "Pegase \"GT\", coupe", "PEGASE", "1/4 mile", 11.4816, "187 kmph"},
         "2026-12-28T14:07:41,\"Pegase \"\"GT\"\", coupe\",PEGASE,1/4 mile,11.482,187 kmph\r\n"},
        {{"2026-12-28T14:07:41", "Two\r\nlines", "TWO", "1/8 mile", 200.016, "3 m/s"},
         "2026-12-28T14:07:41,Two  lines,TWO,1/8 mile,200.016,3 m/s\r\n"},
        {{"2026-12-28T14:07:41", "\xD0\x91\xD0\xB0\xD1\x82\xD0\xB8", "", "0-60 mph", 4.2, ""},
         "2026-12-28T14:07:41,\xD0\x91\xD0\xB0\xD1\x82\xD0\xB8,,0-60 mph,4.200,\r\n"},
    };
    for (const auto& c : cases) {
        std::string out = "before\r\n";
        appendTimesLine(out, c.run);
        EXPECT_EQ(out, std::string("before\r\n") + c.line);
        TimesLine back;
        std::string unquoted;
        const std::string line = out.substr(8, out.size() - 10);
        ASSERT_TRUE(parseTimesLine(line, back, unquoted)) << line;
        std::string again;
        appendTimesLine(again, back);
        EXPECT_EQ(again, c.line);
    }
}
