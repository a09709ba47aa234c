/*
 * Holds a recorded trace against a scenario's expectations and turns what fails into messages.
 * checkTrace takes the expectations in order: one about a file goes to checkFile, the others
 * choose frames and put them through holds or through one of the two checks of full and light
 * passes. The draw, sprite, texture and line checks share matches, which asks only for the wanted
 * fields, and on a miss closest finds the nearest thing to show instead. Whether a frame is a full
 * pass is read from its native calls alone. No state is kept between calls.
 */
#include "check.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

using nlohmann::json;

// Every field of `want` is in `have` with the same value; numbers agree to float precision;
// a wanted text "...tail" matches any text ending in "tail".
static bool matches(const json& have, const json& want) {
    // The tail is the wanted text without its three dots. For "...cab.png" it is 7 long, so
    // "x/cab.png", 9 long, is compared from position 2. The size test comes first, as a text
    // shorter than the tail would make that position wrap round.
    if (want.is_string() && have.is_string()) {
        const std::string& w = want.get_ref<const std::string&>();
        const std::string& h = have.get_ref<const std::string&>();
        if (w.rfind("...", 0) == 0)
            return h.size() >= w.size() - 3 &&
                   h.compare(h.size() - (w.size() - 3), w.size() - 3, w, 3) == 0;
        return h == w;
    }
    // The tolerance is relative above 1 and absolute below it: a wanted 200 allows 0.002 either
    // way, a wanted 0.5 allows 0.00001. Integers and floats compare with each other here.
    if (want.is_number() && have.is_number()) {
        double a = have.get<double>(), b = want.get<double>();
        return std::fabs(a - b) <= 1e-5 * std::fmax(1.0, std::fabs(b));
    }
    // Fields that only the frame has are ignored, so an empty wanted object matches any object.
    if (want.is_object()) {
        if (!have.is_object()) return false;
        // The contains test must come first: [] on a const json does not check that the key is
        // there.
        for (auto it = want.begin(); it != want.end(); ++it)
            if (!have.contains(it.key()) || !matches(have[it.key()], it.value())) return false;
        return true;
    }
    if (want.is_array()) {
        // Lists must agree in length and order, but their entries are matched by these same loose
        // rules, so an object in a list may name just some of its fields.
        if (!have.is_array() || have.size() != want.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!matches(have[i], want[i])) return false;
        return true;
    }
    // Booleans and nulls end here, and so do values of different kinds, such as a wanted text
    // against a number, which are unequal.
    return have == want;
}

// A native of the frame: "0xHASH" matches every call of it, "0xHASH(1,0)" only a call with
// exactly these arguments as the trace writes them.
static bool calls(const json& frame, const std::string& call) {
    for (const json& n : frame["natives"]) {
        const std::string& have = n.get_ref<const std::string&>();
        if (have == call) return true;
        // The added "(" makes the whole hash count: "0xAB" finds "0xAB(1,0)" but not "0xABC(1,0)".
        if (call.find('(') == std::string::npos && have.rfind(call + "(", 0) == 0) return true;
    }
    return false;
}

// A full pass begins by asking for the player; a light pass asks nothing of the game.
static bool fullPass(const json& frame) { return calls(frame, "0x4F8644AF03D0E0D6"); }

// The rectangles and texts of a frame, in order: what a light pass draws again.
static json listedDraws(const json& frame) {
    json out = json::array();
    // The draws are copied whole, since replaysLastFull compares them with every field and not by
    // matches.
    for (const json& d : frame["draws"])
        if (d["type"] == "rect" || d["type"] == "text") out.push_back(d);
    return out;
}

