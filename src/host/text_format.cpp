#include "host/text_format.h"

#include "settings/settings.h"

#include <charconv>
#include <cstdio>

std::string formatInt(int value) {
    // The text "%d" gives, without printf's format parsing: it runs twice a shown frame.
    char buffer[16];
    std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end.ptr);
}

std::string formatFixed(float value) {
    // Sized for the widest float in fixed notation (39 integer digits, sign, point, six
    // decimals), so no value is ever cut short here.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(value));
    return buffer;
}

std::string leftChars(const std::string& text, int n) {
    if (n <= 0) return std::string();
    return text.substr(0, static_cast<size_t>(n));
}

size_t utf8Prefix(std::string_view text, size_t chars, size_t bytes) {
    auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    size_t end = 0;
    for (size_t counted = 0; counted < chars && end < text.size(); ++counted) {
        size_t next = end + 1;
        while (next < text.size() && continues(text[next])) ++next;
        if (next > bytes) break;
        end = next;
    }
    return end;
}

size_t utf8Chars(std::string_view text) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i)
        chars += i == 0 || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return chars;
}

std::string unitName() {
    switch (Settings.speed_units) {
    case 0: return "mph";
    case 1: return "kmph";
    case 2: return "m/s";
    default: return std::string();
    }
}
