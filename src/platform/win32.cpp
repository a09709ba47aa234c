// The platform services on Windows: the only file of the plugin that includes <windows.h>.
#include "platform/platform.h"

#include "platform/counter_ms.h"

#include <string_view>

#include <windows.h>

// K32GetModuleInformation lives in kernel32 since Windows 7; declared here so the build does
// not depend on the PSAPI version the headers default to.
struct ModuleInfo {
    void* base;
    DWORD size;
    void* entry;
};
extern "C" __declspec(dllimport) BOOL WINAPI
    K32GetModuleInformation(HANDLE process, HMODULE module, ModuleInfo* info, DWORD cb);

uint32_t profileReadInt(const char* section, const char* key, int defaultValue, const char* path) {
    return GetPrivateProfileIntA(section, key, defaultValue, path);
}

size_t profileReadString(const char* section, const char* key, const char* missing, char* out,
                         size_t size, const char* path) {
    const DWORD n =
        GetPrivateProfileStringA(section, key, missing, out, static_cast<DWORD>(size), path);
    out[n < size ? n : size - 1] = '\0';
    return n < size ? n : size - 1;
}

bool profileWriteString(const char* section, const char* key, const char* value, const char* path) {
    return WritePrivateProfileStringA(section, key, value, path) != 0;
}

// GetTickCount moves only with the system's clock interrupt, in steps of about 15.6 ms
// whatever timer resolution the game asks for: the full-pass schedule would round every
// period up to one or two steps and the timer's figures would be whole steps. The
// performance counter counts far finer and never goes back. Its frequency is fixed at boot
// and costs next to nothing to read, so it is read with each count and nothing is kept.
uint32_t tickCount() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return counterMilliseconds(static_cast<uint64_t>(count.QuadPart),
                               static_cast<uint64_t>(frequency.QuadPart));
}

bool keyHeld(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

bool gameWindowInFront() {
    HWND front = GetForegroundWindow();
    if (!front) return false; // between two windows, or on a locked desktop
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    return process == GetCurrentProcessId();
}

// ---- Reads of game memory ------------------------------------------------------------------
//
// Two ways, chosen at process attach. On Windows, ReadProcessMemory on our own process: the
// kernel copies and reports an unreadable page as a failed call, never as an exception, so
// the player's crash loggers, overlays and debuggers see nothing; unlike a VirtualQuery
// beforehand, no other game thread can free the memory between the check and the read.
// Under Wine (and so Proton) that call is a round trip to the wine server, about 100 us, and
// it answers success with data for reserved, no-access and guard pages. There the copy is
// plain loads (guarded_copy.S) and a vectored handler turns a fault at one of them into a
// failed read: about 1.3 times a plain load, and about 15 us for a read that faults.

extern "C" bool zvkGuardedCopy(uintptr_t address, void* out, size_t size);
extern "C" const uintptr_t zvkGuardedLoads[];
extern "C" const uintptr_t zvkGuardedLoadsEnd[];
extern "C" const uintptr_t zvkGuardedRecovery;

// The platform room's state: how game memory is read, from the library's attach (or a start
// that reads memory) to its detach (or a start that reads none).
namespace {
struct GuardState {
    bool faultTable = false; // the guarded copy, not ReadProcessMemory
    void* recoveryHandler = nullptr;
};
constinit GuardState guard;
} // namespace

bool runningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

static bool isGuardedLoad(uintptr_t at) {
    for (const uintptr_t* load = zvkGuardedLoads; load != zvkGuardedLoadsEnd; ++load)
        if (*load == at) return true;
    return false;
}

// The fault that reports a guard page has already cleared its flag; whoever owns the page
// (a thread's stack, say) would lose its alarm. Set back on exactly that page: the region
// VirtualQuery reports may by now run on over the pages that follow it.
static void rearmGuardPage(uintptr_t address) {
    constexpr uintptr_t pageSize = 0x1000;
    void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
    MEMORY_BASIC_INFORMATION m;
    if (!VirtualQuery(page, &m, sizeof m) || m.State != MEM_COMMIT) return;
    DWORD old;
    VirtualProtect(page, pageSize, m.Protect | PAGE_GUARD, &old);
}

// Acts only on a fault of memory at one of the copy's loads, and then changes nothing but
// the instruction pointer; anything else goes on to the next handler untouched.
static LONG CALLBACK recoverGuardedLoad(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    const DWORD code = record->ExceptionCode;
    if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_GUARD_PAGE &&
        code != EXCEPTION_IN_PAGE_ERROR)
        return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT* context = info->ContextRecord;
    if (!isGuardedLoad(context->Rip)) return EXCEPTION_CONTINUE_SEARCH;
    if (code == EXCEPTION_GUARD_PAGE && record->NumberParameters >= 2)
        rearmGuardPage(record->ExceptionInformation[1]);
    context->Rip = zvkGuardedRecovery;
    return EXCEPTION_CONTINUE_EXECUTION;
}

