// The guarded read of game memory under Wine, made as the plugin makes it: through the
// platform seam of a library (guard_library) that chose its way at load, on a fiber, as the
// script runs. Bad memory of every kind answers false without a crash, a guard page keeps
// its alarm, good memory reads right, exceptions that are not ours pass on, a relocated copy
// of the library guards its own loads, the forced choice of ReadProcessMemory is obeyed, and
// after unloading nothing of the library is left in the exception path.
//
//   guarded_read_test LIBRARY WORKDIR
//
// Ends with "N passed, M failed".
#include "sim/driver/import_patch.h"
#include "tests/wine/wine_check.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
using Read = bool (*)(uintptr_t address, void* out, size_t size);
using Choose = void (*)(bool underWine);
using Name = const char* (*)();

struct Guard {
    HMODULE module = nullptr;
    Read read = nullptr;
    Choose choose = nullptr;
    Name name = nullptr;
};

std::string hex(uintptr_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v));
    return text;
}

template <typename F> F exported(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

Guard loadGuard(const std::string& path) {
    Guard g;
    g.module = LoadLibraryA(path.c_str());
    if (!g.module) return g;
    g.read = exported<Read>(g.module, "guardRead");
    g.choose = exported<Choose>(g.module, "guardChoose");
    g.name = exported<Name>(g.module, "guardName");
    return g;
}

// ---- Memory to read -------------------------------------------------------------------------

constexpr uintptr_t pageSize = 0x1000;

// One reservation of 16 pages: page 0 readable with a known pattern and page 1 reserved
// after it; page 2 without access; pages 4 to 6 readable, the middle one a guard page; page
// 8 for faults outside the guarded copy.
unsigned char* region;
unsigned char* pageAt(int n) { return region + n * pageSize; }

void makeMemory() {
    region = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 16 * pageSize, MEM_RESERVE, PAGE_NOACCESS));
    VirtualAlloc(pageAt(0), pageSize, MEM_COMMIT, PAGE_READWRITE);
    for (uintptr_t i = 0; i < pageSize; ++i) pageAt(0)[i] = static_cast<unsigned char>(i * 7 + 3);
    VirtualAlloc(pageAt(2), pageSize, MEM_COMMIT, PAGE_NOACCESS);
    VirtualAlloc(pageAt(4), 3 * pageSize, MEM_COMMIT, PAGE_READWRITE);
    DWORD old;
    VirtualProtect(pageAt(5), pageSize, PAGE_READWRITE | PAGE_GUARD, &old);
    VirtualAlloc(pageAt(8), pageSize, MEM_COMMIT, PAGE_READWRITE);
}

bool guarded(const unsigned char* page) {
    MEMORY_BASIC_INFORMATION m;
    return VirtualQuery(page, &m, sizeof m) && (m.Protect & PAGE_GUARD);
}

// The guard page alone carries the flag: set back after each fault, on it and no neighbour.
void expectGuardOnMiddlePageOnly(const std::string& after) {
    check(guarded(pageAt(5)), "the guard page is guarded again after " + after);
    check(!guarded(pageAt(4)) && !guarded(pageAt(6)),
          "the guard page's neighbours stay unguarded after " + after);
}

// ---- The next handler -----------------------------------------------------------------------

// Registered last: sees what the library's handler passed on, and settles only the faults
// this test makes on purpose outside the guarded copy.
constexpr DWORD ownCode = 0xE0000017;
int reached;       // every exception that got here
int settledFaults; // the deliberate ones
DWORD lastCode;

