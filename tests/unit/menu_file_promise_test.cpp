// The settings file is the player's: menu actions, with the file edited by hand between
// them, never lose or touch a line the action does not own.
//
// The test keeps its own model of the file, line by line, and knows what every line is
// because it wrote it: a header of which section, an entry of which key, a comment, a blank
// line, something else. After each action the file must be byte for byte the model with the
// action's writes applied as the Windows profile writer applies them: the key's first line
// in the first [ZVKgauge] section takes the new value (and stays as it was when the value is
// the same), a new key goes after that section's last non-blank line, a missing section is
// appended. An action that saves must then leave memory equal to a fresh load of the file;
// one that keeps to memory must leave the file and every saved setting alone.
#include "menu_test_support.h"

#include "platform/ini.h"

#include <cstdio>
#include <functional>
#include <map>
#include <random>

namespace {

enum class Kind { Blank, Comment, Header, Entry, Other };

struct Line {
    std::string text;
    std::string eol; // "\r\n", "\n", "\r", or "" on a last line without one
    Kind kind;
    std::string name;   // lower case: a header's section, an entry's key
    size_t valueAt = 0; // an entry's first byte after '=' and the blanks after it
    bool bare = false;  // an entry without '=': it reads as missing
};

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Puts an entry's value place on the first non-blank byte after its '=', or the line's end.
void settle(Line& l) {
    size_t at = l.text.find('=') + 1;
    while (at < l.text.size() && (l.text[at] == ' ' || l.text[at] == '\t')) ++at;
    l.valueAt = at;
}

Line entryLine(const std::string& lead, const std::string& key, const std::string& beforeEq,
               const std::string& afterEq, const std::string& value, const std::string& trail,
               const std::string& eol) {
    Line l{lead + key + beforeEq + "=" + afterEq + value + trail, eol, Kind::Entry, lower(key)};
    settle(l);
    return l;
}

// A key alone on its line, without '=' or value.
Line bareEntry(const std::string& lead, const std::string& key, const std::string& trail,
               const std::string& eol) {
    Line l{lead + key + trail, eol, Kind::Entry, lower(key)};
    l.bare = true;
    return l;
}

Line headerLine(const std::string& lead, const std::string& name, const std::string& pad,
                const std::string& after, const std::string& eol) {
    return {lead + "[" + pad + name + pad + "]" + after, eol, Kind::Header, lower(name)};
}

Line plainLine(Kind kind, const std::string& text, const std::string& eol) {
    return {text, eol, kind, ""};
}

struct FileModel {
    bool exists = false;
    std::vector<Line> lines;

    std::string bytes() const {
        std::string out;
        for (const Line& l : lines) out += l.text + l.eol;
        return out;
    }

    // What WritePrivateProfileStringA("ZVKgauge", key, value) must leave.
    void write(const std::string& key, const std::string& value) {
        exists = true;
        size_t header = 0;
        while (header < lines.size() &&
               !(lines[header].kind == Kind::Header && lines[header].name == "zvkgauge"))
            ++header;
        if (header == lines.size()) {
            if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = "\r\n";
            lines.push_back(headerLine("", "ZVKgauge", "", "", "\r\n"));
            lines.push_back(entryLine("", key, "", "", value, "", "\r\n"));
            return;
        }
        size_t last = header;
        for (size_t i = header + 1; i < lines.size() && lines[i].kind != Kind::Header; ++i) {
            Line& l = lines[i];
            if (l.kind == Kind::Entry && l.name == key) {
                if (l.bare) { // the key gains its '=' and value, as Windows saves it
                    l = entryLine("", trimBlanks(l.text), "", "", value, "", l.eol);
                } else if (trimBlanks(l.text.substr(l.valueAt)) != value)
                    l.text = l.text.substr(0, l.valueAt) + value;
                return;
            }
            if (l.kind != Kind::Blank) last = i;
        }
        if (lines[last].eol.empty()) lines[last].eol = "\r\n";
        lines.insert(lines.begin() + static_cast<long>(last) + 1,
                     entryLine("", key, "", "", value, "", "\r\n"));
    }