void attachGuardedReads(bool underWine) {
    guard.faultTable = underWine;
    // First in the list: a crash logger's handler must not see our own expected faults.
    if (guard.faultTable && !guard.recoveryHandler)
        guard.recoveryHandler = AddVectoredExceptionHandler(1, recoverGuardedLoad);
}

void detachGuardedReads() {
    if (guard.recoveryHandler) RemoveVectoredExceptionHandler(guard.recoveryHandler);
    guard.recoveryHandler = nullptr;
    guard.faultTable = false;
}

const char* guardedReadName() {
    return guard.faultTable ? "the fault table (Wine or Proton)" : "ReadProcessMemory";
}

bool readGameMemory(uintptr_t address, void* out, size_t size) {
    if (guard.faultTable) return zvkGuardedCopy(address, out, size);
    SIZE_T got = 0;
    return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), out, size,
                             &got) &&
           got == size;
}

ImageRange mainModuleImage() {
    ModuleInfo info{};
    if (!K32GetModuleInformation(GetCurrentProcess(), GetModuleHandleA(nullptr), &info,
                                 sizeof info))
        return {nullptr, 0};
    return {static_cast<const unsigned char*>(info.base), info.size};
}

static HMODULE ownModule() {
    HMODULE module = nullptr;
    // Any address inside this file finds the plugin; the reference count stays as it is.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownModule), &module);
    return module;
}

ResourceBytes embeddedResource(int id) {
    HMODULE module = ownModule();
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), "png");
    if (!info) return {nullptr, 0};
    HGLOBAL loaded = LoadResource(module, info);
    if (!loaded) return {nullptr, 0};
    // Resources stay mapped for the life of the module; FreeResource is a no-op on Win32.
    return {LockResource(loaded), SizeofResource(module, info)};
}

ResourceBytes gameVersionResource() {
    HMODULE game = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(game, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)); // RT_VERSION
    if (!info) return {nullptr, 0};
    HGLOBAL loaded = LoadResource(game, info);
    if (!loaded) return {nullptr, 0};
    return {LockResource(loaded), SizeofResource(game, info)};
}

void createFolder(const char* path) { CreateDirectoryA(path, nullptr); }

bool writeWholeFile(const char* path, const void* data, size_t size) {
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    // The close flushes what the cache still holds: a full disk may only show here.
    return CloseHandle(file) && ok;
}

bool fileReadable(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

FileLastWrite fileLastWrite(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    const FILETIME& t = data.ftLastWriteTime;
    return {true, (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime,
            (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

bool isFolder(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> subFolders(const char* path) {
    std::vector<std::string> names;
    const std::string pattern = std::string(path) + "\\*";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string_view name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            names.emplace_back(name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

FileRead readFileBytes(const char* path, std::string& out, size_t limit) {
    out.clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileRead::Missing;
    LARGE_INTEGER size{};
    FileRead result = FileRead::Ok;
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        result = FileRead::Missing;
    } else if (static_cast<unsigned long long>(size.QuadPart) > limit) {
        result = FileRead::TooLarge;
    } else {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (!out.empty() &&
            (!ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &got, nullptr) ||
             got != out.size()))
            result = FileRead::Missing;
    }
    CloseHandle(file);
    if (result != FileRead::Ok) out.clear();
    return result;
}

std::string absolutePath(const char* path) {
    char buffer[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
    if (n == 0) return path;
    if (n < sizeof buffer) return std::string(buffer, n);
    // Longer than MAX_PATH: ask again with room for it.
    std::string longer(n, '\0');
    n = GetFullPathNameA(path, n, longer.data(), nullptr);
    longer.resize(n);
    return longer;
}

bool appendToFile(const char* path, const std::string& text, bool truncate) {
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA | (truncate ? GENERIC_WRITE : 0),
                              FILE_SHARE_READ, nullptr, truncate ? CREATE_ALWAYS : OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    return CloseHandle(file) && ok;
}

FilePieces readFilePieces(const char* path, char* buffer, size_t size,
                          void (*piece)(void* context, const char* data, size_t size),
                          void* context) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FilePieces::Missing
                                                                              : FilePieces::Failed;
    }
    FilePieces result = FilePieces::Read;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, static_cast<DWORD>(size), &got, nullptr)) {
            result = FilePieces::Failed;
            break;
        }
        if (got == 0) break;
        piece(context, buffer, got);
    }
    CloseHandle(file);
    return result;
}

LocalTime localTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}
