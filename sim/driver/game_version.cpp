/*
 * Reads the version resource of the running program's own file and writes its four parts as text,
 * giving "" as soon as a step fails.
 */
#include "game_version.h"

#include <windows.h>

#include <cstdio>
#include <vector>

std::string ownFileVersion() {
    wchar_t path[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, path, MAX_PATH)) return "";
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return "";
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data())) return "";
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof *info)
        return "";
    char text[48];
    // Each 32-bit half holds two parts, the high word first: 0x00010002 in the upper half gives
    // "1.2".
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", info->dwFileVersionMS >> 16,
                  info->dwFileVersionMS & 0xFFFF, info->dwFileVersionLS >> 16,
                  info->dwFileVersionLS & 0xFFFF);
    return text;
}