    // Line ends as an editor leaves them: only the last line may lack one, an empty last
    // line without one is no line at all, and a CR never runs into the LF of a blank line
    // after it (the two would read as one CRLF).
    void tidy() {
        while (!lines.empty() && lines.back().text.empty() && lines.back().eol.empty())
            lines.pop_back();
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].eol.empty()) lines[i].eol = "\r\n";
            if (lines[i].eol == "\r" && lines[i + 1].text.empty() && lines[i + 1].eol == "\n")
                lines[i + 1].eol = "\r\n";
        }
    }
};

// Every key loadSettings reads, with values a player might leave there by hand.
struct OurKey {
    const char* key;
    std::vector<const char*> values;
};
const std::vector<const char*> anyValue = {"0", "1", "abc", "", "-1", "0x10", "\"1\"", "1 ; mine"};
const std::vector<const char*> flagValue = {"0", "1", "2"};
const std::vector<const char*> navValue = {"13", "38", "40", "37", "39", "0x0D", "0", "300"};
const std::vector<OurKey> ourKeys = {
    {"speed_units", {"0", "1", "2", "7"}},
    {"enable_first_view", flagValue},
    {"wait_for_car_name", flagValue},
    {"transparency_percent", {"80", "100", "150"}},
    {"hide_hud_key", {"113", "0x71", "0", "9", "300"}},
    {"posx", {"40", "60", "8500", "9990", "10000", "4294967295", "-20", "99999999999"}},
    {"posy", {"40", "8500", "99990", "100000", "100020", "0x186A0"}},
    {"scale", {"0", "40", "60", "1000", "1990", "2000", "+1980", "0x7d0"}},
    {"enable_night_light", flagValue},
    {"load_skin_id", {"1", "2", "3", "4", "9"}},
    {"enable_max_red_speed", flagValue},
    {"update_hertz", {"-5", "27", "28", "40"}},
    {"counter_mileage", flagValue},
    {"font", {"0", "4", "7"}},
    {"enable_bicycle", flagValue},
    {"enable_bike", flagValue},
    {"enable_boat", flagValue},
    {"enable_car", flagValue},
    {"enable_heli", flagValue},
    {"enable_plane", flagValue},
    {"enable_quadbike", flagValue},
    {"enable_train", flagValue},
    {"enable_submersible", flagValue},
    {"menu_up_key", navValue},
    {"menu_down_key", navValue},
    {"menu_select_key", navValue},
    {"menu_back_key", navValue},
    {"menu_left_key", navValue},
    {"menu_right_key", navValue},
    {"rpm_offset", {"0x9E4", "0", "99999"}},
    {"gear_offset", {"0xFD4", "-1"}},
};

bool isOurKey(const std::string& name) {
    for (const OurKey& k : ourKeys)
        if (name == k.key) return true;
    return false;
}

// A player's hand at the file: lines of every kind, in every spelling and spacing.
struct Hand {
    std::mt19937& rng;

    int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    template <typename T> T oneOf(const std::vector<T>& v) {
        return v[static_cast<size_t>(below(static_cast<int>(v.size())))];
    }
    std::string eol() { return oneOf<std::string>({"\r\n", "\r\n", "\r\n", "\n", "\n", "\r"}); }
    std::string blanks() { return oneOf<std::string>({"", "", "", " ", "\t", "   "}); }
    std::string spelling(const std::string& key) {
        switch (below(4)) {
        case 0: {
            std::string upper = key;
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            return upper;
        }
        case 1: return static_cast<char>(key[0] - 'a' + 'A') + key.substr(1);
        default: return key;
        }
    }
    std::string trail() { return oneOf<std::string>({"", "", "", "  ", "\t", " ; by hand"}); }
    std::string valueFor(const OurKey& k) {
        return below(4) == 0 ? oneOf(anyValue) : oneOf(k.values);
    }

