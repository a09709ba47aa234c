#include "test_support.h"

#include "host/text_format.h"
#include "settings/settings.h"

#include <climits>

TEST(TextFormat, FormatInt) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"}, {-5, "-5"}, {100, "100"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(formatInt(c.value), c.text);
}

TEST(TextFormat, FormatFixedThenCut) {
    const struct {
        float value;
        int keep;
        const char* text;
    } cases[] = {
        {12.5f, 99, "12.500000"},
        {0.0f, 99, "0.000000"},
        {-1.5f, 99, "-1.500000"},
        {0.0f, 5, "0.000"},
        {12.5f, 5, "12.50"},
        {5.234f, 5, "5.234"},
        {123.456f, 5, "123.4"},
        {9.99999f, 5, "9.999"},
        {1e30f, 99, "1000000015047466219876688855040.000000"},
        {-0.0f, 99, "-0.000000"},
        {0.0000004f, 99, "0.000000"},
        {0.0000006f, 99, "0.000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leftChars(formatFixed(c.value), c.keep), c.text) << c.value;
}

TEST(TextFormat, LeftChars) {
    EXPECT_EQ(leftChars("ab", 5), "ab");
    EXPECT_EQ(leftChars("abcdef", 4), "abcd");
    EXPECT_EQ(leftChars("abc", 0), "");
    EXPECT_EQ(leftChars("", 3), "");
}

TEST(TextFormat, UnitName) {
    const struct {
        int units;
        const char* name;
    } cases[] = {{0, "mph"}, {1, "kmph"}, {2, "m/s"}, {7, ""}, {-1, ""}};
    int saved = Settings.speed_units;
    for (const auto& c : cases) {
        Settings.speed_units = c.units;
        EXPECT_EQ(unitName(), c.name) << c.units;
    }
    Settings.speed_units = saved;
}
