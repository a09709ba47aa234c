// Number and unit texts for the screen. Texts are byte strings; the game's inline colour
// codes ("~r~" ...) are ordinary characters to these functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decimal text of a signed 32-bit value: "-5", "0", "2147483647".
std::string formatInt(int value);
// Fixed notation with exactly six decimals, "." separator: 12.5f -> "12.500000".
std::string formatFixed(float value);
// The first n characters, or the whole text when shorter. Cuts, never rounds.
std::string leftChars(const std::string& text, int n);
// "mph", "kmph" or "m/s" for the current speed_units; "" for any other value.
std::string unitName();
// The bytes of `text`'s first `chars` characters of UTF-8 that fit in `bytes`: a cut never
// splits a character (a byte 10xxxxxx continues the one before; any other starts one).
size_t utf8Prefix(std::string_view text, size_t chars, size_t bytes);
// How many characters `text` holds, counted as utf8Prefix counts them.
size_t utf8Chars(std::string_view text);
