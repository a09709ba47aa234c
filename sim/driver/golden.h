// Golden traces: a committed copy of a short run's trace, so that any change to what the
// plugin draws or asks shows as a diff to review. The file is one JSON array of the trace's
// lines: each frame's own fields on one line, then every draw, native call and texture of
// the frame on a line of its own, so a changed call is one changed line of the diff. Paths
// inside the run's folder are written relative to it, so the file compares equal in any
// checkout.
//
// Set ZVK_UPDATE_GOLDEN=1 to write the file from the run instead of comparing.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The line with every text that starts with `workdir` + "\" cut to the part after it.
nlohmann::ordered_json relativeToRun(nlohmann::ordered_json line, const std::string& workdir);

// The line with only the named fields, in its own order; the whole line for none.
nlohmann::ordered_json goldenFieldsOf(const nlohmann::ordered_json& line,
                                      const std::vector<std::string>& fields);

// The file's text for the lines: valid JSON, one call a line.
std::string goldenText(const std::vector<nlohmann::ordered_json>& lines);

// "" when `lines` equal the golden file (or it was written); else the first difference.
std::string compareGolden(const std::vector<nlohmann::ordered_json>& lines,
                          const std::string& goldenPath);