    Line ourEntry(const OurKey& k, const std::string& value) {
        if (below(12) == 0) return bareEntry(blanks(), spelling(k.key), blanks(), eol());
        return entryLine(blanks(), spelling(k.key), blanks(), blanks(), value, trail(), eol());
    }
    Line ourEntry() {
        const OurKey& k = oneOf(ourKeys);
        return ourEntry(k, valueFor(k));
    }
    Line foreignEntry() {
        static const std::vector<std::string> names = {
            "volume", "#posx", "posx_old", "pos x", "scale2", "ZVKgauge", "hud key", ";", "enable"};
        const std::string& name = oneOf(names);
        if (name == ";") return plainLine(Kind::Comment, ";posx=1", eol());
        return entryLine(blanks(), name, blanks(), blanks(), oneOf(anyValue), trail(), eol());
    }
    Line comment() {
        return plainLine(Kind::Comment,
                         blanks() + oneOf<std::string>({";", "; my gauge", ";posx=9999",
                                                        "; [ZVKgauge]", ";\xC3\xA9t\xC3\xA9"}),
                         eol());
    }
    Line blank() { return plainLine(Kind::Blank, oneOf<std::string>({"", "", "  ", "\t"}), eol()); }
    Line header() {
        std::string name = below(3) == 0
                               ? oneOf<std::string>({"ZVKgauge", "zvkgauge", "ZVKGAUGE"})
                               : oneOf<std::string>({"Other", "ZVKgauge2", "ZVK gauge", "Keys"});
        if (below(8) == 0) { // no closing bracket: the name runs to the line's end
            Line l = headerLine(blanks(), name, "", "", eol());
            l.text.pop_back();
            return l;
        }
        return headerLine(blanks(), name, blanks(), oneOf<std::string>({"", "", " ; mine", "x]"}),
                          eol());
    }
    Line other() {
        return plainLine(Kind::Other, oneOf<std::string>({"just words", "]", "ZVKgauge", "=5"}),
                         eol());
    }
    Line anyLine() {
        switch (below(12)) {
        case 0:
        case 1:
        case 2:
        case 3: return ourEntry();
        case 4:
        case 5: return foreignEntry();
        case 6:
        case 7: return comment();
        case 8:
        case 9: return blank();
        case 10: return header();
        default: return other();
        }
    }

    std::vector<size_t> ourEntries(const FileModel& f) {
        std::vector<size_t> at;
        for (size_t i = 0; i < f.lines.size(); ++i)
            if (f.lines[i].kind == Kind::Entry && isOurKey(f.lines[i].name)) at.push_back(i);
        return at;
    }
    size_t anyIndex(const FileModel& f) {
        return static_cast<size_t>(below(static_cast<int>(f.lines.size())));
    }
    const OurKey& keyOf(const Line& l) {
        for (const OurKey& k : ourKeys)
            if (l.name == k.key) return k;
        return ourKeys.front();
    }

