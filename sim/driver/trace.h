// The frame trace: one JSON object per line, one line per frame (frame -1 is the library
// load). The format is described in sim/README.md.
#pragma once

#include "sim/world.h"

#include <nlohmann/json.hpp>

// Keys keep the order written here, so a line reads frame, wait, draws, natives.
nlohmann::ordered_json traceFrame(const FrameRecord& frame);
