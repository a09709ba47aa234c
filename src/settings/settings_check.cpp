#include "settings/settings_check.h"

#include "settings/settings.h"

#include <cstdio>

bool readsWhole(std::string_view text) {
    // The reader fetches the value into a 30-character buffer first.
    if (text.empty() || text.size() > 29) return false;
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        const char p = text[i + 1];
        base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 10;
        if (base != 10) i += 2;
    }
    if (i == text.size()) return false; // a sign or a prefix with no digits reads 0
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'z' ? c - 'a' + 10
                      : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                             : 99;
        if (d >= base) return false;
    }
    return true;
}

namespace {

// One rule: when a value misbehaves, and what the plugin does with it. `effect` returns
// false when the value is fine; it writes what happens where that depends on the value, and
// otherwise `fixed` says it.
struct Rule {
    const char* key;
    bool (*effect)(uint32_t value, char* out, size_t size);
    const char* fixed;
};

bool scaleEffect(uint32_t v, char* out, size_t size) {
    // 2010 is one menu step past 2000, where the menu's steps wrap: the menu never writes it.
    if (v == 0) return std::snprintf(out, size, "a gauge of size 0: nothing visible") > 0;
    if (v <= 2010) return false;
    std::snprintf(out, size,
                  "a gauge %.3f times its size, larger than the menu can make it (2.000)",
                  static_cast<double>(static_cast<float>(v) * 0.001f));
    return true;
}

bool positionEffect(uint32_t v, char* out, size_t size) {
    if (v <= 10010) return false; // PosX as the menu writes it, at most one step past 1.0
    return std::snprintf(out, size, "the gauge's centre is off the screen") > 0;
}

bool transparencyEffect(uint32_t v, char* out, size_t size) {
    if (v == 0) return std::snprintf(out, size, "the gauge is drawn fully transparent") > 0;
    if (v <= 100) return false;
    std::snprintf(out, size, "an opacity of %.2f: alpha out of range, sent to the game as it is",
                  static_cast<double>(static_cast<float>(v) * 0.01f));
    return true;
}

bool skinEffect(uint32_t v, char*, size_t) { return v < 1 || v > 4; }
bool unitEffect(uint32_t v, char*, size_t) { return v > 2; }

bool hertzEffect(uint32_t v, char* out, size_t size) {
    const int signedValue = static_cast<int>(v);
    if (signedValue >= 0 && signedValue <= 28) return false;
    std::snprintf(out, size, "clamped to %d", signedValue < 0 ? 0 : 28);
    return true;
}

bool fontEffect(uint32_t v, char*, size_t) {
    return v != 0 && v != 1 && v != 2 && v != 4 && v != 7;
}
bool keyEffect(uint32_t v, char*, size_t) { return v > 254; }
bool readoutEffect(uint32_t v, char*, size_t) { return v > 2; }
bool padMenuEffect(uint32_t v, char*, size_t) { return v > 1; }
bool padHoldEffect(uint32_t v, char*, size_t) { return v > 360; }
bool safeZoneEffect(uint32_t v, char*, size_t) { return v > 1; }
bool timerRunEffect(uint32_t v, char*, size_t) { return v > 2; }
bool savePastTimesEffect(uint32_t v, char*, size_t) { return v > 1; }

// The menu's navigation keys fall back to the keypad on 0 as on a code no key has; the
// menu's own key at 0 has a line of its own.
bool navigationKeyEffect(uint32_t v, char* out, size_t size) {
    if (v >= 1 && v <= 254) return false;
    std::snprintf(out, size, "%s: the keypad's key stays",
                  v == 0 ? "0 names no key" : "no key has that code");
    return true;
}

const Rule rules[] = {
    {"scale", scaleEffect, nullptr},
    {"posx", positionEffect, nullptr},
    {"posy", positionEffect, nullptr},
    {"transparency_percent", transparencyEffect, nullptr},
    {"load_skin_id", skinEffect, "no gauge drawn (1 to 4 name the skins)"},
    {"speed_units", unitEffect,
     "an unknown unit: no unit label, the mileage in miles, and the speed at the previous "
     "unit's factor (0 at the first start, so it shows 0)"},
    {"update_hertz", hertzEffect, nullptr},
    {"font", fontEffect, "an unknown font (the game's are 0, 1, 2, 4 and 7)"},
    {"hide_hud_key", keyEffect, "no key has that code: the menu cannot open"},
    {"menu_up_key", navigationKeyEffect, nullptr},
    {"menu_down_key", navigationKeyEffect, nullptr},
    {"menu_select_key", navigationKeyEffect, nullptr},
    {"menu_back_key", navigationKeyEffect, nullptr},
    {"menu_left_key", navigationKeyEffect, nullptr},
    {"menu_right_key", navigationKeyEffect, nullptr},
    {"pad_menu", padMenuEffect, "the pad opens the menu (1 on, 0 off)"},
    {"pad_menu_hold", padHoldEffect, "no control has that index (0 to 360): RB (206) is held"},
    {"vehicle_readout", readoutEffect,
     "an unknown source: chosen by the game's build (0 by the build, 1 vehicle memory, 2 the "
     "game's natives)"},
    {"safe_zone", safeZoneEffect,
     "read as 0: the gauge's place is a fraction of the whole screen (1 maps it into the "
     "game's safe zone)"},
    {"timer_run", timerRunEffect,
     "read as 0: runs are timed between Start and Stop (1 the eighth mile, 2 the quarter "
     "mile)"},
    {"save_past_times", savePastTimesEffect,
     "read as 0: the past times are kept in memory only (1 also writes them to "
     "ZVKgauge_times.csv)"},
};

} // namespace

