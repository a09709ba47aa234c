// The INI reader and writer on any bytes as the settings file.
//
// Reading never faults. For every key of the settings table, a write of a decimal value (as
// the plugin writes them) reads back as that value, changes no line but the key's own (a
// line end added to a last line that had none, before a new key, aside), and writing the
// value a key already holds leaves the file byte for byte.
#include "fuzz_check.h"
#include "platform/ini.h"
#include "settings/settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {
const char* const section = "ZVKgauge";

// Lines with their line ends, split as the profile functions split them: CRLF, LF or CR.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        if (end < text.size() && text[end] == '\r') ++end;
        if (end < text.size() && text[end] == '\n') ++end;
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

bool hasLineEnd(std::string_view line) {
    return !line.empty() && (line.back() == '\n' || line.back() == '\r');
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The line names `key`: the text before its '=' (or the whole line), blanks trimmed.
bool namesKey(std::string_view line, std::string_view key) {
    while (hasLineEnd(line)) line.remove_suffix(1);
    line = line.substr(0, line.find('='));
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.size() != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (lower(line[i]) != lower(key[i])) return false;
    return true;
}

// `after` is `before` with only the key's line changed, or one new entry (or a new section
// holding it) inserted, after a line end added to the line before it if that one had none.
void checkOnlyTheKeysLineChanged(std::string_view before, std::string_view after,
                                 std::string_view key, std::string_view value) {
    std::vector<std::string_view> a = lines(before), b = lines(after);
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    std::vector<std::string_view> removed(a.begin() + head, a.end() - tail);
    std::vector<std::string_view> added(b.begin() + head, b.end() - tail);
    FUZZ_CHECK(removed.size() <= 1, "the write changed more than one line of the file");
    if (removed.size() == 1 && !hasLineEnd(removed[0]) && !added.empty() &&
        added[0] == std::string(removed[0]) + "\r\n") {
        removed.clear();
        added.erase(added.begin());
    }
    std::string entry = std::string(key) + "=" + std::string(value) + "\r\n";
    if (removed.empty()) {
        bool newEntry = added.size() == 1 && added[0] == entry;
        bool newSection = added.size() == 2 && added[0] == "[" + std::string(section) + "]\r\n" &&
                          added[1] == entry && tail == 0;
        FUZZ_CHECK(added.empty() || newEntry || newSection,
                   "the write added something other than the key's entry");
        return;
    }
    FUZZ_CHECK(added.size() == 1, "the write replaced one line by several");
    FUZZ_CHECK(namesKey(removed[0], key) && namesKey(added[0], key),
               "the write replaced a line that was not the key's");
    FUZZ_CHECK(hasLineEnd(removed[0]) == hasLineEnd(added[0]),
               "the write changed the line end of the key's line");
}

uint32_t fnv1a(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// A decimal value as the plugin writes it: no sign, no leading zeros, at most 9 digits.
bool isWrittenForm(std::string_view text) {
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    // Names that are not the plugin's must not upset the reader either.
    iniReadInt(file, "", "", 0);
    iniReadInt(file, "[", "=", 0);

    for (const char* key : settingsKeys) {
        iniReadInt(file, section, key, -1);

        // The value the file holds, written back as it stands, changes nothing.
        IniValue held = iniFindValue(file, section, key);
        bool quoted = held.found && held.text.data() > file.data() &&
                      (held.text.data()[-1] == '"' || held.text.data()[-1] == '\'');
        if (held.found && !quoted && isWrittenForm(held.text))
            FUZZ_CHECK(iniWriteString(file, section, key, held.text) == file,
                       "writing the value already there changed the file");
    }

    // Writes of a few keys and values picked from the file's hash, so that every input of the
    // corpus is a plain INI file; the keys differ only in name, so a few per input are enough.
    uint32_t seed = fnv1a(file);
    for (uint32_t round = 0; round < 4; ++round) {
        uint32_t mixed = (seed ^ round * 2654435761u) * 2246822519u;
        const char* key = settingsKeys[(mixed >> 8) % settingsKeyCount];
        static const uint32_t widths[] = {10u,      100u,      1000u,      10000u,     100000u,
                                          1000000u, 10000000u, 100000000u, 1000000000u};
        std::string value = std::to_string((mixed >> 4) % widths[mixed % 9]);
        std::string written = iniWriteString(file, section, key, value);
        FUZZ_CHECK(iniReadInt(written, section, key, -1) == std::stoul(value),
                   "the written value does not read back");
        checkOnlyTheKeysLineChanged(file, written, key, value);
        FUZZ_CHECK(iniWriteString(written, section, key, value) == written,
                   "writing the same value twice changed the file");
    }
    return 0;
}
