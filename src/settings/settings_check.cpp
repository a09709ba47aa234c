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

// What a rule knows beside the value: the key's way of reading, and the skins there are.
struct CheckFacts {
    SettingRead read;
    int skinCount;
};
// A rule for a value that misbehaves: false when the stored value is fine, otherwise true
// with what the plugin does with it in `out`.
using Effect = bool (*)(uint32_t stored, const CheckFacts& facts, char* out, size_t size);

bool says(char* out, size_t size, const char* what) {
    std::snprintf(out, size, "%s", what);
    return true;
}

bool scaleEffect(uint32_t v, const CheckFacts& facts, char* out, size_t size) {
    // 2010 is one menu step past 2000, where the menu's steps wrap: the menu never writes it.
    if (v == 0) return says(out, size, "a gauge of size 0: nothing visible");
    if (v <= 2010) return false;
    std::snprintf(out, size,
                  "a gauge %.3f times its size, larger than the menu can make it (2.000)",
                  static_cast<double>(static_cast<float>(v) * facts.read.factor));
    return true;
}

bool positionEffect(uint32_t v, const CheckFacts&, char* out, size_t size) {
    if (v <= 10010) return false; // PosX as the menu writes it, at most one step past 1.0
    return says(out, size, "the gauge's centre is off the screen");
}

bool transparencyEffect(uint32_t v, const CheckFacts& facts, char* out, size_t size) {
    if (v == 0) return says(out, size, "the gauge is drawn fully transparent");
    if (v <= 100) return false;
    std::snprintf(out, size, "an opacity of %.2f: alpha out of range, sent to the game as it is",
                  static_cast<double>(static_cast<float>(v) * facts.read.factor));
    return true;
}

bool skinEffect(uint32_t v, const CheckFacts& facts, char* out, size_t size) {
    if (v >= 1 && v <= static_cast<uint32_t>(facts.skinCount)) return false;
    std::snprintf(out, size, "no gauge drawn (1 to %d name the skins)", facts.skinCount);
    return true;
}

bool hertzEffect(uint32_t v, const CheckFacts& facts, char* out, size_t size) {
    const int signedValue = static_cast<int>(v);
    if (signedValue >= facts.read.low && signedValue <= facts.read.high) return false;
    std::snprintf(out, size, "clamped to %d",
                  signedValue < facts.read.low ? facts.read.low : facts.read.high);
    return true;
}

bool fontEffect(uint32_t v, const CheckFacts&, char* out, size_t size) {
    return v != 0 && v != 1 && v != 2 && v != 4 && v != 7 &&
           says(out, size, "an unknown font (the game's are 0, 1, 2, 4 and 7)");
}

// The menu's navigation keys fall back to the keypad on 0 as on a code no key has; the
// menu's own key at 0 has a line of its own.
bool navigationKeyEffect(uint32_t v, const CheckFacts&, char* out, size_t size) {
    if (v >= 1 && v <= 254) return false;
    std::snprintf(out, size, "%s: the keypad's key stays",
                  v == 0 ? "0 names no key" : "no key has that code");
    return true;
}

// The table's check column: a rule, a largest value and what a larger one does, none, or
// lines of the key's own elsewhere in the log.
struct Check {
    Effect effect;
    bool ownLines;
    uint32_t most = 0;
    const char* above = nullptr;
};
constexpr Check effect(Effect rule) { return {rule, false}; }
constexpr Check over(uint32_t most, const char* what) { return {nullptr, false, most, what}; }
constexpr Check noEffect = {nullptr, false};
constexpr Check ownLines = {nullptr, true};

bool misbehaves(const Check& check, uint32_t v, const CheckFacts& facts, char* out, size_t size) {
    if (check.effect) return check.effect(v, facts, out, size);
    return check.above && v > check.most && says(out, size, check.above);
}

struct Rule {
    const char* key;
    SettingRead read;
    Check check;
};
const Rule rules[] = {
#define ZVK_SETTING(key, type, atLoad, missing, reads, check, log) {#key, reads, check},
#include "settings/settings_table.h"
#undef ZVK_SETTING
};

const Rule* ruleOf(std::string_view key) {
    for (const Rule& rule : rules)
        if (key == rule.key) return &rule;
    return nullptr;
}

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

// What a value read means, for the keys stored scaled or clamped: "" for the others.
static void meaning(SettingRead read, uint32_t v, char* out, size_t size) {
    if (read.kind == SettingRead::Scaled)
        std::snprintf(out, size, read.meaning,
                      static_cast<double>(static_cast<float>(v) * read.factor));
    else if (read.kind == SettingRead::Clamped && static_cast<int>(v) < 0)
        std::snprintf(out, size, " (%d)", static_cast<int>(v));
    else
        out[0] = 0;
}

std::string settingWarning(std::string_view key, std::string_view text, uint32_t value,
                           int skinCount) {
    if (text.empty()) return std::string(); // missing or blank: the default, as documented
    const Rule* rule = ruleOf(key);
    const SettingRead read = rule ? rule->read : SettingRead{};
    // The offsets' lines are the memory's; a text is no number.
    if (rule && (rule->check.ownLines || read.kind == SettingRead::Text)) return std::string();
    char effect[200] = "";
    const bool misbehaving =
        rule && misbehaves(rule->check, value, CheckFacts{read, skinCount}, effect, sizeof effect);
    const bool whole = readsWhole(text);
    if (whole && !misbehaving) return std::string();

    char means[48];
    meaning(read, value, means, sizeof means);
    char line[400];
    const std::string quoted(text.substr(0, 40));
    std::snprintf(line, sizeof line, "warning: %.*s=\"%s%s\" %s %u%s: %s",
                  static_cast<int>(key.size()), key.data(), quoted.c_str(),
                  text.size() > 40 ? "..." : "",
                  whole ? "reads as" : "is not a whole number: it reads as", value, means,
                  misbehaving ? effect : "used as read");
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
