#include "check.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

using nlohmann::json;

// Every field of `want` is in `have` with the same value; numbers agree to float precision;
// a wanted text "...tail" matches any text ending in "tail".
static bool matches(const json& have, const json& want) {
    if (want.is_string() && have.is_string()) {
        const std::string& w = want.get_ref<const std::string&>();
        const std::string& h = have.get_ref<const std::string&>();
        if (w.rfind("...", 0) == 0)
            return h.size() >= w.size() - 3 &&
                   h.compare(h.size() - (w.size() - 3), w.size() - 3, w, 3) == 0;
        return h == w;
    }
    if (want.is_number() && have.is_number()) {
        double a = have.get<double>(), b = want.get<double>();
        return std::fabs(a - b) <= 1e-5 * std::fmax(1.0, std::fabs(b));
    }
    if (want.is_object()) {
        if (!have.is_object()) return false;
        for (auto it = want.begin(); it != want.end(); ++it)
            if (!have.contains(it.key()) || !matches(have[it.key()], it.value())) return false;
        return true;
    }
    if (want.is_array()) {
        if (!have.is_array() || have.size() != want.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!matches(have[i], want[i])) return false;
        return true;
    }
    return have == want;
}

// A native of the frame: "0xHASH" matches every call of it, "0xHASH(1,0)" only a call with
// exactly these arguments as the trace writes them.
static bool calls(const json& frame, const std::string& call) {
    for (const json& n : frame["natives"]) {
        const std::string& have = n.get_ref<const std::string&>();
        if (have == call) return true;
        if (call.find('(') == std::string::npos && have.rfind(call + "(", 0) == 0) return true;
    }
    return false;
}

// A full pass begins by asking for the player; a light pass asks nothing of the game.
static bool fullPass(const json& frame) { return calls(frame, "0x4F8644AF03D0E0D6"); }

// The rectangles and texts of a frame, in order: what a light pass draws again.
static json listedDraws(const json& frame) {
    json out = json::array();
    for (const json& d : frame["draws"])
        if (d["type"] == "rect" || d["type"] == "text") out.push_back(d);
    return out;
}

// A light frame draws exactly the rectangles and texts of the last full pass before it, with
// every argument the same, and nothing else.
static bool replaysLastFull(const std::vector<json>& trace, const json& frame) {
    const json* full = nullptr;
    for (const json& line : trace) {
        if (&line == &frame) break;
        if (fullPass(line)) full = &line;
    }
    return full && frame["draws"] == listedDraws(*full);
}

static int countDraws(const json& frame, const json& want) {
    int n = 0;
    for (const json& d : frame["draws"]) n += matches(d, want);
    return n;
}

static std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file in the run's working folder, compared with a file from the repository.
static std::string checkFile(const json& e, const std::string& workdir,
                             const std::string& sourceDir) {
    std::string name = e["file"].get<std::string>();
    bool ok;
    std::string have = readFile(workdir + "/" + name, ok);
    if (e.contains("exists") && e["exists"].get<bool>() != ok)
        return name + (ok ? " exists" : " is missing");
    if (!ok) return e.value("exists", true) ? name + " is missing" : "";
    if (e.contains("text") && have != e["text"].get<std::string>())
        return name + " holds \"" + have + "\"";
    for (const json& part : e.value("contains", json::array()))
        if (have.find(part.get<std::string>()) == std::string::npos)
            return name + " lacks \"" + part.get<std::string>() + "\"; it holds:\n" + have;
    for (const json& part : e.value("lacks", json::array()))
        if (have.find(part.get<std::string>()) != std::string::npos)
            return name + " holds \"" + part.get<std::string>() + "\"";
    if (e.contains("sameAs")) {
        bool found;
        std::string want = readFile(sourceDir + "/" + e["sameAs"].get<std::string>(), found);
        if (!found) return "cannot read " + e["sameAs"].get<std::string>();
        if (have != want) return name + " differs from " + e["sameAs"].get<std::string>();
    }
    return "";
}