    // One edit of the kind a player makes between two frames; returns what it did.
    std::string edit(FileModel& f, const std::function<FileModel()>& freshFile) {
        int what = below(100);
        if (f.lines.size() > 40) what = 30; // a long file: tidy it up a little
        std::string did;
        if (what < 2) {
            f = FileModel{};
            did = "deleted the file";
        } else if (what < 4) {
            f = freshFile();
            did = "replaced the file";
        } else if (what < 5 && !f.lines.empty()) {
            // An editor that saves with a byte-order mark: the first line is no longer what
            // it was to the profile functions (a header there cannot be found).
            Line& first = f.lines.front();
            first.text = "\xEF\xBB\xBF" + first.text;
            if (first.kind == Kind::Entry) {
                first.name = "\xEF\xBB\xBF" + first.name;
                settle(first);
            } else {
                first.kind = Kind::Other;
            }
            did = "saved with a byte-order mark";
        } else if (what < 30) {
            size_t at = static_cast<size_t>(below(static_cast<int>(f.lines.size()) + 1));
            f.lines.insert(f.lines.begin() + static_cast<long>(at), anyLine());
            did = "added line " + std::to_string(at);
        } else if (what < 45 && !f.lines.empty()) {
            size_t at = anyIndex(f);
            f.lines.erase(f.lines.begin() + static_cast<long>(at));
            did = "deleted line " + std::to_string(at);
        } else if (what < 60 && !ourEntries(f).empty()) {
            size_t at = oneOf(ourEntries(f));
            Line& l = f.lines[at];
            std::string value = valueFor(keyOf(l));
            if (l.bare) l = entryLine("", trimBlanks(l.text), "", "", "", "", l.eol);
            l.text = l.text.substr(0, l.valueAt) + value + trail();
            settle(l);
            did = "changed the value on line " + std::to_string(at);
        } else if (what < 70 && !ourEntries(f).empty()) {
            size_t at = oneOf(ourEntries(f));
            Line& l = f.lines[at];
            std::string value = l.bare ? "" : l.text.substr(l.valueAt);
            l = ourEntry(keyOf(l), value);
            did = "respaced line " + std::to_string(at);
        } else if (what < 85 && !f.lines.empty()) {
            size_t at = anyIndex(f);
            f.lines[at].eol = at + 1 == f.lines.size() && below(3) == 0 ? "" : eol();
            did = "changed the line end of line " + std::to_string(at);
        } else if (what < 92 && f.lines.size() > 1) {
            size_t from = anyIndex(f);
            Line l = f.lines[from];
            f.lines.erase(f.lines.begin() + static_cast<long>(from));
            size_t to = anyIndex(f);
            f.lines.insert(f.lines.begin() + static_cast<long>(to), l);
            did = "moved line " + std::to_string(from) + " to " + std::to_string(to);
        } else {
            f.lines.push_back(ourEntry());
            did = "added a key at the end";
        }
        if (!f.lines.empty()) f.exists = true;
        f.tidy();
        return did;
    }
};

// A file as players keep one: LF lines, comments, blank lines, other sections, keys of ours
// in odd spellings and spacing, in other sections and twice, no line end at the very end.
FileModel playerFile() {
    FileModel f;
    f.exists = true;
    f.lines = {
        plainLine(Kind::Comment, "; my gauge, by hand", "\n"),
        entryLine("", "posx", "", "", "1", "", "\n"), // before any header: unreadable
        headerLine("", "Display", "", "", "\n"),
        entryLine("", "posx", "", "", "1234", "", "\n"),
        plainLine(Kind::Blank, "", "\n"),
        headerLine("  ", "zvkgauge", " ", "  ; the gauge", "\n"),
        entryLine("", "Hide_HUD_Key", " ", " ", "113", "", "\n"),
        entryLine("  ", "posx", " ", "  ", "9990", "   ", "\n"),
        plainLine(Kind::Comment, "; scale=500", "\n"),
        entryLine("", "scale", "", "", "1990", "\t", "\r\n"),
        entryLine("", "posx", "", "", "5000", "", "\n"), // second copy: never read
        entryLine("", "enable_car", "", "", "2", "", "\r"),
        entryLine("", "update_hertz", "", "", "27", " ; fast", "\n"),
        plainLine(Kind::Blank, "", "\n"),
        headerLine("", "ZVKgauge", "", "", "\n"), // second copy of the section
        entryLine("", "load_skin_id", "", "", "3", "", "\n"),
        headerLine("", "Other", "", "", "\r\n"),
        entryLine("", "volume", "", "", "7", "", ""),
    };
    return f;
}

