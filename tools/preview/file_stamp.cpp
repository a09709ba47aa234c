/*
 * Uses the file system calls that report errors instead of throwing; a failure at any step returns
 * the default stamp, so a file that vanishes midway counts as absent.
 */
#include "file_stamp.h"

#include <filesystem>

FileStamp fileStamp(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    FileStamp stamp;
    if (!fs::is_regular_file(path, ec)) return stamp;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return stamp;
    const fs::file_time_type changed = fs::last_write_time(path, ec);
    if (ec) return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.changed = static_cast<long long>(changed.time_since_epoch().count());
    return stamp;
}
