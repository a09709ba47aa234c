// Frames of a trace written by zvk-sim (sim/README.md), read back into the simulated
// world's draw records, and the trace's file names mapped to files here.
#pragma once

#include "sim/world.h"

#include <string>
#include <utility>
#include <vector>

struct TraceFrame {
    int frame = 0;
    std::vector<Draw> draws; // in issue order; sounds are kept, and draw nothing
};

// One line of a trace. False with the reason when it is no trace line.
bool parseTraceLine(const std::string& line, TraceFrame& out, std::string& error);

constexpr int lastFrame = -2; // for findTraceFrame: the trace's last frame
// The frame numbered `frame` in a whole trace (one JSON object a line).
bool findTraceFrame(const std::string& trace, int frame, TraceFrame& out, std::string& error);

// Where the game folder of a trace lies here: each prefix of a trace's file name (matched
// without regard to case or slash direction) is replaced by its folder. Under Wine the
// trace names Z:\ for the Unix root, so that is the default here.
struct PathMap {
    std::vector<std::pair<std::string, std::string>> prefixes;
};
PathMap defaultPathMap();
// `from=to`, as the command line gives it. False when there is no '='.
bool addPathMapping(PathMap& map, const std::string& fromEqualsTo);
// The local file for a trace's file name; relative names are taken relative to `root`
// (empty: the current folder).
std::string localFile(const std::string& traceFile, const PathMap& map,
                      const std::string& root = "");