// A light frame draws exactly the rectangles and texts of the last full pass before it, with
// every argument the same, and nothing else.
static bool replaysLastFull(const std::vector<json>& trace, const json& frame) {
    // Finds the frame by its address, so it must be an element of the trace itself; a copy would
    // never stop the loop, and a later full pass would be taken.
    const json* full = nullptr;
    for (const json& line : trace) {
        if (&line == &frame) break;
        if (fullPass(line)) full = &line;
    }
    // The light frame's whole draw list is compared, so a texture drawn there fails the check too.
    // With no full pass before the frame there is nothing to replay, and the check fails.
    return full && frame["draws"] == listedDraws(*full);
}

// Each match adds one; with an empty object wanted, this counts all the draw objects of the frame.
static int countDraws(const json& frame, const json& want) {
    int n = 0;
    for (const json& d : frame["draws"]) n += matches(d, want);
    return n;
}

static std::string frameName(const json& frame) {
    // The load is recorded as frame -1, ahead of frame 0.
    const int f = frame["frame"].get<int>();
    return f < 0 ? "the load" : "frame " + std::to_string(f);
}

// The fields of `want` that `have` lacks or holds otherwise, as "colour, pos".
static std::string differingFields(const json& have, const json& want) {
    std::string out;
    // Only the top-level fields are named: a difference deep inside a nested value shows as the
    // field that holds it.
    for (auto it = want.begin(); it != want.end(); ++it)
        if (!have.contains(it.key()) || !matches(have[it.key()], it.value()))
            out += (out.empty() ? "" : ", ") + it.key();
    return out;
}

// Uses the same test as differingFields, so the number that ranks a candidate in closest agrees
// with the fields the message then names.
static int countDiffering(const json& have, const json& want) {
    int n = 0;
    for (auto it = want.begin(); it != want.end(); ++it)
        n += !have.contains(it.key()) || !matches(have[it.key()], it.value());
    return n;
}

// How far apart two "pos" fields are; infinite when either has none.
static double distance(const json& have, const json& want) {
    // Infinity keeps items without a two-number position behind those that have one, yet leaves
    // them as candidates.
    if (!have.contains("pos") || !want.contains("pos") || !have["pos"].is_array() ||
        !want["pos"].is_array() || have["pos"].size() != 2 || want["pos"].size() != 2)
        return INFINITY;
    const double dx = have["pos"][0].get<double>() - want["pos"][0].get<double>();
    const double dy = have["pos"][1].get<double>() - want["pos"][1].get<double>();
    return std::sqrt(dx * dx + dy * dy);
}

// Of `items`, the one of the wanted kind (a draw's "type") that comes nearest: the nearest
// in position, then the one that differs in the fewest fields; nullptr when there is none.
static const json* closest(const json& items, const json& want) {
    const json* best = nullptr;
    double bestDistance = INFINITY;
    int bestDiffering = 0;
    for (const json& item : items) {
        // Items of another type are never offered, however near they are. Sprites and textures
        // wanted without a "type" skip this filter.
        if (want.contains("type") && item.value("type", "") != want["type"]) continue;
        const double d = distance(item, want);
        const int n = countDiffering(item, want);
        // When no position can be compared, all distances are infinite and equal, so the number of
        // differing fields decides alone. On a full tie the earlier item stays.
        if (!best || d < bestDistance || (d == bestDistance && n < bestDiffering)) {
            best = &item;
            bestDistance = d;
            bestDiffering = n;
        }
    }
    return best;
}

// What the frame has instead of a draw (or a created texture) like `want`.
static std::string nearestInstead(const json& items, const json& want, const json& frame,
                                  const char* noun) {
    // The kind carries its own trailing space, so the sentence reads right with it ("no rect
    // draw") and without it ("no draw").
    const std::string kind = want.contains("type") ? want["type"].get<std::string>() + " " : "";
    const json* near = closest(items, want);
    if (!near) return frameName(frame) + " has no " + kind + noun;
    return "the closest " + kind + noun + " in " + frameName(frame) + ", differing in " +
           differingFields(*near, want) + ": " + near->dump();
}

