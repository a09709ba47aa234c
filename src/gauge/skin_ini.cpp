#include "gauge/skin_ini.h"

#include <charconv>
#include <cstdio>

// ---- Text ----------------------------------------------------------------------------------

static bool blank(char c) { return c == ' ' || c == '\t'; }

static std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

static bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Into a log line: printable ASCII kept, the rest '?', cut to what fits.
template <size_t N> static void shown(char (&out)[N], std::string_view text) {
    size_t n = 0;
    for (; n < text.size() && n + 1 < N; ++n) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        out[n] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    out[n] = '\0';
}

// ---- Numbers -------------------------------------------------------------------------------

bool readSkinNumber(std::string_view text, float& out) {
    // from_chars takes a '-' and no '+'; "+-1" is no number.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return false;
    float v = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// A value that reads as a number once its one comma is a point: "0,5", "-1,25".
static bool commaDecimal(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
        return false;
    char copy[64];
    if (text.size() >= sizeof copy) return false;
    text.copy(copy, text.size());
    copy[comma] = '.';
    float ignored;
    return readSkinNumber({copy, text.size()}, ignored);
}

// ---- Lines ---------------------------------------------------------------------------------

static void addProblem(SkinIni& ini, std::string_view key, std::string_view value,
                       SkinIniFault fault, SkinKey about) {
    if (ini.problemCount == SkinIni::maxProblems) {
        ++ini.problemsDropped;
        return;
    }
    SkinIniProblem& p = ini.problems[ini.problemCount++];
    shown(p.key, key);
    shown(p.value, value);
    p.fault = fault;
    p.about = about;
}

static bool findKey(std::string_view name, SkinKey& key) {
    for (size_t i = 0; i < skinKeyCount; ++i)
        if (sameName(name, skinKeys[i].name)) {
            key = static_cast<SkinKey>(i);
            return true;
        }
    return false;
}

// A value ends at its comment: "0.5 ; the gear's height" reads 0.5.
static std::string_view withoutComment(std::string_view value) {
    const size_t at = value.find_first_of(";#");
    return trimmed(at == std::string_view::npos ? value : value.substr(0, at));
}

static void readLine(SkinIni& ini, std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        addProblem(ini, line, "", SkinIniFault::NoEquals, SkinKey{});
        return;
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = withoutComment(line.substr(equals + 1));
    // The log quotes the value as the line wrote it: "#ff0000" is a colour an author meant,
    // though the reader takes '#' for a comment and finds no number before it.
    const std::string_view written = trimmed(line.substr(equals + 1));
    SkinKey key;
    if (!findKey(name, key)) {
        addProblem(ini, name, written, SkinIniFault::UnknownKey, SkinKey{});
        return;
    }
    const size_t at = static_cast<size_t>(key);
    if (ini.present[at]) {
        addProblem(ini, name, written, SkinIniFault::Repeated, key);
        return;
    }
    float v = 0.0f;
    if (!readSkinNumber(value, v)) {
        addProblem(ini, name, written,
                   commaDecimal(value) ? SkinIniFault::CommaDecimal : SkinIniFault::NotANumber,
                   key);
        return;
    }
    const SkinValueRange range = skinValueRange(skinKeys[at].kind);
    if (!(v >= range.low && v <= range.high)) { // NaN too
        addProblem(ini, name, written, SkinIniFault::OutOfRange, key);
        return;
    }
    if (range.whole && v != static_cast<float>(static_cast<int>(v))) {
        addProblem(ini, name, written, SkinIniFault::NotWhole, key);
        return;
    }
    ini.values[at] = v;
    ini.present[at] = true;
}

SkinIni parseSkinIni(std::string_view text) {
    SkinIni ini;
    // A byte-order mark, as a text editor may save one, is no part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool inSkin = false;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            inSkin = close != std::string_view::npos &&
                     sameName(trimmed(line.substr(1, close - 1)), "skin");
            continue;
        }
        if (inSkin) readLine(ini, line);
    }
    if (ini.given(SkinKey::rest_angle) && ini.given(SkinKey::full_angle) &&
        ini.value(SkinKey::rest_angle) == ini.value(SkinKey::full_angle))
        refuseSkinKey(ini, SkinKey::full_angle, SkinIniFault::SameAngles);
    return ini;
}

void refuseSkinKey(SkinIni& ini, SkinKey key, SkinIniFault fault) {
    const size_t at = static_cast<size_t>(key);
    // The shortest text that reads back as the value, with a point whatever the locale (the
    // game may set one whose decimal separator is a comma; printf follows it).
    char value[24];
    const auto [end, error] = std::to_chars(value, value + sizeof value, ini.values[at]);
    ini.present[at] = false;
    ini.values[at] = 0.0f;
    addProblem(ini, skinKeys[at].name,
               std::string_view(value, error == std::errc() ? static_cast<size_t>(end - value) : 0),
               fault, key);
}

// ---- What the log says ---------------------------------------------------------------------

static const char* rangeText(SkinValueKind kind) {
    switch (kind) {
    case SkinValueKind::Place: return "-0.5 to 0.5 (of the screen, from the gauge's place)";
    case SkinValueKind::Size: return "0.1 to 3";
    case SkinValueKind::Box: return "0 to 0.5";
    case SkinValueKind::Colour: return "0 to 255";
    case SkinValueKind::Angle: return "-720 to 720 (degrees)";
    }
    return "";
}

const char* skinIniProblemText(const SkinIniProblem& p, char* out, size_t size) {
    const SkinValueKind kind = skinKeys[static_cast<size_t>(p.about)].kind;
    switch (p.fault) {
    case SkinIniFault::NotANumber:
        std::snprintf(out, size, "%s=\"%s\" is not a number: its default is kept", p.key, p.value);
        break;
    case SkinIniFault::CommaDecimal:
        std::snprintf(out, size,
                      "%s=\"%s\" has a comma: write the decimal point as a point (0.5, not 0,5); "
                      "its default is kept",
                      p.key, p.value);
        break;
    case SkinIniFault::OutOfRange:
        std::snprintf(out, size, "%s=%s lies outside %s: its default is kept", p.key, p.value,
                      rangeText(kind));
        break;
    case SkinIniFault::NotWhole:
        std::snprintf(out, size, "%s=%s is not a whole number (0 to 255): its default is kept",
                      p.key, p.value);
        break;
    case SkinIniFault::UnknownKey:
        std::snprintf(out, size, "%s=%s: no such key, ignored", p.key, p.value);
        break;
    case SkinIniFault::Repeated:
        std::snprintf(out, size, "%s=%s given again: the first one holds", p.key, p.value);
        break;
    case SkinIniFault::NoEquals:
        std::snprintf(out, size, "\"%s\" is no key=value line, ignored", p.key);
        break;
    case SkinIniFault::SameAngles:
        std::snprintf(out, size, "%s=%s equals %s: the needle would not move; its default is kept",
                      p.key, p.value, p.about == SkinKey::rest_angle ? "full_angle" : "rest_angle");
        break;
    }
    return out;
}
