// What tells one version of a file from the next without reading it: whether it is there,
// its size and the time of its last change. Read from the file system the same way on Linux
// and on Windows, so a folder can be watched by polling.
#pragma once

#include <cstdint>
#include <string>

struct FileStamp {
    bool exists = false;
    uintmax_t size = 0;
    long long changed = 0; // in the file system's own ticks

    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const std::string& path);