// Lists the calls of the same native whatever their arguments: asked for "0xAB(1,0)", it also
// gives "0xAB(2,0)". That shows a reader whether the native was missing or only called
// differently.
static std::string callsOf(const json& frame, const std::string& call) {
    const std::string hash = call.substr(0, call.find('('));
    std::string out;
    for (const json& n : frame["natives"]) {
        const std::string& have = n.get_ref<const std::string&>();
        if (have == hash || have.rfind(hash + "(", 0) == 0) out += (out.empty() ? "" : ", ") + have;
    }
    return out;
}

// The check of one expectation on one frame: true when it holds; otherwise `got` says what
// the frame has instead.
static bool holds(const json& e, const json& f, std::string& got) {
    // The first key found decides, so an expectation holds one kind of check, and the order here
    // must stay that of expected. Some branches fill `got` even when the check holds; checkTrace
    // reads it only after a miss.
    const std::string at = frameName(f);
    if (e.contains("wait")) {
        const bool waits = f.contains("wait") && !f["wait"].is_null();
        got = at + " waits " + (waits ? f["wait"].dump() + " ms" : "not at all");
        // A frame without a wait reads as null, so an expected wait of null holds when the frame
        // does not wait. The comparison is exact, without the tolerance of matches.
        return f.value("wait", json()) == e["wait"];
    }
    if (e.contains("calls")) {
        const std::string call = e["calls"].get<std::string>();
        const std::string same = callsOf(f, call);
        // Tells two misses apart: the native was not called at all, or it was called with other
        // arguments.
        got = same.empty() ? at + " never calls " + call.substr(0, call.find('('))
                           : at + " calls it only as " + same;
        return calls(f, call);
    }
    if (e.contains("notCalls")) {
        got = at + " calls " + callsOf(f, e["notCalls"].get<std::string>());
        return !calls(f, e["notCalls"].get<std::string>());
    }
    // "of" narrows what is counted; left out, it is the empty object, so all draws count.
    if (e.contains("drawCount")) {
        const int n = countDraws(f, e.value("of", json::object()));
        got = at + " has " + std::to_string(n);
        return n == e["drawCount"].get<int>();
    }
    if (e.contains("draw")) {
        // The nearest draw is worked out before the result is known, and is of use only when
        // nothing matched.
        got = nearestInstead(f["draws"], e["draw"], f, "draw");
        return countDraws(f, e["draw"]) > 0;
    }
    if (e.contains("noDraw")) {
        for (const json& d : f["draws"])
            if (matches(d, e["noDraw"])) {
                got = at + " draws " + d.dump();
                return false;
            }
        return true;
    }
    // Gathers all the differing fields in one message. `got` is also the result here, so it must
    // come in empty; checkTrace hands over a fresh text for each frame.
    if (e.contains("line")) {
        for (auto it = e["line"].begin(); it != e["line"].end(); ++it)
            if (!f.contains(it.key()) || !matches(f[it.key()], it.value()))
                got +=
                    (got.empty() ? at + " has " : ", ") +
                    (f.contains(it.key()) ? it.key() + " " + f[it.key()].dump() : "no " + it.key());
        return got.empty();
    }
    if (e.contains("lineLacks")) {
        const std::string key = e["lineLacks"].get<std::string>();
        if (f.contains(key)) got = at + " has " + key + " " + f[key].dump();
        return !f.contains(key);
    }
    if (e.contains("lineHoldsNone")) {
        // Each named list of the line holds none of these values; a list the trace leaves out
        // (it writes none that is empty) holds none.
        for (auto it = e["lineHoldsNone"].begin(); it != e["lineHoldsNone"].end(); ++it) {
            // A lone value in place of a list is a mistake in the scenario, not a failed check, so
            // it throws; nothing in checkTrace catches it.
            if (!it.value().is_array())
                throw std::runtime_error("lineHoldsNone takes lists of values: " + e.dump());
            if (!f.contains(it.key())) continue;
            json held = json::array();
            for (const json& v : f[it.key()])
                for (const json& w : it.value())
                    if (v == w) held.push_back(v);
            if (!held.empty())
                got += (got.empty() ? at + " has " : ", ") + it.key() + " holding " + held.dump();
        }
        return got.empty();
    }
    // A frame without the list counts as having no sprites, so an expected count of 0 can hold on
    // it.
    const json onScreen = f.value("onScreen", json::array());
    if (e.contains("onScreenCount")) {
        const json want = e.value("of", json::object());
        int n = 0;
        for (const json& s : onScreen) n += matches(s, want);
        got = at + " has " + std::to_string(n) + (onScreen.empty() ? "" : ": " + onScreen.dump());
        return n == e["onScreenCount"].get<int>();
    }
    if (e.contains("onScreen")) {
        for (const json& s : onScreen)
            if (matches(s, e["onScreen"])) return true;
        got = nearestInstead(onScreen, e["onScreen"], f, "sprite on screen");
        return false;
    }
    const json created = f.value("created", json::array());
    if (e.contains("createdCount")) {
        got = at + " creates " + std::to_string(created.size());
        return static_cast<int>(created.size()) == e["createdCount"].get<int>();
    }
    // Holds on a frame that creates no texture; pair it with createdCount where some must be
    // created.
    if (e.contains("allCreated")) {
        for (const json& c : created)
            if (!matches(c, e["allCreated"])) {
                got = at + " creates, differing in " + differingFields(c, e["allCreated"]) + ": " +
                      c.dump();
                return false;
            }
        return true;
    }
    if (e.contains("created")) {
        for (const json& c : created)
            if (matches(c, e["created"])) return true;
        got = nearestInstead(created, e["created"], f, "created texture");
        return false;
    }
    // Reached when none of the known keys is present, for example when one is misspelt. Throwing
    // keeps such an expectation from passing unnoticed.
    throw std::runtime_error("expectation with nothing to check: " + e.dump());
}

