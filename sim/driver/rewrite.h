// A player's hand edits of ZVKgauge.ini while the game runs, as a scenario's changes ask
// for them (format in sim/README.md): the whole file rewritten, the file written in two
// halves a frame apart (an editor caught half-way), or the file deleted.
#pragma once

#include <nlohmann/json.hpp>

// The rewrites listed for `frame` and the second half of one begun on the frame before, in
// the current folder. Throws std::runtime_error when a file cannot be written.
void rewriteSettingsFile(const nlohmann::json& changes, int frame);
