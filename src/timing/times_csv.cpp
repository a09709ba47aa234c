#include "timing/times_csv.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
// Splits off the first field of `rest` (quotes taken off, a doubled quote kept once, into
// `unquoted` when it held one). False for a quote out of place: one inside an unquoted
// field, or anything but a comma or the end after a closing quote.
bool takeField(std::string_view& rest, std::string_view& field, std::string& unquoted, bool& more) {
    if (rest.empty() || rest.front() != '"') {
        const size_t comma = rest.find(',');
        field = rest.substr(0, comma);
        if (field.find('"') != std::string_view::npos) return false;
        more = comma != std::string_view::npos;
        rest = more ? rest.substr(comma + 1) : std::string_view{};
        return true;
    }
    const size_t from = unquoted.size();
    size_t i = 1;
    for (;;) {
        const size_t quote = rest.find('"', i);
        if (quote == std::string_view::npos) return false; // never closed
        unquoted.append(rest.substr(i, quote - i));
        if (quote + 1 < rest.size() && rest[quote + 1] == '"') {
            unquoted.push_back('"');
            i = quote + 2;
            continue;
        }
        i = quote + 1;
        break;
    }
    if (i < rest.size() && rest[i] != ',') return false;
    more = i < rest.size();
    rest = more ? rest.substr(i + 1) : std::string_view{};
    field = std::string_view(unquoted).substr(from);
    return true;
}

bool isTime(std::string_view t) {
    static constexpr std::string_view shape = "0000-00-00T00:00:00";
    if (t.size() != shape.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (shape[i] == '0' ? (t[i] < '0' || t[i] > '9') : t[i] != shape[i]) return false;
    return true;
}

void appendField(std::string& out, std::string_view text) {
    const bool quote = text.find_first_of(",\"") != std::string_view::npos;
    if (quote) out.push_back('"');
    for (char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    }
    if (quote) out.push_back('"');
}
} // namespace

bool parseTimesLine(std::string_view line, TimesLine& out, std::string& unquoted) {
    unquoted.clear();
    // Every quoted field's text goes into one buffer: room for all of them, so no view into
    // it moves while the next is added.
    unquoted.reserve(line.size());
    std::string_view fields[6];
    std::string_view rest = line;
    bool more = true;
    size_t n = 0;
    while (more) {
        if (n == 6) return false;
        if (!takeField(rest, fields[n], unquoted, more)) return false;
        ++n;
    }
    if (n != 6 || !isTime(fields[0]) || fields[3].empty()) return false;
    const std::string_view s = fields[4];
    double seconds = 0.0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), seconds);
    if (error != std::errc{} || end != s.data() + s.size() || !std::isfinite(seconds) ||
        !(seconds > 0.0))
        return false;
    out = {fields[0], fields[1], fields[2], fields[3], seconds, fields[5]};
    return true;
}

void appendTimesLine(std::string& out, const TimesLine& run) {
    appendField(out, run.time);
    out.push_back(',');
    appendField(out, run.vehicle);
    out.push_back(',');
    appendField(out, run.model);
    out.push_back(',');
    appendField(out, run.run);
    // Written whatever the process's locale: the game may set one whose decimal separator is
    // a comma, which would split the field in two.
    char seconds[32];
    const auto written =
        std::to_chars(seconds, seconds + sizeof seconds, run.seconds, std::chars_format::fixed, 3);
    out.push_back(',');
    out.append(seconds, written.ec == std::errc{} ? written.ptr : seconds);
    out.push_back(',');
    appendField(out, run.trap);
    out += "\r\n";
}