// The expectation in words, for a failure's message.
static std::string expected(const json& e) {
    // The keys are tried in the order checkTrace and holds try them, so the words describe the
    // check that was really made. The last line needs no test: holds has already thrown for an
    // expectation with none of these keys.
    if (e.contains("fullPasses")) return "full passes on " + e["fullPasses"].dump() + " only";
    if (e.contains("replaysLastFull")) return "the last full pass's rectangles and texts again";
    if (e.contains("wait")) return "a wait of " + e["wait"].dump() + " ms";
    if (e.contains("calls")) return "a call of " + e["calls"].get<std::string>();
    if (e.contains("notCalls")) return "no call of " + e["notCalls"].get<std::string>();
    if (e.contains("drawCount"))
        return e["drawCount"].dump() + " draws like " + e.value("of", json::object()).dump();
    if (e.contains("draw")) return "a draw like " + e["draw"].dump();
    if (e.contains("noDraw")) return "no draw like " + e["noDraw"].dump();
    if (e.contains("line")) return "the frame's line holding " + e["line"].dump();
    if (e.contains("lineLacks")) return "no " + e["lineLacks"].get<std::string>() + " in the line";
    if (e.contains("lineHoldsNone"))
        return "the line's lists holding none of " + e["lineHoldsNone"].dump();
    if (e.contains("onScreenCount"))
        return e["onScreenCount"].dump() + " sprites on screen like " +
               e.value("of", json::object()).dump();
    if (e.contains("onScreen")) return "a sprite on screen like " + e["onScreen"].dump();
    if (e.contains("createdCount")) return e["createdCount"].dump() + " textures created";
    if (e.contains("allCreated")) return "every texture created like " + e["allCreated"].dump();
    return "a texture created like " + e["created"].dump();
}