static std::string describe(const json& e) {
    return e.contains("why") ? e["why"].get<std::string>() : e.dump();
}

std::vector<std::string> checkTrace(const std::vector<json>& trace, const json& expect,
                                    const std::string& workdir, const std::string& sourceDir) {
    std::vector<std::string> failures;
    for (const json& e : expect) {
        if (e.contains("file")) {
            std::string problem = checkFile(e, workdir, sourceDir);
            if (!problem.empty()) failures.push_back(describe(e) + ": " + problem);
            continue;
        }
        // Which frames: the load, one frame, an inclusive range, or every frame.
        std::vector<const json*> frames;
        const json sel = e.value("frames", json());
        for (const json& line : trace) {
            int f = line["frame"].get<int>();
            bool take = sel.is_null()     ? f >= 0
                        : sel.is_string() ? (sel == "load" && f == -1)
                        : sel.is_number() ? f == sel.get<int>()
                                          : f >= sel.at(0).get<int>() && f <= sel.at(1).get<int>();
            // "pass": "full" or "light" keeps only the frames of that kind.
            if (take && e.contains("pass")) take = fullPass(line) == (e["pass"] == "full");
            if (take) frames.push_back(&line);
        }
        if (frames.empty()) {
            failures.push_back(describe(e) + ": the trace has none of these frames");
            continue;
        }
        bool any = e.value("any", false);
        int held = 0;
        std::string firstMiss;
        for (const json* f : frames) {
            bool ok;
            if (e.contains("wait"))
                ok = (*f)["wait"] == e["wait"];
            else if (e.contains("fullPasses")) {
                // A list of frames, or {"every": N}: every Nth frame from the first chosen.
                const json& want = e["fullPasses"];
                const int number = (*f)["frame"].get<int>();
                bool listed = false;
                if (want.is_object())
                    listed = (number - (*frames.front())["frame"].get<int>()) %
                                 want.at("every").get<int>() ==
                             0;
                else
                    for (const json& n : want) listed = listed || n.get<int>() == number;
                ok = fullPass(*f) == listed;
            } else if (e.contains("replaysLastFull"))
                ok = replaysLastFull(trace, *f);
            else if (e.contains("calls"))
                ok = calls(*f, e["calls"].get<std::string>());
            else if (e.contains("notCalls"))
                ok = !calls(*f, e["notCalls"].get<std::string>());
            else if (e.contains("drawCount"))
                ok = countDraws(*f, e.value("of", json::object())) == e["drawCount"].get<int>();
            else if (e.contains("draw"))
                ok = countDraws(*f, e["draw"]) > 0;
            else if (e.contains("noDraw"))
                ok = countDraws(*f, e["noDraw"]) == 0;
            else if (e.contains("line"))
                ok = matches(*f, e["line"]);
            else if (e.contains("lineLacks"))
                ok = !f->contains(e["lineLacks"].get<std::string>());
            else if (e.contains("createdCount"))
                ok = static_cast<int>(f->value("created", json::array()).size()) ==
                     e["createdCount"].get<int>();
            else if (e.contains("allCreated")) {
                ok = true;
                for (const json& c : f->value("created", json::array()))
                    ok = ok && matches(c, e["allCreated"]);
            } else if (e.contains("created")) {
                ok = false;
                for (const json& c : f->value("created", json::array()))
                    ok = ok || matches(c, e["created"]);
            } else
                throw std::runtime_error("expectation with nothing to check: " + e.dump());
            held += ok;
            if (!ok && firstMiss.empty())
                firstMiss = "frame " + std::to_string((*f)["frame"].get<int>());
        }
        bool pass = any ? held > 0 : held == static_cast<int>(frames.size());
        if (!pass)
            failures.push_back(describe(e) + ": fails" +
                               (any ? " on every frame" : " at " + firstMiss));
    }
    return failures;
}
