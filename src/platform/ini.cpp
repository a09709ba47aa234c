#include "platform/ini.h"

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end) its line end
// (CRLF, LF, CR or nothing at the end of the file).
struct IniLine {
    size_t begin, contentEnd, end;
};

static bool nextLine(std::string_view ini, size_t& pos, IniLine& line) {
    if (pos >= ini.size()) return false;
    line.begin = pos;
    size_t i = pos;
    while (i < ini.size() && ini[i] != '\r' && ini[i] != '\n') ++i;
    line.contentEnd = i;
    if (i < ini.size() && ini[i] == '\r') ++i;
    if (i < ini.size() && ini[i] == '\n') ++i;
    line.end = i;
    pos = i;
    return true;
}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

static std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

static bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The pieces of a line that matter to the profile functions.
enum class LineKind { Blank, Comment, Header, Entry };
struct ParsedLine {
    LineKind kind;
    std::string_view name; // section name or key name, trimmed
    bool hasEquals;
    size_t valueBegin; // offset in the file of the first non-blank byte after '='
};

static ParsedLine parseLine(std::string_view ini, const IniLine& line) {
    std::string_view text = ini.substr(line.begin, line.contentEnd - line.begin);
    std::string_view body = trim(text);
    ParsedLine p{LineKind::Blank, {}, false, line.contentEnd};
    if (body.empty()) return p;
    if (body.front() == ';') {
        p.kind = LineKind::Comment;
        return p;
    }
    if (body.front() == '[') {
        // The name ends at the first ']'; a header without one names the rest of the line.
        std::string_view inside = body.substr(1);
        size_t close = inside.find(']');
        p.kind = LineKind::Header;
        p.name = trim(inside.substr(0, close));
        return p;
    }
    p.kind = LineKind::Entry;
    size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        p.name = body;
        return p;
    }
    p.name = trim(text.substr(0, eq));
    p.hasEquals = true;
    size_t v = line.begin + eq + 1;
    while (v < line.contentEnd && isBlank(ini[v])) ++v;
    p.valueBegin = v;
    return p;
}

// Where section/key sits in the file, as both the reader and the writer need it.
struct IniPlace {
    bool sectionFound;
    size_t afterLastEntry; // end of the section's last non-blank line (header included)
    bool lastEntryHasNewline;
    bool keyFound;
    IniLine keyLine;
    ParsedLine key;
};

static IniPlace locate(std::string_view ini, std::string_view section, std::string_view key) {
    IniPlace place{};
    bool inSection = false;
    size_t pos = 0;
    IniLine line;
    while (nextLine(ini, pos, line)) {
        ParsedLine p = parseLine(ini, line);
        if (p.kind == LineKind::Header) {
            if (inSection) break; // only the first section of a name counts
            if (!place.sectionFound && sameName(p.name, section)) {
                inSection = true;
                place.sectionFound = true;
                place.afterLastEntry = line.end;
                place.lastEntryHasNewline = line.end > line.contentEnd;
            }
            continue;
        }
        if (!inSection || p.kind == LineKind::Blank) continue;
        place.afterLastEntry = line.end;
        place.lastEntryHasNewline = line.end > line.contentEnd;
        if (p.kind == LineKind::Entry && sameName(p.name, key)) {
            place.keyFound = true;
            place.keyLine = line;
            place.key = p;
            break;
        }
    }
    return place;
}

IniValue iniFindValue(std::string_view ini, std::string_view section, std::string_view key) {
    IniPlace place = locate(ini, section, key);
    if (!place.keyFound || !place.key.hasEquals) return {false, {}};
    std::string_view value =
        trim(ini.substr(place.key.valueBegin, place.keyLine.contentEnd - place.key.valueBegin));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return {true, value};
}

static int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

uint32_t iniParseUint(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && isBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    uint32_t base = 10;
    if (i + 1 < value.size() && value[i] == '0') {
        char p = value[i + 1];
        base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 10;
        if (base != 10) i += 2;
    }
    uint32_t result = 0; // unsigned arithmetic wraps modulo 2^32, as the profile reader does
    for (; i < value.size(); ++i) {
        int d = digitValue(value[i]);
        if (d >= static_cast<int>(base)) break;
        result = result * base + static_cast<uint32_t>(d);
    }
    return negative ? 0u - result : result;
}

uint32_t iniReadInt(std::string_view ini, std::string_view section, std::string_view key,
                    int defaultValue) {
    IniValue v = iniFindValue(ini, section, key);
    if (!v.found || v.text.empty()) return static_cast<uint32_t>(defaultValue);
    // The profile reader fetches the value into a 30-character buffer first, so only the
    // first 29 characters of an overlong value count.
    return iniParseUint(v.text.substr(0, 29));
}

std::string iniWriteString(std::string_view ini, std::string_view section, std::string_view key,
                           std::string_view value) {
    IniPlace place = locate(ini, section, key);
    std::string out;
    if (place.keyFound) {
        const IniLine& line = place.keyLine;
        size_t from = place.key.hasEquals ? place.key.valueBegin : line.begin;
        std::string replacement(value);
        if (!place.key.hasEquals) replacement = std::string(place.key.name) + "=" + replacement;
        // The value already there, blanks around it aside, stays as the player wrote it.
        if (place.key.hasEquals && trim(ini.substr(from, line.contentEnd - from)) == value)
            return std::string(ini);
        out.append(ini.substr(0, from));
        out.append(replacement);
        out.append(ini.substr(line.contentEnd));
        return out;
    }
    std::string entry = std::string(key) + "=" + std::string(value) + "\r\n";
    if (place.sectionFound) {
        out.append(ini.substr(0, place.afterLastEntry));
        if (!place.lastEntryHasNewline) out.append("\r\n");
        out.append(entry);
        out.append(ini.substr(place.afterLastEntry));
        return out;
    }
    out.append(ini);
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.append("\r\n");
    out.append("[").append(section).append("]\r\n").append(entry);
    return out;
}
