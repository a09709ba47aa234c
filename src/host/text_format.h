// Number and unit texts for the screen. Texts are byte strings; the game's inline colour
// codes ("~r~" ...) are ordinary characters to these functions.
#pragma once

#include <string>

// Decimal text of a signed 32-bit value: "-5", "0", "2147483647".
std::string formatInt(int value);
// Fixed notation with exactly six decimals, "." separator: 12.5f -> "12.500000".
std::string formatFixed(float value);
// The first n characters, or the whole text when shorter. Cuts, never rounds.
std::string leftChars(const std::string& text, int n);
// "mph", "kmph" or "m/s" for the current speed_units; "" for any other value.
std::string unitName();
