// Our INI reader and writer against the real Windows profile functions, as Wine provides
// them, over the shared table of malformed files. Where Wine is known to depart from
// Windows, our result is checked against the Windows value in the table instead.
#include "ini_cases.h"
#include "platform/ini.h"
#include "tests/wine/wine_check.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

static void writeFile(const std::string& path, const char* content) {
    if (content) std::ofstream(path, std::ios::binary) << content;
}

static uint32_t ours(const std::string& path, const char* key, int def) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return static_cast<uint32_t>(def);
    return iniReadInt(readFile(path), "ZVKgauge", key, def);
}

// The text the plugin's reader gives natively (sim/native_platform.cpp): the value as the
// INI reader finds it, cut to the buffer, or the default.
static std::string oursText(const std::string& path, const char* key, const char* def,
                            size_t size) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return def;
    const std::string text = readFile(path);
    const IniValue v = iniFindValue(text, "ZVKgauge", key);
    return std::string(v.found ? v.text : std::string_view(def)).substr(0, size - 1);
}

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "ini-differential";
    for (char& c : dir)
        if (c == '/') c = '\\';
    if (dir[0] == '\\') dir.insert(0, "Z:");
    CreateDirectoryA(dir.c_str(), nullptr);
    // Each case its own file: Wine caches recently used INI files by name.
    auto fresh = [&](const std::string& name) {
        std::string path = dir + "\\" + name + ".ini";
        DeleteFileA(path.c_str());
        return path;
    };

    for (const IniReadCase& c : iniReadCases) {
        std::string path = fresh(std::string("read_") + c.name);
        writeFile(path, c.content);
        uint32_t windows = GetPrivateProfileIntA("ZVKgauge", c.key, c.defaultValue, path.c_str());
        uint32_t mine = ours(path, c.key, c.defaultValue);
        std::string what = std::string("read ") + c.name + ": ours " + std::to_string(mine) +
                           ", Wine " + std::to_string(windows) + ", Windows " +
                           std::to_string(c.expected);
        check(mine == c.expected, what);
        if (!c.wineDiffers)
            check(windows == mine, what);
        else if (windows != c.expected)
            std::printf("note: Wine departs, as known: %s\n", what.c_str());

        // The same key read as a text, into the buffer a text setting has.
        char text[64];
        GetPrivateProfileStringA("ZVKgauge", c.key, "(missing)", text, sizeof text, path.c_str());
        const std::string myText = oursText(path, c.key, "(missing)", sizeof text);
        const std::string textWhat =
            std::string("read text ") + c.name + ": ours \"" + myText + "\", Wine \"" + text + "\"";
        if (!c.wineDiffers)
            check(myText == text, textWhat);
        else if (myText != text)
            std::printf("note: Wine departs, as known: %s\n", textWhat.c_str());
    }

    for (const IniWriteCase& c : iniWriteCases) {
        std::string theirs = fresh(std::string("write_wine_") + c.name);
        std::string mine = fresh(std::string("write_ours_") + c.name);
        writeFile(theirs, c.content);
        writeFile(mine, c.content);
        WritePrivateProfileStringA("ZVKgauge", c.key, c.value, theirs.c_str());
        std::string before = readFile(mine);
        std::ofstream(mine, std::ios::binary) << iniWriteString(before, "ZVKgauge", c.key, c.value);

        std::string label = std::string("write ") + c.name;
        check(readFile(mine) == c.expected, label + ": our file is not the one Windows writes");
        if (c.wineKeepsBytes)
            check(readFile(mine) == readFile(theirs), label + ": bytes differ from Wine's");
        const char* keys[4] = {c.key, c.readBack[0], c.readBack[1], c.readBack[2]};
        for (const char* key : keys) {
            if (!key) continue;
            uint32_t a = GetPrivateProfileIntA("ZVKgauge", key, 424242, theirs.c_str());
            uint32_t b = ours(mine, key, 424242);
            check(a == b, label + ": " + key + " reads " + std::to_string(b) + ", Wine " +
                              std::to_string(a));
        }
    }

    // A folder that does not exist: an error, and nothing is created.
    std::string nowhere = dir + "\\missing-folder\\ZVKgauge.ini";
    BOOL wrote = WritePrivateProfileStringA("ZVKgauge", "posx", "1", nowhere.c_str());
    check(!wrote && GetFileAttributesA(nowhere.c_str()) == INVALID_FILE_ATTRIBUTES,
          "write into a missing folder must fail");

    return reportChecks("ini differential");
}