std::string padPressWarning(uint32_t hold, uint32_t press) {
    const int heldButton = padHoldFor(hold);
    const int taken = padPressFor(press, heldButton);
    if (static_cast<uint32_t>(taken) == press) return std::string();
    char line[200];
    std::snprintf(line, sizeof line, "warning: pad_menu_press=%u %s: control %d is pressed", press,
                  press > 360 ? "is no control's index (0 to 360)" : "is the hold button too",
                  taken);
    return line;
}

// What a value read means, for the keys stored scaled or signed: "" for the others.
static void meaning(std::string_view key, uint32_t v, char* out, size_t size) {
    const float f = static_cast<float>(v);
    if (key == "scale")
        std::snprintf(out, size, " (scale %.3f)", static_cast<double>(f * 0.001f));
    else if (key == "posx" || key == "posy")
        std::snprintf(out, size, " (%.4f of the screen)", static_cast<double>(f * 0.0001f));
    else if (key == "transparency_percent")
        std::snprintf(out, size, " (opacity %.2f)", static_cast<double>(f * 0.01f));
    else if (key == "update_hertz" && static_cast<int>(v) < 0)
        std::snprintf(out, size, " (%d)", static_cast<int>(v));
    else
        out[0] = 0;
}

std::string settingWarning(std::string_view key, std::string_view text, uint32_t value) {
    if (text.empty()) return std::string(); // missing or blank: the default, as documented
    char effect[200] = "";
    bool misbehaves = false;
    for (const Rule& rule : rules)
        if (key == rule.key) {
            misbehaves = rule.effect(value, effect, sizeof effect);
            if (misbehaves && rule.fixed) std::snprintf(effect, sizeof effect, "%s", rule.fixed);
        }
    const bool whole = readsWhole(text);
    if (whole && !misbehaves) return std::string();

    char read[48];
    meaning(key, value, read, sizeof read);
    char line[400];
    const std::string quoted(text.substr(0, 40));
    std::snprintf(line, sizeof line, "warning: %.*s=\"%s%s\" %s %u%s: %s",
                  static_cast<int>(key.size()), key.data(), quoted.c_str(),
                  text.size() > 40 ? "..." : "",
                  whole ? "reads as" : "is not a whole number: it reads as", value, read,
                  misbehaves ? effect : "used as read");
    return line;
}

// Whether a line heads the section ZVKgauge as the profile reader finds it, blanks and case
// aside.
static bool headsOurSection(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() != '[') return false;
    std::string_view name = line.substr(1, line.find(']') - 1);
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    constexpr std::string_view ours = "zvkgauge";
    if (name.size() != ours.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c =
            name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != ours[i]) return false;
    }
    return true;
}

bool byteOrderMarkHidesSection(std::string_view file) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (file.substr(0, mark.size()) != mark) return false;
    file.remove_prefix(mark.size());
    bool first = true;
    while (!file.empty() || first) {
        const size_t end = file.find_first_of("\r\n");
        const std::string_view line = file.substr(0, end);
        if (headsOurSection(line) != first) return false; // no header first, or a later one
        first = false;
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    }
    return true;
}

std::string byteOrderMarkWarning(bool underWine) {
    const std::string start = "warning: ZVKgauge.ini starts with a UTF-8 byte-order mark: ";
    const std::string save = "; save it in Notepad as \"UTF-8\", not \"UTF-8 with BOM\"";
    if (underWine)
        return start +
               "it works here under Wine or Proton, but Windows would ignore every key under "
               "its first line's [ZVKgauge]" +
               save;
    return start +
           "Windows does not see the [ZVKgauge] on its first line and ignores every key under "
           "it" +
           save;
}
