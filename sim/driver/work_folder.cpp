#include "work_folder.h"

#include <windows.h>

#include <vector>

const char* const workFolderMark = "zvk-sim-work-folder.txt";

std::string fullWindowsPath(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p.insert(0, "Z:");
    for (char& c : p)
        if (c == '/') c = '\\';
    if (p.empty()) return p;
    std::vector<char> buffer(MAX_PATH);
    DWORD n = GetFullPathNameA(p.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetFullPathNameA(p.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
    }
    if (n == 0 || n >= buffer.size()) return p;
    std::string full(buffer.data(), n);
    // "Z:\run\" and "Z:\run" are one folder; the trace's paths are made by joining to it.
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    return full;
}

// The names in `dir`, without "." and "..".
static std::vector<WIN32_FIND_DATAA> entries(const std::string& dir) {
    std::vector<WIN32_FIND_DATAA> out;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") out.push_back(found);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return out;
}

static bool isMark(const WIN32_FIND_DATAA& e) {
    return lstrcmpiA(e.cFileName, workFolderMark) == 0 &&
           !(e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Everything inside `dir`, leaving `dir` (and at the top, the mark: a run cut short while
// emptying still leaves a folder the next run may take). A link to a folder goes as a link:
// what it points at is not the run's.
static void emptyFolder(const std::string& dir, bool keepMark) {
    for (const WIN32_FIND_DATAA& e : entries(dir)) {
        if (keepMark && isMark(e)) continue;
        const std::string path = dir + "\\" + e.cFileName;
        const bool link = e.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!link) emptyFolder(path, false);
            RemoveDirectoryA(path.c_str()); // Wine keeps a link: the run then stops, naming it
        } else {
            if (!link && (e.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
    }
}

static bool writeMark(const std::string& dir) {
    HANDLE h = CreateFileA((dir + "\\" + workFolderMark).c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    static const char text[] = "zvk-sim made this folder its work folder and empties it before "
                               "every run.\r\nKeep nothing of your own here.\r\n";
    DWORD written = 0;
    const bool ok =
        WriteFile(h, text, sizeof text - 1, &written, nullptr) && written == sizeof text - 1;
    return CloseHandle(h) && ok;
}

bool takeWorkFolder(const std::string& dir, std::string& error) {
    const DWORD attributes = GetFileAttributesA(dir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Parents first, so a nested work folder can be named on a clean build tree.
        for (size_t i = 3; i < dir.size(); ++i)
            if (dir[i] == '\\') CreateDirectoryA(dir.substr(0, i).c_str(), nullptr);
        if (!CreateDirectoryA(dir.c_str(), nullptr)) {
            error = "cannot make the work folder " + dir;
            return false;
        }
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "the work folder " + dir + " is a file";
        return false;
    } else {
        const std::vector<WIN32_FIND_DATAA> found = entries(dir);
        bool marked = false;
        for (const WIN32_FIND_DATAA& e : found) marked = marked || isMark(e);
        if (!found.empty() && !marked) {
            error = "refusing the work folder " + dir +
                    ": it holds files and is no work folder of zvk-sim (it lacks " +
                    workFolderMark +
                    "), and every run empties its work folder; name a new or "
                    "empty folder";
            return false;
        }
        emptyFolder(dir, true);
        for (const WIN32_FIND_DATAA& e : entries(dir))
            if (!isMark(e)) {
                error = "cannot empty the work folder " + dir + ": " + e.cFileName + " stays";
                return false;
            }
    }
    if (!writeMark(dir)) {
        error = "cannot mark the work folder " + dir;
        return false;
    }
    return true;
}
