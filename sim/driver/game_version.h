// The driver stands in for the game's executable, so it carries the version resource a
// scenario's "fileVersion" names (one driver program per version, made by the build). The run
// checks that through version.dll's own reading, so the plugin's reading of the same resource
// through kernel32 is checked against Windows', not against ours.
#pragma once

#include <string>

// "a.b.c.d" of this program's own version resource, or "" when it has none.
std::string ownFileVersion();
