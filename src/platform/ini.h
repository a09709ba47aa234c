// INI text as the Windows profile functions see it, on buffers.
//
//   uint32_t v = iniReadInt(text, "ZVKgauge", "posx", 8500);
//   std::string updated = iniWriteString(text, "ZVKgauge", "posx", "9000");
//
// Reading: section and key names compare without regard to case; only the first section of
// a name counts and within it the first key; lines before the first header are unreadable;
// ';' starts a comment line ('#' does not); CRLF, LF and CR end lines alike; a UTF-8
// byte-order mark is not skipped (it hides a header on the first line, as on Windows).
// A value is the text after the first '=', trimmed, with one pair of matching outer quotes
// removed; a blank value gives the default, a non-numeric one gives 0.
//
// Writing changes only what it must: an existing key's value, or one new line after the
// section's last entry, or a new section at the end. Every other byte stays as it was, and
// writing the value a key already holds (blanks around it aside) changes nothing at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value text of section/key, or found = false when the section, the key or its '='
// is missing.
struct IniValue {
    bool found;
    std::string_view text;
};
IniValue iniFindValue(std::string_view ini, std::string_view section, std::string_view key);

// GetPrivateProfileIntA's number parse: blanks, one sign, 0x / 0o / 0b or decimal digits,
// stop at the first non-digit, wrap modulo 2^32.
uint32_t iniParseUint(std::string_view value);

uint32_t iniReadInt(std::string_view ini, std::string_view section, std::string_view key,
                    int defaultValue);

// The whole text after WritePrivateProfileStringA(section, key, value); an empty `ini` is a
// new file.
std::string iniWriteString(std::string_view ini, std::string_view section, std::string_view key,
                           std::string_view value);
