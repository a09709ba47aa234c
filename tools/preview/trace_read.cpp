/*
 * Reads frames from a trace of one JSON object a line, and turns the file names in it into local
 * ones. Whatever the JSON library or the range checks reject is thrown, then caught once for the
 * whole line and handed on as an error text, to which the frame search adds the line number. Path
 * mapping stands apart from parsing: prefixes are tried in order and the first match is used.
 */
#include "trace_read.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <stdexcept>

using json = nlohmann::json;

// A number a renderer can place: finite, and within a span that leaves every pixel sum in
// range. Traces are the driver's, but a hand-edited one must not crash the renderer.
static float f(const json& v) {
    float value = v.get<float>();
    // The limit itself passes: 10000 is kept and 10001 refused, as are infinities and NaN.
    if (!std::isfinite(value) || std::fabs(value) > 1e4f)
        throw std::runtime_error("a number out of range in the trace: " + v.dump());
    return value;
}

// A key read with at() must be present or the library throws. One read with value() or behind
// contains() may be missing, and then takes a default or leaves the record's initial value.
static Draw drawFromJson(const json& d) {
    Draw draw;
    const std::string type = d.at("type").get<std::string>();
    if (type == "texture") {
        draw.kind = DrawKind::Texture;
        TextureDraw& t = draw.texture;
        t.id = d.at("id").get<int>();
        t.path = d.at("file").get<std::string>();
        t.index = d.value("index", 0);
        t.level = d.at("level").get<int>();
        t.time = d.value("time", 0);
        t.sizeX = f(d.at("size")[0]), t.sizeY = f(d.at("size")[1]);
        t.centreX = f(d.at("centre")[0]), t.centreY = f(d.at("centre")[1]);
        t.posX = f(d.at("pos")[0]), t.posY = f(d.at("pos")[1]);
        t.rotation = f(d.at("rotation"));
        t.aspect = f(d.at("aspect"));
        const json& c = d.at("colour");
        t.r = f(c[0]), t.g = f(c[1]), t.b = f(c[2]), t.a = f(c[3]);
    } else if (type == "text") {
        draw.kind = DrawKind::Text;
        TextDraw& t = draw.text;
        t.text = d.at("text").get<std::string>();
        t.x = f(d.at("pos")[0]), t.y = f(d.at("pos")[1]);
        t.font = d.at("font").get<int>();
        t.scaleX = f(d.at("scale")[0]), t.scaleY = f(d.at("scale")[1]);
        // A glyph is sized before it is clipped: a text taller than some screens is refused.
        if (std::fabs(t.scaleY) > 100.0f) throw std::runtime_error("a text scale out of range");
        const json& c = d.at("colour");
        t.r = c[0].get<int>(), t.g = c[1].get<int>(), t.b = c[2].get<int>(), t.a = c[3].get<int>();
        if (d.contains("wrap")) t.wrapMin = f(d["wrap"][0]), t.wrapMax = f(d["wrap"][1]);
        t.centre = d.value("centre", 0);
        if (d.contains("shadow"))
            for (int i = 0; i < 5; ++i) t.shadow[i] = d["shadow"].at(i).get<int>();
        if (d.contains("outline"))
            for (int i = 0; i < 5; ++i) t.outline[i] = d["outline"].at(i).get<int>();
        t.command = d.value("command", "");
    } else if (type == "rect") {
        draw.kind = DrawKind::Rect;
        RectDraw& r = draw.rect;
        r.x = f(d.at("pos")[0]), r.y = f(d.at("pos")[1]);
        r.width = f(d.at("size")[0]), r.height = f(d.at("size")[1]);
        const json& c = d.at("colour");
        r.r = c[0].get<int>(), r.g = c[1].get<int>(), r.b = c[2].get<int>(), r.a = c[3].get<int>();
    } else if (type == "sound") {
        draw.kind = DrawKind::Sound;
        draw.sound.name = d.value("name", "");
    } else {
        throw std::runtime_error("unknown draw type \"" + type + "\"");
    }
    return draw;
}

