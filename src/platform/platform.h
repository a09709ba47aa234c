// The operating-system services the plugin uses, one small function each. The Windows build
// implements them in win32.cpp with the real calls; the native build gets them from the
// simulated host (sim/), which keeps the INI file format in ini.h.
//
// Paths are Windows paths relative to the process's current directory, as the plugin
// writes them (".\\ZVKgauge.ini", "custom_ZVKgauge\\...").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// GetPrivateProfileIntA: the unsigned value, or the default when the file, section or key
// is missing or the value is blank.
uint32_t profileReadInt(const char* section, const char* key, int defaultValue, const char* path);
// GetPrivateProfileStringA: the key's text with the blanks around it and one pair of
// matching outer quotes removed, into the caller's `out` of `size` bytes (at least 1): at most
// size - 1 characters, the rest cut off, and always ended with a NUL. `missing` when the file,
// the section or the key is missing; a blank value is "". Returns the characters written.
size_t profileReadString(const char* section, const char* key, const char* missing, char* out,
                         size_t size, const char* path);
// WritePrivateProfileStringA: sets key=value, creating what is missing. False on failure.
bool profileWriteString(const char* section, const char* key, const char* value, const char* path);

// Milliseconds, modulo 2^32, from the performance counter: every millisecond, never back.
uint32_t tickCount();
bool keyHeld(int vk); // GetAsyncKeyState, the "held now" bit
// Whether the window in front belongs to the game's own process: GetAsyncKeyState sees keys
// pressed in any program, and a key typed in a browser must not open the menu.
bool gameWindowInFront();

// A read of the game's memory that cannot fault: copies `size` bytes at `address` into
// `out` and answers true, or answers false when any of them cannot be read (`out` then
// holds nothing to use). The pointers the plugin follows come from the game and may lead
// anywhere after a game update; a fault there would end the player's session.
bool readGameMemory(uintptr_t address, void* out, size_t size);

// How those reads are guarded is chosen once, at process attach: under Wine or Proton
// (whose ntdll exports wine_get_version) plain loads whose faults our own exception handler
// turns into a failed read; on Windows ReadProcessMemory, which fails without raising an
// exception that the player's crash loggers and overlays would see.
bool runningUnderWine();
void attachGuardedReads(bool underWine); // process attach: installs the handler under Wine
// Process detach: removes it. A handler left behind in an unloaded library would crash the
// game at its next exception.
void detachGuardedReads();
const char* guardedReadName(); // the way in use, for the log

struct ImageRange {
    const unsigned char* base;
    size_t size;
};
ImageRange mainModuleImage(); // the game's executable image, base and size

struct ResourceBytes {
    const void* data;
    size_t size;
};
ResourceBytes embeddedResource(int id); // the plugin's own "PNG" resource; {nullptr, 0} if none
// The game executable's own version resource (id 1, RT_VERSION) as raw bytes, for its file
// version; {nullptr, 0} when it has none. Read through kernel32 alone, without version.dll.
ResourceBytes gameVersionResource();

void createFolder(const char* path);
// Creates or replaces the file with `data`. False when it could not be created or not all
// of it was written (a read-only file or folder, a full disk): what is there then may be
// an older file, or one cut short.
bool writeWholeFile(const char* path, const void* data, size_t size);
bool fileReadable(const char* path);
// A file's last write and size, as GetFileAttributesExA gives them: no handle is held and
// nothing allocated, so a frame can ask. A missing file and a folder have exists false.
struct FileLastWrite {
    bool exists = false;
    uint64_t lastWrite = 0; // the system's own units
    uint64_t size = 0;
    bool operator==(const FileLastWrite&) const = default;
};
FileLastWrite fileLastWrite(const char* path);
bool isFolder(const char* path);
// The names of the folders directly inside `path`, in the order the system lists them ("." and
// ".." left out); none when it is no folder.
std::vector<std::string> subFolders(const char* path);
// The whole file into `out`: Missing when it cannot be opened or read, TooLarge (and `out`
// empty) when it holds more than `limit` bytes.
enum class FileRead { Ok, Missing, TooLarge };
FileRead readFileBytes(const char* path, std::string& out, size_t limit);
// The absolute path of a file named relative to the current folder.
std::string absolutePath(const char* path);

// The system's image decoder (WIC), opened on the calling thread for a batch of images and
// closed once they are done. The open puts the thread in COM's multithreaded apartment (or
// counts itself in where the thread is there already) and the close takes that back; a
// thread in a single-threaded apartment is used as it is. So the thread ends as it was
// found, and no call that needs it as it was may come between the two. The native build's
// stand-in answers as the simulated world says (sim/native_platform.cpp).
struct ImageDecoder {
    void* factory = nullptr;        // the imaging factory; none when `error` says why
    unsigned char* strip = nullptr; // the rows are copied out here, a strip at a time
    bool leaveCom = false;          // the open joined COM: the close leaves it
    uint32_t error = 0;             // why there is no decoder (an HRESULT)
};
ImageDecoder openImageDecoder();
void closeImageDecoder(ImageDecoder& decoder);
// Decodes the whole image in `data` from memory to 32-bit RGBA, every row, keeping none of
// it: 0 when it decoded, otherwise the decoder's error (an HRESULT).
uint32_t decodeImage(ImageDecoder& decoder, const void* data, size_t size);

// Appends `text` to the file in one write, which `truncate` first empties (or creates). A
// file that cannot be opened, a folder of that name say, is skipped: a report must never
// stop the plugin. False when not all of `text` was written.
bool appendToFile(const char* path, const std::string& text, bool truncate);

// Reads the file from its start to its end through `buffer`, handing each piece read to
// `piece`, so a file of any size takes no more memory than the buffer. Missing when there is
// no such file (nothing handed); Failed when it is there but cannot be opened or read to its
// end (a folder, a file another program locks).
enum class FilePieces { Read, Missing, Failed };
FilePieces readFilePieces(const char* path, char* buffer, size_t size,
                          void (*piece)(void* context, const char* data, size_t size),
                          void* context);

// GetLocalTime: the date and time on the player's clock.
struct LocalTime {
    int year, month, day, hour, minute, second;
};
LocalTime localTime();
