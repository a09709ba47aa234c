// What the Windows test programs under Wine share: a check that counts and names each
// failure, and the Unix paths CTest passes turned into the same files' Windows names.
//
//   check(ok, "what should hold");   ...   return reportChecks("image_decode");
#pragma once

#include <cstdio>
#include <string>

inline int checksPassed, checksFailed;

inline void check(bool ok, const std::string& what) {
    if (ok) {
        ++checksPassed;
        return;
    }
    ++checksFailed;
    std::printf("FAILED: %s\n", what.c_str());
    std::fflush(stdout);
}

// "NAME: N passed, M failed", and the exit code: 1 on a failure.
inline int reportChecks(const char* name) {
    std::printf("%s: %d passed, %d failed\n", name, checksPassed, checksFailed);
    return checksFailed ? 1 : 0;
}

// Unix paths from CTest name the same files through Wine's Z: drive.
inline std::string windowsPath(std::string p) {
    if (!p.empty() && p[0] == '/') p.insert(0, "Z:");
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}