FileModel randomFile(Hand& hand) {
    FileModel f;
    f.exists = true;
    int n = hand.below(20);
    for (int i = 0; i < n; ++i) f.lines.push_back(hand.anyLine());
    size_t at = static_cast<size_t>(hand.below(static_cast<int>(f.lines.size()) + 1));
    f.lines.insert(f.lines.begin() + static_cast<long>(at),
                   {headerLine("", "ZVKgauge", "", "", "\r\n"),
                    entryLine("", "hide_hud_key", "", "", "113", "", "\r\n")});
    f.tidy();
    return f;
}

// One thing the player can do in the menu: an entry and the key that works it.
enum class Press { Select, Left, Right };
struct MenuStep {
    std::vector<std::string> path;
    Press press;
};

void collectSteps(const MenuItem& menu, std::vector<std::string> path, std::vector<MenuStep>& out) {
    for (const MenuItem* c : menu.children) {
        if (!c) continue;
        std::vector<std::string> here = path;
        here.push_back(c->label);
        if (c->kind == MenuItemKind::Submenu)
            collectSteps(*c, here, out);
        else if (c->kind == MenuItemKind::Adjust || c->kind == MenuItemKind::Choice) {
            out.push_back({here, Press::Left});
            out.push_back({here, Press::Right});
        } else
            out.push_back({here, Press::Select});
    }
}

struct Write {
    std::string key, value;
};
struct Expected {
    std::vector<Write> writes;
    bool reloads;
};

// What the entry writes, worked out from memory and the file before it runs.
Expected expectedOf(const MenuItem& item, Press press, const std::string& fileBefore) {
    const std::string& label = item.label;
    static const std::map<std::string, std::string> flips = {
        {"Max speed in red", "enable_max_red_speed"},
        {"Night Light", "enable_night_light"},
        {"Hide in 1st person", "enable_first_view"},
        {"Mileage Counter", "counter_mileage"},
        {"Bicycle HUD", "enable_bicycle"},
        {"Bike HUD", "enable_bike"},
        {"Boat HUD", "enable_boat"},
        {"Car HUD", "enable_car"},
        {"Heli HUD", "enable_heli"},
        {"Plane HUD", "enable_plane"},
        {"Quadbike HUD", "enable_quadbike"},
        {"Train HUD", "enable_train"},
        {"Jetski HUD", "enable_submersible"},
    };
    static const std::map<std::string, Write> fixed = [] {
        std::map<std::string, Write> m = {
            {"kmph", {"speed_units", "1"}},
            {"mph", {"speed_units", "0"}},
            {"m/s", {"speed_units", "2"}},
        };
        for (const SkinEntry& skin : skinTable) // each skin's entry writes its id
            if (skin.id >= 1) m[skin.label] = {"load_skin_id", std::to_string(skin.id)};
        return m;
    }();
    static const struct {
        const char* label;
        const char* key;
        uint32_t missing, upper;
    } fileSteps[] = {{"Scale", "scale", 1000, 2000},
                     {"PosX", "posx", 8500, 10000},
                     {"PosY", "posy", 8500, 100000}};

    if (auto f = flips.find(label); f != flips.end())
        return {{{f->second, *item.intValue == 0 ? "1" : "0"}}, true};
    if (auto f = fixed.find(label); f != fixed.end()) return {{f->second}, true};
    for (const auto& s : fileSteps)
        if (label == s.label) {
            uint32_t stored =
                iniReadInt(fileBefore, "ZVKgauge", s.key, static_cast<int>(s.missing));
            uint32_t next = press == Press::Right ? (stored >= s.upper ? 0 : stored + 20)
                                                  : (stored <= 50 ? 0 : stored - 20);
            return {{{s.key, std::to_string(next)}}, true};
        }
    if (label == "Accuracy") {
        int hertz = Settings.update_hertz + (press == Press::Right ? 1 : -1);
        hertz = hertz < 0 ? 0 : hertz > 28 ? 28 : hertz;
        return {{{"update_hertz", std::to_string(hertz)}}, true};
    }
    if (label == "Run") {
        const int run = (Settings.timer_run + (press == Press::Right ? 1 : 2)) % 3;
        return {{{"timer_run", std::to_string(run)}}, true};
    }
    if (label == "Set to Default")
        return {{{"scale", "1000"}, {"posy", "8500"}, {"posx", "8500"}, {"update_hertz", "28"}},
                true};
    if (label == "READY") return {{}, true};
    return {{}, false}; // the timer's speeds, the board, "Show past times", "Hide speedo"
}

