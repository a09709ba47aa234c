/*
 * Records a run's trace lines as a readable JSON file, or compares them with the one recorded
 * before. The caller first shortens paths with relativeToRun and picks fields with goldenFieldsOf,
 * then hands the lines to compareGolden. That writes them through goldenText when the environment
 * asks for it, and otherwise stops at the first line that differs and has firstDifference put it
 * in words.
 */
#include "golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using nlohmann::ordered_json;

ordered_json relativeToRun(ordered_json line, const std::string& workdir) {
    const std::string prefix = workdir + "\\";
    if (line.is_string()) {
        const std::string& s = line.get_ref<const std::string&>();
        // A text that is only the folder and its backslash stays whole, as cutting it would leave
        // nothing.
        if (s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0)
            return s.substr(prefix.size());
        return line;
    }
    // Goes down through lists and objects and replaces each value in place; the keys are left
    // alone.
    if (line.is_structured())
        for (auto& item : line) item = relativeToRun(item, workdir);
    return line;
}

// The first draw, native or field that differs between two lines, for a short message.
static std::string firstDifference(const ordered_json& w, const ordered_json& h) {
    if (!w.is_object() || !h.is_object()) return "golden " + w.dump() + ", now " + h.dump();
    for (auto it = w.begin(); it != w.end(); ++it) {
        if (!h.contains(it.key())) return "\"" + it.key() + "\" is gone";
        const ordered_json& a = it.value();
        const ordered_json& b = h[it.key()];
        if (a == b) continue;
        // The first unequal entry is named by its index. If the shared entries all agree, one list
        // is longer, and the two sizes are the message.
        if (a.is_array() && b.is_array()) {
            for (size_t i = 0; i < a.size() && i < b.size(); ++i)
                if (a[i] != b[i])
                    return it.key() + "[" + std::to_string(i) + "]: golden " + a[i].dump() +
                           ", now " + b[i].dump();
            return it.key() + ": golden has " + std::to_string(a.size()) + " entries, now " +
                   std::to_string(b.size());
        }
        return it.key() + ": golden " + a.dump() + ", now " + b.dump();
    }
    for (auto it = h.begin(); it != h.end(); ++it)
        if (!w.contains(it.key())) return "\"" + it.key() + "\" is new";
    return "";
}

ordered_json goldenFieldsOf(const ordered_json& line, const std::vector<std::string>& fields) {
    if (fields.empty()) return line;
    ordered_json kept = ordered_json::object();
    // The line is the outer loop, so the fields keep the line's order whatever the order of
    // `fields`.
    for (auto it = line.begin(); it != line.end(); ++it)
        for (const std::string& field : fields)
            if (it.key() == field) kept[it.key()] = it.value();
    return kept;
}

std::string goldenText(const std::vector<ordered_json>& lines) {
    std::string out = "[\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        const ordered_json& line = lines[i];
        out += "{";
        bool first = true;
        for (auto it = line.begin(); it != line.end(); ++it) {
            const ordered_json& value = it.value();
            // An empty list stays on the first line as [], like a plain value.
            const bool list = value.is_array() && !value.empty();
            // The frame's own fields on its first line; each list on lines of its own.
            out += first ? "" : list ? ",\n " : ",";
            first = false;
            out += ordered_json(it.key()).dump() + ":";
            if (!list) {
                out += value.dump();
                continue;
            }
            out += "[";
            for (size_t j = 0; j < value.size(); ++j)
                out += (j ? ",\n  " : "\n  ") + value[j].dump();
            out += "]";
        }
        out += i + 1 < lines.size() ? "},\n" : "}\n";
    }
    return out + "]\n";
}

std::string compareGolden(const std::vector<ordered_json>& lines, const std::string& goldenPath) {
    const char* update = std::getenv("ZVK_UPDATE_GOLDEN");
    // Unset, empty and "0" all mean compare; any other value records.
    if (update && *update && std::string(update) != "0") {
        std::ofstream out(goldenPath, std::ios::binary);
        out << goldenText(lines);
        return out ? "" : "cannot write the golden trace " + goldenPath;
    }
    std::ifstream in(goldenPath, std::ios::binary);
    if (!in) return "no golden trace at " + goldenPath + " (record it with ZVK_UPDATE_GOLDEN=1)";
    // Parsing without exceptions gives a discarded value on bad JSON. That is not an array either,
    // so the next test reports both cases.
    ordered_json want = ordered_json::parse(in, nullptr, false);
    if (!want.is_array()) return goldenPath + " is not a JSON array of trace lines";
    // Runs to the longer of the two, so that a missing or an extra line is reported once the
    // shared lines have agreed.
    for (size_t i = 0; i < want.size() || i < lines.size(); ++i) {
        if (i >= want.size()) return "the run has more lines than the golden trace";
        if (i >= lines.size()) return "the run has fewer lines than the golden trace";
        // Through the same text as the file, so numbers compare as they were written.
        ordered_json have = ordered_json::parse(lines[i].dump());
        if (want[i] == have) continue;
        std::ostringstream message;
        message << "trace line " << i + 1 << " differs from " << goldenPath << ": "
                << firstDifference(want[i], have)
                << " (review the change; record it with ZVK_UPDATE_GOLDEN=1)";
        return message.str();
    }
    return "";
}
