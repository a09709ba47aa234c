// Watching a skin folder for the author's saves by polling each file's size and time
// (file_stamp.h), which works the same on Linux, on Windows and under Wine, with nothing to
// install and no notification interface of either system.
#pragma once

#include "file_stamp.h"

#include <csignal>
#include <string>
#include <vector>

struct SkinFolderWatch {
    std::string folder;
    std::vector<FileStamp> stamps; // of the skin's nine files, as last seen
};

// The nine files the plugin reads from a Custom skin folder, as they are now.
SkinFolderWatch startSkinFolderWatch(const std::string& folder);
// Waits until one of the files changes, appears or goes, and then until the files hold
// still for a moment, so that a save in progress is not drawn half-written. False when
// `stop` turned non-zero first.
bool waitForSkinChange(SkinFolderWatch& watch, const volatile std::sig_atomic_t& stop);