// The file with its line ends shown, for a failure message.
std::string shown(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n\n";
        else
            out += c;
    }
    return out;
}

} // namespace

class MenuFilePromiseTest : public MenuTest {
  protected:
    void putOnDisk(const FileModel& f) {
        if (f.exists)
            writeFile("ZVKgauge.ini", f.bytes());
        else
            std::remove("ZVKgauge.ini");
    }
    std::string onDisk() { return fileExists("ZVKgauge.ini") ? readFile("ZVKgauge.ini") : ""; }

    // The settings loading the file would give, memory left as it is.
    SettingsRecord loadedFromFile() {
        SettingsRecord kept = Settings;
        loadSettings();
        SettingsRecord loaded = Settings;
        Settings = kept;
        return loaded;
    }

    // The keys the menu listens to stay apart, so one press works one entry. A player who
    // puts two of them on one key gets what they asked for; that is not this test's subject.
    // Only an edit that changes what one of them reads as needs a load to tell.
    bool menuKeysApart(const FileModel& before, const FileModel& after) {
        static const char* const names[] = {"hide_hud_key",    "menu_up_key",   "menu_down_key",
                                            "menu_select_key", "menu_back_key", "menu_left_key",
                                            "menu_right_key"};
        bool same = true;
        for (const char* key : names)
            same = same && iniReadInt(before.bytes(), "ZVKgauge", key, -1) ==
                               iniReadInt(after.bytes(), "ZVKgauge", key, -1);
        if (same && before.exists == after.exists) return true;
        SettingsRecord s = loadedFromFile();
        int keys[] = {s.hide_hud_key,  s.menu_up_key,   s.menu_down_key, s.menu_select_key,
                      s.menu_back_key, s.menu_left_key, s.menu_right_key};
        for (size_t i = 0; i < std::size(keys); ++i)
            for (size_t j = i + 1; j < std::size(keys); ++j)
                if (keys[i] == keys[j]) return false;
        return true;
    }

    // Shows the entry highlighted in its open menu. The menu is opened directly: by now the
    // file may name no usable open key, and opening it is not this test's subject.
    MenuItem* show(const MenuStep& s) {
        if (!menuOpen) {
            menuOpen = true;
            menuSlide = 0.0f;
            currentMenu = &rootMenu;
        }
        return highlight(s.path);
    }
    // The key that works it, whichever key the settings in memory name for it.
    void pressFor(const MenuStep& s) {
        press(s.press == Press::Select ? Settings.menu_select_key
              : s.press == Press::Left ? Settings.menu_left_key
                                       : Settings.menu_right_key);
    }
};

