// Checks a trace against a scenario's "expect" list (format in sim/README.md).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Returns one message per failed expectation; empty when all hold. `trace` holds the lines
// in order, the load first; files are looked up in `workdir`, and "sameAs" files in the
// repository at `sourceDir`.
std::vector<std::string> checkTrace(const std::vector<nlohmann::json>& trace,
                                    const nlohmann::json& expect, const std::string& workdir,
                                    const std::string& sourceDir);

// Checked on every run: a full pass leaves on screen only the sprites it drew itself. Its
// texts and boxes are only those it draws, so a sprite of an earlier pass would show the
// gauge's art without them (a gauge that hid, the old skin's layer under the new one). ""
// when it holds, else the first frame that breaks it.
std::string checkSpritesOfFullFrames(const std::vector<nlohmann::json>& trace);