bool parseTraceLine(const std::string& line, TraceFrame& out, std::string& error) {
    try {
        json j = json::parse(line);
        // `out` is filled while the line is read, so after a failure it may hold part of a frame.
        // findTraceFrame passes a fresh candidate, which keeps such a part out of its own result.
        out.frame = j.at("frame").get<int>();
        out.draws.clear();
        for (const json& d : j.at("draws")) out.draws.push_back(drawFromJson(d));
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Stops at the first match, so lines after it are not parsed. For lastFrame the whole trace is
// read and a bad line anywhere fails the search; last means last in the file, not the highest
// number.
bool findTraceFrame(const std::string& trace, int frame, TraceFrame& out, std::string& error) {
    bool found = false;
    size_t at = 0;
    int lineNumber = 0;
    while (at < trace.size()) {
        size_t end = trace.find('\n', at);
        if (end == std::string::npos) end = trace.size();
        std::string line = trace.substr(at, end - at);
        // Without a final newline this lands one past the size, which ends the loop.
        at = end + 1;
        ++lineNumber;
        // Blank lines are skipped after they are counted, so a reported number matches the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        TraceFrame candidate;
        if (!parseTraceLine(line, candidate, error)) {
            error = "line " + std::to_string(lineNumber) + ": " + error;
            return false;
        }
        if (candidate.frame == frame || (frame == lastFrame && candidate.frame >= 0)) {
            out = std::move(candidate);
            found = true;
            if (frame != lastFrame) return true;
        }
    }
    if (!found)
        error = frame == lastFrame ? "the trace holds no frame"
                                   : "the trace holds no frame " + std::to_string(frame);
    return found;
}

PathMap defaultPathMap() {
    PathMap map;
#if !defined(_WIN32)
    // Z:\home\a.png becomes /home\a.png by this, and localFile then turns the remaining backslash.
    map.prefixes.push_back({"Z:\\", "/"});
#endif
    return map;
}

bool addPathMapping(PathMap& map, const std::string& fromEqualsTo) {
    size_t eq = fromEqualsTo.find('=');
    // The first '=' splits, so the folder may contain one but the prefix may not. An empty prefix
    // is refused, as it would match any name.
    if (eq == std::string::npos || eq == 0) return false;
    // Later mappings are tried first, so one given on the command line wins.
    map.prefixes.insert(map.prefixes.begin(),
                        {fromEqualsTo.substr(0, eq), fromEqualsTo.substr(eq + 1)});
    return true;
}

static bool samePathChar(char a, char b) {
    if ((a == '\\' || a == '/') && (b == '\\' || b == '/')) return true;
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

std::string localFile(const std::string& traceFile, const PathMap& map, const std::string& root) {
    std::string file = traceFile;
    bool mapped = false;
    for (const auto& [from, to] : map.prefixes) {
        if (file.size() < from.size()) continue;
        bool match = true;
        for (size_t i = 0; i < from.size() && match; ++i) match = samePathChar(file[i], from[i]);
        if (!match) continue;
        std::string rest = file.substr(from.size());
        bool joined = !to.empty() && (to.back() == '/' || to.back() == '\\');
        file = to + (joined || rest.empty() || rest[0] == '\\' || rest[0] == '/' ? "" : "/") + rest;
        mapped = true;
        break;
    }
#if !defined(_WIN32)
    // Done before the test for an absolute name, so a leading backslash counts as the root too.
    for (char& c : file)
        if (c == '\\') c = '/';
    const bool absolute = !file.empty() && file[0] == '/';
#else
    const bool absolute = (file.size() > 1 && file[1] == ':') ||
                          (!file.empty() && (file[0] == '\\' || file[0] == '/'));
#endif
    // A mapped name does not get the root, even when its replacement is a relative folder.
    if (!mapped && !absolute && !root.empty()) file = root + "/" + file;
    return file;
}