static std::string readFile(const std::string& path, bool& ok) {
    // Binary mode keeps line ends as they are on disk, so sizes and byte positions in messages are
    // the file's own. A file that cannot be opened gives "" with `ok` false, while an empty one
    // gives "" with `ok` true.
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where two texts part, as "N bytes against M, first apart at byte K".
static std::string whereApart(const std::string& have, const std::string& want) {
    // Stops at the end of the shorter text: "abc" against "abcd" gives 3 bytes against 4, first
    // apart at byte 3.
    size_t i = 0;
    while (i < have.size() && i < want.size() && have[i] == want[i]) ++i;
    return std::to_string(have.size()) + " bytes against " + std::to_string(want.size()) +
           ", first apart at byte " + std::to_string(i);
}

// The line of `text` that holds the byte at `at`.
static std::string lineAround(const std::string& text, size_t at) {
    const size_t before = text.rfind('\n', at);
    const size_t begin = before == std::string::npos ? 0 : before + 1;
    const size_t end = text.find('\n', at);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A file in the run's working folder, compared with a file from the repository.
static std::string checkFile(const json& e, const std::string& workdir,
                             const std::string& sourceDir) {
    std::string name = e["file"].get<std::string>();
    bool ok;
    std::string have = readFile(workdir + "/" + name, ok);
    // Unlike the frame checks, the keys of a file expectation add up: each one present is tested
    // in turn, and the first that fails gives the message.
    if (e.contains("exists") && e["exists"].get<bool>() != ok)
        return ok ? name + " exists, expected to be absent" : name + " is missing";
    // Only a file that could not be read gets here. If "exists" is false, its absence is what was
    // wanted and the other keys are not looked at; without "exists" the file is required.
    if (!ok) return e.value("exists", true) ? name + " is missing" : "";
    if (e.contains("text") && have != e["text"].get<std::string>())
        return name + " holds \"" + have + "\", expected \"" + e["text"].get<std::string>() +
               "\" (" + whereApart(have, e["text"].get<std::string>()) + ")";
    for (const json& part : e.value("contains", json::array()))
        if (have.find(part.get<std::string>()) == std::string::npos)
            return name + " lacks \"" + part.get<std::string>() + "\"; it holds:\n" + have;
    for (const json& part : e.value("lacks", json::array())) {
        const size_t at = have.find(part.get<std::string>());
        if (at != std::string::npos)
            return name + " holds \"" + part.get<std::string>() + "\", expected to lack it: \"" +
                   lineAround(have, at) + "\"";
    }
    if (e.contains("sameAs")) {
        bool found;
        std::string want = readFile(sourceDir + "/" + e["sameAs"].get<std::string>(), found);
        // An unreadable reference file is a failure of its own, so it is not mistaken for an empty
        // one.
        if (!found) return "cannot read " + e["sameAs"].get<std::string>();
        if (have != want)
            return name + " differs from " + e["sameAs"].get<std::string>() + ": " +
                   whereApart(have, want);
    }
    return "";
}

// A scenario's choice of frames in words.
static std::string framesName(const json& sel) {
    // Tells the forms apart as checkTrace does when it chooses frames; a new form of choice has to
    // be added in both.
    if (sel.is_null()) return "every frame";
    if (sel.is_string()) return "the load";
    if (sel.is_number()) return "frame " + sel.dump();
    return "frames " + sel.at(0).dump() + " to " + sel.at(1).dump();
}

// The scenario's own reason opens the message; without one, the raw expectation does.
static std::string describe(const json& e) {
    return e.contains("why") ? e["why"].get<std::string>() : e.dump();
}

// An expectation adds at most one message, however many frames break it, so the caller can take
// the failures from the number of checks to count those that passed.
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
        // With no choice given, the load stays out, as its number is -1; "load" or a range that
        // begins at -1 takes it in.
        for (const json& line : trace) {
            int f = line["frame"].get<int>();
            bool take = sel.is_null()     ? f >= 0
                        : sel.is_string() ? (sel == "load" && f == -1)
                        : sel.is_number() ? f == sel.get<int>()
                                          : f >= sel.at(0).get<int>() && f <= sel.at(1).get<int>();
            // "pass": "full" or "light" keeps only the frames of that kind.
            if (take && e.contains("pass")) take = fullPass(line) == (e["pass"] == "full");
            // Points into the trace instead of copying, because replaysLastFull knows a frame by
            // its address.
            if (take) frames.push_back(&line);
        }
        // An empty choice must fail here: further down, 0 frames held out of 0 would count as a
        // pass. It also happens when "pass" has filtered out all the chosen frames.
        if (frames.empty()) {
            const std::string has = trace.empty() ? "no frame"
                                                  : "frames " + trace.front()["frame"].dump() +
                                                        " to " + trace.back()["frame"].dump();
            failures.push_back(describe(e) + ": the trace has not " + framesName(sel) +
                               " (it holds " + has + ")");
            continue;
        }
        // With "any" one frame that holds is enough; otherwise all the chosen frames must hold.
        bool any = e.value("any", false);
        int held = 0;
        std::string firstMiss, got;
        for (const json* f : frames) {
            std::string instead;
            bool ok;
            if (e.contains("fullPasses")) {
                // A list of frames, or {"every": N}: every Nth frame from the first chosen.
                const json& want = e["fullPasses"];
                // With {"every": 10} on frames 5 to 30, the full passes are due on 5, 15 and 25.
                const int number = (*f)["frame"].get<int>();
                bool listed = false;
                if (want.is_object())
                    listed = (number - (*frames.front())["frame"].get<int>()) %
                                 want.at("every").get<int>() ==
                             0;
                else
                    for (const json& n : want) listed = listed || n.get<int>() == number;
                // Works both ways: a full pass on a frame not listed fails just as a light pass on
                // a listed one does.
                ok = fullPass(*f) == listed;
                instead = frameName(*f) + (fullPass(*f) ? " is a full pass" : " is a light pass");
            } else if (e.contains("replaysLastFull")) {
                ok = replaysLastFull(trace, *f);
                instead =
                    frameName(*f) + " draws other rectangles or texts than the last full pass";
            } else {
                ok = holds(e, *f, instead);
            }
            held += ok;
            // Keeps the first miss only. frameName never returns an empty text, so an empty
            // firstMiss means that none was seen yet.
            if (!ok && firstMiss.empty()) {
                firstMiss = frameName(*f);
                got = instead;
            }
        }
        bool pass = any ? held > 0 : held == static_cast<int>(frames.size());
        if (!pass)
            failures.push_back(describe(e) + ": fails" +
                               (any ? " on each of " + framesName(sel) : " at " + firstMiss) +
                               "\n  expected " + expected(e) + "\n  " + got);
    }
    return failures;
}

std::string checkSpritesOfFullFrames(const std::vector<json>& trace) {
    for (const json& f : trace) {
        // Light passes are skipped, since they leave the sprites of the full pass on screen
        // without drawing them again.
        if (!fullPass(f)) continue;
        for (const json& s : f.value("onScreen", json::array())) {
            bool drawn = false;
            for (const json& d : f["draws"]) {
                const json colour = d.value("colour", json::array());
                // A sprite counts as drawn when a texture draw of this frame has its id and index
                // and a fourth colour value above 0. A draw at 0, or one without four colour
                // values, does not count.
                drawn = drawn || (d.value("type", "") == "texture" &&
                                  d.value("id", json()) == s.value("id", json()) &&
                                  d.value("index", json()) == s.value("index", json()) &&
                                  colour.size() == 4 && colour[3].get<double>() > 0);
            }
            if (!drawn)
                return frameName(f) +
                       ", a full pass, leaves a sprite of an earlier pass on "
                       "screen, its art without this pass's texts: " +
                       s.dump();
        }
    }
    return "";
}