TEST_F(MenuFilePromiseTest, EveryLineThePlayerWroteSurvivesTheMenu) {
    constexpr int actionsPerRun = 1000;
    const struct {
        unsigned seed;
        const char* start;
    } runs[] = {{20260712u, "no file"}, {4242u, "a player's file"}, {99u, "a random file"}};

    std::vector<MenuStep> steps;
    collectSteps(rootMenu, {}, steps);
    ASSERT_EQ(steps.size(), skinCount + 35u)
        << "every entry that acts, a skin's each, the adjusters and Run both ways";

    int edits = 0, writes = 0, sameValueSaves = 0, appendedSections = 0;
    for (const auto& run : runs) {
        freshStart();
        std::mt19937 rng(run.seed);
        Hand hand{rng};
        FileModel model;
        if (std::string(run.start) == "a player's file") model = playerFile();
        if (std::string(run.start) == "a random file") model = randomFile(hand);
        auto freshFile = [&] { return hand.below(2) ? playerFile() : randomFile(hand); };
        putOnDisk(model);
        loadSettings();
        ASSERT_TRUE(menuKeysApart(FileModel{}, model)) << run.start;

        std::vector<std::string> history; // the last few things done, for a failure
        for (int a = 0; a < actionsPerRun; ++a) {
            // Zero to three edits by hand between two actions; none is read back until the
            // menu next loads the file.
            for (int e = hand.below(4); e > 0; --e) {
                FileModel before = model;
                std::string did = hand.edit(model, freshFile);
                putOnDisk(model);
                if (!menuKeysApart(before, model)) {
                    model = before;
                    putOnDisk(model);
                    continue;
                }
                ++edits;
                history.push_back("hand: " + did);
            }

            const MenuStep& step =
                steps[static_cast<size_t>(hand.below(static_cast<int>(steps.size())))];
            std::string fileBefore = onDisk();
            ASSERT_EQ(fileBefore, model.bytes());
            SettingsRecord memoryBefore = Settings;
            int pastTimesShownBefore = showPastTimes;
            MenuItem* item = show(step);
            ASSERT_NE(item, nullptr);
            Expected expected = expectedOf(*item, step.press, model.exists ? fileBefore : "");
            bool hadSection = false;
            for (const Line& l : model.lines)
                hadSection = hadSection || (l.kind == Kind::Header && l.name == "zvkgauge");

            std::string what = step.path.back() + (step.press == Press::Left    ? " left"
                                                   : step.press == Press::Right ? " right"
                                                                                : "");
            for (const Write& w : expected.writes) what += " (" + w.key + "=" + w.value + ")";
            history.push_back(what);
            if (history.size() > 12) history.erase(history.begin());
            auto story = [&] {
                std::string s = "seed " + std::to_string(run.seed) + ", action " +
                                std::to_string(a) + "; last steps:\n";
                for (const std::string& h : history) s += "  " + h + "\n";
                return s + "file before:\n" + shown(fileBefore);
            };

            pressFor(step);
            ASSERT_TRUE(frame().errors.empty()) << frame().errors.front();

            for (const Write& w : expected.writes) model.write(w.key, w.value);
            writes += static_cast<int>(expected.writes.size());
            if (!expected.writes.empty() && !hadSection) ++appendedSections;
            std::string fileAfter = onDisk();
            ASSERT_EQ(fileExists("ZVKgauge.ini"), model.exists) << story();
            ASSERT_EQ(shown(fileAfter), shown(model.bytes())) << story();
            sameValueSaves += !expected.writes.empty() && fileAfter == fileBefore;
            for (const Write& w : expected.writes)
                ASSERT_EQ(readSetting(w.key.c_str()), iniParseUint(w.value)) << story();

            if (expected.reloads) {
                ASSERT_EQ(settingsDiff(Settings, loadedFromFile(), false), "") << story();
            } else {
                ASSERT_EQ(settingsDiff(memoryBefore, Settings, false), "") << story();
            }
            if (step.path.back() == "Hide speedo") {
                ASSERT_NE(Settings.hideSpeedo, memoryBefore.hideSpeedo) << story();
            }
            if (step.path.back() == "Show past times") {
                ASSERT_NE(showPastTimes, pastTimesShownBefore) << story();
            }
        }
    }
    // The walk must have reached the cases it is for.
    EXPECT_GT(edits, 3000);
    EXPECT_GT(writes, 2000);
    EXPECT_GT(sameValueSaves, 50) << "saves of the value already there";
    EXPECT_GT(appendedSections, 20) << "saves into a file without the section";
}
