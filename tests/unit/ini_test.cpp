// The INI parser on buffers: the table of files players leave behind, the bytes a write
// leaves, and random input that must never crash or lose a line.
#include "ini_cases.h"
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <random>

TEST(Ini, ReadsWhatWindowsReads) {
    for (const IniReadCase& c : iniReadCases) {
        uint32_t v = c.content ? iniReadInt(c.content, "ZVKgauge", c.key, c.defaultValue)
                               : static_cast<uint32_t>(c.defaultValue);
        EXPECT_EQ(v, c.expected) << c.name;
    }
}

TEST(Ini, WritesWhatWindowsWrites) {
    for (const IniWriteCase& c : iniWriteCases) {
        std::string out = iniWriteString(c.content ? c.content : "", "ZVKgauge", c.key, c.value);
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(iniReadInt(out, "ZVKgauge", c.key, -1), iniParseUint(c.value)) << c.name;
    }
}

// Saving the value a key already holds leaves every byte as the player wrote it, blanks,
// line ends and spelling included.
TEST(Ini, WritingTheSameValueChangesNothing) {
    const struct {
        const char* why;
        const char* content;
        const char* key;
        const char* value;
    } cases[] = {
        {"trailing blanks", "[ZVKgauge]\r\nposx=8500  \r\nscale=1000\r\n", "posx", "8500"},
        {"trailing tab", "[ZVKgauge]\r\nposx=8500\t\r\n", "posx", "8500"},
        {"blanks around '='", "[ZVKgauge]\r\n  posx =  8500 \r\n", "posx", "8500"},
        {"other spelling, LF lines", "[zvkgauge]\nPosX=8500   \n", "posx", "8500"},
        {"last line without a line end", "[ZVKgauge]\r\nscale=1000 ", "scale", "1000"},
        {"CR lines", "[ZVKgauge]\rfont=0  \rscale=1\r", "font", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iniWriteString(c.content, "ZVKgauge", c.key, c.value), c.content) << c.why;
}

// A different value still replaces the old one whole, blanks after it included.
TEST(Ini, WritingANewValueReplacesTheOldOne) {
    EXPECT_EQ(iniWriteString("[ZVKgauge]\r\nposx=8500  \r\n", "ZVKgauge", "posx", "9000"),
              "[ZVKgauge]\r\nposx=9000\r\n");
    // A quoted value is not the text the plugin writes, so it is replaced.
    EXPECT_EQ(iniWriteString("[ZVKgauge]\r\nposx=\"8500\"\r\n", "ZVKgauge", "posx", "8500"),
              "[ZVKgauge]\r\nposx=8500\r\n");
}

TEST(Ini, ParseNumbers) {
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {{"42", 42},   {"  42", 42}, {"-7", 4294967289u},
                 {"0b101", 5}, {"0o17", 15}, {"0x1F", 31},
                 {"0x", 0},    {"0b2", 0},   {"-0x10", 0xFFFFFFF0u},
                 {"+", 0},     {"", 0},      {"4294967295", 4294967295u}};
    for (const auto& c : cases) EXPECT_EQ(iniParseUint(c.text), c.value) << c.text;
}

// Random files and random edits: the reader never fails, and a write changes the one value
// and nothing else that was readable.
TEST(Ini, RandomFilesSurviveWrites) {
    std::mt19937 rng(1234);
    const char alphabet[] = "[]=;# \t\r\nabkxyZVKgauge0123456789\"'-+";
    const char* keys[] = {"a", "b", "k", "posx"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int len = static_cast<int>(rng() % 120);
        for (int i = 0; i < len; ++i) text += alphabet[rng() % (sizeof alphabet - 1)];
        if (rng() % 2) text = "[ZVKgauge]\r\n" + text;
        const char* key = keys[rng() % 4];
        std::string value = std::to_string(rng() % 100000);
        std::string out = iniWriteString(text, "ZVKgauge", key, value);
        ASSERT_EQ(iniReadInt(out, "ZVKgauge", key, -1), iniParseUint(value)) << text;
        for (const char* other : keys) {
            if (std::string(other) == key) continue;
            ASSERT_EQ(iniReadInt(out, "ZVKgauge", other, -1),
                      iniReadInt(text, "ZVKgauge", other, -1))
                << "write of " << key << " changed " << other << " in:\n"
                << text;
        }
    }
}
