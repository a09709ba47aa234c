/*
 * Checks the plugin's text helpers against tables of inputs and exact results: whole numbers,
 * six-decimal numbers, cuts by character count, unit names and UTF-8 prefixes. Only the unit name
 * depends on shared state, the global Settings.
 */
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
    // The number is first rounded to six decimals, then cut without rounding: 9.99999 becomes
    // "9.999990" and its first five characters are "9.999", not "10.00". A limit of 99 leaves the
    // text whole.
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
    // These tests have no fixture to reset the settings, so the value is put back by hand for the
    // tests that follow.
    int saved = Settings.speed_units;
    for (const auto& c : cases) {
        Settings.speed_units = c.units;
        EXPECT_EQ(unitName(), c.name) << c.units;
    }
    Settings.speed_units = saved;
}

// Whole characters of UTF-8 only: a cut by count or by room never leaves half of one.
TEST(TextFormat, Utf8Prefix) {
    // Whichever limit is met first decides, and 99 means no limit. Four Cyrillic letters take 8
    // bytes; with room for 5, two letters (4 bytes) fit and the fifth byte stays unused.
    const struct {
        const char* text;
        size_t chars, bytes;
        const char* kept;
    } cases[] = {
        {"Test Car", 4, 99, "Test"},
        {"Test Car", 99, 99, "Test Car"},
        {"Test Car", 99, 3, "Tes"},
        {"\xD0\x91\xD0\xB0\xD1\x82\xD0\xB8", 3, 99, "\xD0\x91\xD0\xB0\xD1\x82"}, // Cyrillic
        {"\xD0\x91\xD0\xB0\xD1\x82\xD0\xB8", 99, 5, "\xD0\x91\xD0\xB0"},         // room for 2
        {"\xE3\x82\xB9\xE3\x83\x9D", 1, 99, "\xE3\x82\xB9"},                     // Japanese
        {"a\xF0\x9F\x9A\x97"
         "b",
         2, 4, "a"}, // a 4-byte character with no room
        {"a\xF0\x9F\x9A\x97"
         "b",
         2, 5, "a\xF0\x9F\x9A\x97"},
        {"\x80\x80z", 2, 99, "\x80\x80z"}, // stray continuation bytes go with the first
        {"", 5, 5, ""},
        {"abc", 0, 5, ""},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        // utf8Prefix returns a length in bytes, not characters, so it can go straight to substr.
        EXPECT_EQ(text.substr(0, utf8Prefix(text, c.chars, c.bytes)), c.kept)
            << text << " " << c.chars << " " << c.bytes;
    }
}
