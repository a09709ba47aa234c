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