LONG CALLBACK nextHandler(EXCEPTION_POINTERS* info) {
    ++reached;
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    lastCode = r->ExceptionCode;
    if (r->ExceptionCode == ownCode) return EXCEPTION_CONTINUE_EXECUTION;
    const uintptr_t at = r->NumberParameters >= 2 ? r->ExceptionInformation[1] : 0;
    const auto page = reinterpret_cast<uintptr_t>(pageAt(8));
    if ((r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
         r->ExceptionCode == EXCEPTION_GUARD_PAGE) &&
        at >= page && at < page + pageSize) {
        ++settledFaults;
        // A guard page's flag is gone already; a page without access is opened. The load
        // then runs again and succeeds.
        DWORD old;
        if (r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
            VirtualProtect(pageAt(8), pageSize, PAGE_READWRITE, &old);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// A plain load of page 8 made unreadable `how`, outside the guarded copy: it must reach the
// next handler with its own code, and the load must then complete as written.
void faultOutside(DWORD how, DWORD expectedCode, const std::string& what) {
    DWORD old;
    VirtualProtect(pageAt(8), pageSize, PAGE_READWRITE, &old);
    pageAt(8)[100] = 42;
    VirtualProtect(pageAt(8), pageSize, how, &old);
    const int before = settledFaults;
    const volatile unsigned char* p = pageAt(8) + 100;
    const unsigned char value = *p;
    check(settledFaults == before + 1 && lastCode == expectedCode,
          what + " outside the copy reaches the next handler");
    check(value == 42, what + " outside the copy then reads as written");
}

void raiseOwn(const std::string& when) {
    const int before = reached;
    RaiseException(ownCode, 0, 0, nullptr);
    check(reached == before + 1 && lastCode == ownCode,
          "an exception of another code reaches the next handler " + when);
}

// ---- The cases ------------------------------------------------------------------------------

struct Bad {
    const char* what;
    uintptr_t address;
    size_t size;
};

void expectRefused(const Guard& g, const char* which, const Bad& b) {
    unsigned char out[32];
    const int before = reached;
    const bool ok = g.read(b.address, out, b.size);
    check(!ok, std::string(which) + ": " + b.what + " (" + hex(b.address) + ", " +
                   std::to_string(b.size) + " bytes) reads as unreadable");
    check(reached == before,
          std::string(which) + ": " + b.what + ": the fault stays with the library's handler");
}

// Memory that was there a moment ago: released just before the read, so nothing else can
// have been given the address in between.
void releasedMemory(const Guard& g, const char* which) {
    auto* gone = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, pageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    gone[0] = 1;
    VirtualFree(gone, 0, MEM_RELEASE);
    unsigned char out[8];
    const int before = reached;
    const bool ok = g.read(reinterpret_cast<uintptr_t>(gone), out, sizeof out);
    check(!ok && reached == before, std::string(which) + ": released memory (" +
                                        hex(reinterpret_cast<uintptr_t>(gone)) +
                                        ") reads as unreadable");
}

void badMemory(const Guard& g, const char* which) {
    const uintptr_t end = reinterpret_cast<uintptr_t>(pageAt(1)); // committed, then reserved
    const Bad cases[] = {
        {"NULL", 0, 8},
        {"0x10", 0x10, 4},
        {"a no-access page", reinterpret_cast<uintptr_t>(pageAt(2)), 1},
        {"a no-access page", reinterpret_cast<uintptr_t>(pageAt(2)), 24},
        {"a reserved page", end, 8},
        {"a word straddling into a reserved page", end - 4, 8},
        {"the second word straddling into a reserved page", end - 12, 24},
        {"four bytes straddling into a reserved page", end - 2, 4},
        {"the third single byte reaching a reserved page", end - 2, 3},
        {"a non-canonical address", 0x8000000000000000ull, 8},
        {"just above user space (non-canonical)", 0x0000800000000000ull, 8},
        {"a kernel address", 0xFFFFF80000000000ull, 8},
        {"the top of the address space", ~uintptr_t(0) - 3, 4},
    };
    for (const Bad& b : cases) expectRefused(g, which, b);
    releasedMemory(g, which);

    // The guard page last of all, and twice: the alarm must be back for the second.
    const auto guard = reinterpret_cast<uintptr_t>(pageAt(5));
    const Bad guards[] = {
        {"a guard page", guard, 8},
        {"a guard page, again", guard + 64, 1},
        {"a word straddling into a guard page", guard - 4, 8},
    };
    for (const Bad& b : guards) {
        expectRefused(g, which, b);
        expectGuardOnMiddlePageOnly(std::string(which) + ": " + b.what);
    }
}

void goodMemory(const Guard& g, const char* which) {
    unsigned char out[40];
    bool allRight = true;
    std::string firstWrong;
    for (size_t size = 1; size <= 32; ++size) {
        for (uintptr_t offset : {uintptr_t(0), uintptr_t(5), uintptr_t(13), pageSize - size}) {
            const unsigned char* from = pageAt(0) + offset;
            std::memset(out, 0xEE, sizeof out);
            const bool ok = g.read(reinterpret_cast<uintptr_t>(from), out, size);
            if (!ok || std::memcmp(out, from, size) != 0 || out[size] != 0xEE) {
                if (allRight) firstWrong = std::to_string(size) + " bytes at +" + hex(offset);
                allRight = false;
            }
        }
    }
    check(allRight, std::string(which) +
                        ": readable memory reads exactly its bytes, up to the "
                        "last byte before a reserved page (first wrong: " +
                        firstWrong + ")");
    // The fiber's own stack, and the readable neighbours of the guard page.
    volatile uint64_t local = 0x1122334455667788ull;
    uint64_t copy = 0;
    check(g.read(reinterpret_cast<uintptr_t>(&local), &copy, sizeof copy) &&
              copy == 0x1122334455667788ull,
          std::string(which) + ": a value on the fiber's stack reads right");
    uint32_t beside = 1;
    check(g.read(reinterpret_cast<uintptr_t>(pageAt(6)), &beside, 4) && beside == 0,
          std::string(which) + ": the page after the guard page reads");
}

// ---- The forced choice ----------------------------------------------------------------------

int kernelReads;
BOOL WINAPI countingReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size,
                                      SIZE_T* done) {
    ++kernelReads;
    return ReadProcessMemory(process, address, buffer, size, done);
}

void forcedChoice(const Guard& g) {
    check(patchImport(g.module, "KERNEL32.dll", "ReadProcessMemory",
                      reinterpret_cast<void*>(&countingReadProcessMemory)) == ImportPatch::Patched,
          "the library imports ReadProcessMemory");
    const uintptr_t from = reinterpret_cast<uintptr_t>(pageAt(0)) + 40;
    uint64_t out = 0;
    check(g.read(from, &out, 8) && kernelReads == 0,
          "under Wine the read makes no ReadProcessMemory call");
    g.choose(false);
    check(std::strcmp(g.name(), "ReadProcessMemory") == 0,
          std::string("the Wine check forced off names ReadProcessMemory, not ") + g.name());
    out = 0;
    check(g.read(from, &out, 8) && kernelReads == 1 && std::memcmp(&out, pageAt(0) + 40, 8) == 0,
          "with the Wine check forced off the read is one ReadProcessMemory call");
    faultOutside(PAGE_NOACCESS, EXCEPTION_ACCESS_VIOLATION,
                 "with the Wine check forced off, an access violation");
    g.choose(true);
    check(g.read(from, &out, 8) && kernelReads == 1, "chosen again, the fault table is used");
}

// ---- The run --------------------------------------------------------------------------------

std::string libraryPath, workdir;
void* mainFiber;

void runCases() {
    makeMemory();
    AddVectoredExceptionHandler(0, nextHandler);

    Guard first = loadGuard(libraryPath);
    check(first.module && first.read && first.choose && first.name, "the library loads");
    if (!first.read) return;
    check(std::strcmp(first.name(), "the fault table (Wine or Proton)") == 0,
          std::string("under Wine the library chose the fault table, not ") + first.name());

    badMemory(first, "loaded");
    goodMemory(first, "loaded");
    faultOutside(PAGE_NOACCESS, EXCEPTION_ACCESS_VIOLATION, "an access violation");
    faultOutside(PAGE_READWRITE | PAGE_GUARD, EXCEPTION_GUARD_PAGE, "a guard-page violation");
    check(!guarded(pageAt(8)), "a guard page touched outside the copy is not guarded again");
    raiseOwn("while the library is loaded");

    // A second copy of the file cannot have the first one's address: it is relocated, and
    // each library's handler must act on its own loads only.
    const std::string copyPath = workdir + "\\guard_library_copy.dll";
    CreateDirectoryA(workdir.c_str(), nullptr);
    CopyFileA(libraryPath.c_str(), copyPath.c_str(), FALSE);
    Guard second = loadGuard(copyPath);
    check(second.module && second.read, "a copy of the library loads");
    if (!second.read) return;
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(second.module);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS64*>(reinterpret_cast<unsigned char*>(dos) +
                                                     dos->e_lfanew);
    check(reinterpret_cast<uintptr_t>(second.module) != nt->OptionalHeader.ImageBase,
          "the copy is relocated");
    badMemory(second, "relocated copy");
    goodMemory(second, "relocated copy");
    badMemory(first, "the first beside the copy");

    forcedChoice(first);

    // Unloaded, the libraries' code is gone: a handler left behind would crash the next
    // exception. Both kinds must reach the next handler and settle.
    const auto firstBase = reinterpret_cast<uintptr_t>(first.module);
    const auto secondBase = reinterpret_cast<uintptr_t>(second.module);
    FreeLibrary(second.module);
    FreeLibrary(first.module);
    MEMORY_BASIC_INFORMATION m;
    check(VirtualQuery(reinterpret_cast<void*>(firstBase), &m, sizeof m) && m.State == MEM_FREE &&
              VirtualQuery(reinterpret_cast<void*>(secondBase), &m, sizeof m) &&
              m.State == MEM_FREE,
          "unloaded, the libraries' code is unmapped");
    std::printf("guarded_read: both libraries unloaded; faulting with their code gone\n");
    std::fflush(stdout);
    faultOutside(PAGE_NOACCESS, EXCEPTION_ACCESS_VIOLATION,
                 "after unloading (no handler left), an access violation");
    raiseOwn("after unloading");
}

void WINAPI fiberMain(void*) {
    runCases();
    SwitchToFiber(mainFiber);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: guarded_read_test LIBRARY WORKDIR\n");
        return 2;
    }
    libraryPath = windowsPath(argv[1]);
    workdir = windowsPath(argv[2]);
    // The reads run on a fiber, as the plugin's script does.
    mainFiber = ConvertThreadToFiber(nullptr);
    void* fiber = CreateFiber(1 << 20, fiberMain, nullptr);
    SwitchToFiber(fiber);
    return reportChecks("guarded_read");
}
