// zvk-sim: loads a plugin into the stand-in host and runs its script the way the real host
// does, one frame per scriptWait, writing the frame trace and checking it.
//
//   zvk-sim --plugin DIR/ZVKgauge.asi --scenario s.json --workdir RUN [--trace t.jsonl]
//           [--source REPO] [--frames N] [--expect-failure TEXT]
//
// Exit codes: 0 ran and every check held; 1 a check failed or the world saw misuse;
// 2 bad arguments or scenario; 3 the plugin faulted; 4 it never registered; 5 it asked
// for a native the world does not know; 6 its script returned.
#include "check.h"
#include "game_version.h"
#include "golden.h"
#include "import_patch.h"
#include "plant.h"
#include "rewrite.h"
#include "scenario.h"
#include "trace.h"
#include "work_folder.h"

#include "png_samples.h"
#include "sim/world.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// ---- Paths --------------------------------------------------------------------------------

// A scenario's file name, relative to the game folder, as Windows names it.
static std::string windowsPath(std::string p) {
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// The scenario's files, written into the game folder (the current folder) before the load.
static bool seedFiles(const nlohmann::json& files, const std::string& source) {
    for (auto it = files.begin(); it != files.end(); ++it) {
        std::string name = windowsPath(it.key());
        for (size_t i = 0; i < name.size(); ++i)
            if (name[i] == '\\') CreateDirectoryA(name.substr(0, i).c_str(), nullptr);
        if (it.value().value("folder", false)) {
            CreateDirectoryA(name.c_str(), nullptr);
            continue;
        }
        std::string bytes;
        if (it.value().contains("copyOf")) {
            std::string from = source + "\\" + windowsPath(it.value()["copyOf"].get<std::string>());
            std::ifstream in(from, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "zvk-sim: cannot read %s\n", from.c_str());
                return false;
            }
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        } else if (it.value().contains("sample")) {
            const std::string sample = it.value()["sample"].get<std::string>();
            bytes = pngSample(sample);
            if (bytes.empty()) {
                std::fprintf(stderr, "zvk-sim: no PNG sample \"%s\" (tests/png_samples.h)\n",
                             sample.c_str());
                return false;
            }
        } else {
            bytes = it.value()["text"].get<std::string>();
        }
        if (it.value().value("damaged", false)) {
            bytes = damageImageData(bytes);
            if (bytes.empty()) {
                std::fprintf(stderr, "zvk-sim: %s has no image data to damage\n", name.c_str());
                return false;
            }
        }
        if (it.value().contains("cut")) {
            const size_t cut = it.value()["cut"].get<size_t>();
            if (cut >= bytes.size()) {
                std::fprintf(stderr,
                             "zvk-sim: %s: a cut at %zu bytes of a file of %zu cuts nothing\n",
                             name.c_str(), cut, bytes.size());
                return false;
            }
            bytes.resize(cut);
        }
        std::ofstream(name, std::ios::binary) << bytes;
        // Another program holds it open, letting others read it but not write it (a viewer,
        // a virus scanner): the plugin's writes fail, as on a read-only disk.
        if (it.value().value("heldOpen", false))
            CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return true;
}

// ---- Faults -------------------------------------------------------------------------------

// Any fault that reaches here ends the run. The plugin's own handler, registered at its load
// and so ahead of this one, settles the faults of its guarded reads of game memory; a read
// that skipped the guard faults through to here.
static LONG CALLBACK onException(EXCEPTION_POINTERS* info) {
    DWORD code = info->ExceptionRecord->ExceptionCode;
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_IN_PAGE_ERROR:
        std::fprintf(stderr, "zvk-sim: the plugin faulted: exception 0x%08lX at %p\n", code,
                     info->ExceptionRecord->ExceptionAddress);
        std::fflush(nullptr);
        ExitProcess(3);
    default: return EXCEPTION_CONTINUE_SEARCH;
    }
}

// Every fault of memory raised in the plugin's code, settled by its handler or not. Registered
// after the load, first in the list, so it sees each one before the plugin's handler does.
static uintptr_t pluginStart, pluginEnd;
static int faults;

static LONG CALLBACK countFault(EXCEPTION_POINTERS* info) {
    DWORD code = info->ExceptionRecord->ExceptionCode;
    auto at = reinterpret_cast<uintptr_t>(info->ExceptionRecord->ExceptionAddress);
    if ((code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_GUARD_PAGE ||
         code == EXCEPTION_IN_PAGE_ERROR) &&
        at >= pluginStart && at < pluginEnd)
        ++faults;
    return EXCEPTION_CONTINUE_SEARCH;
}

static void countFaultsIn(HMODULE plugin) {
    auto* base = reinterpret_cast<unsigned char*>(plugin);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS64*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    pluginStart = reinterpret_cast<uintptr_t>(base);
    pluginEnd = pluginStart + nt->OptionalHeader.SizeOfImage;
    AddVectoredExceptionHandler(1, countFault);
}

// ---- The plugin's keys and clock ------------------------------------------------------------

static SHORT WINAPI simGetAsyncKeyState(int vk) {
    return vk >= 0 && vk < 256 && simWorld().keyHeld[vk] ? static_cast<SHORT>(0x8000) : 0;
}
// GetTickCount in Windows' steps; the performance counter follows the world's clock to the
// millisecond, at the frequency Windows 10 and later report. The count is rounded up, so
// that the milliseconds taken back from it are the world's exactly.
static DWORD WINAPI simGetTickCount() { return simTickCountInSteps(); }
constexpr LONGLONG counterFrequency = 10000000;
static BOOL WINAPI simQueryPerformanceCounter(LARGE_INTEGER* count) {
    count->QuadPart = (static_cast<LONGLONG>(simWorld().clock) * counterFrequency + 999) / 1000;
    return TRUE;
}
static BOOL WINAPI simQueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = counterFrequency;
    return TRUE;
}
// The player's clock, from the world's: a run's history line names the same time on every
// machine.
static void WINAPI simGetLocalTime(SYSTEMTIME* t) {
    const SimLocalTime w = simLocalTime();
    *t = SYSTEMTIME{static_cast<WORD>(w.year),
                    static_cast<WORD>(w.month),
                    0,
                    static_cast<WORD>(w.day),
                    static_cast<WORD>(w.hour),
                    static_cast<WORD>(w.minute),
                    static_cast<WORD>(w.second),
                    0};
}

// The window in front: one of the game's own (this process's) while the world says the game
// is in front, another program's otherwise.
static const HWND gameWindow = reinterpret_cast<HWND>(0x10010);
static const HWND otherWindow = reinterpret_cast<HWND>(0x20020);
static HWND WINAPI simGetForegroundWindow() {
    return simWorld().gameInFront ? gameWindow : otherWindow;
}
static DWORD WINAPI simGetWindowThreadProcessId(HWND window, DWORD* process) {
    if (process)
        *process = window == gameWindow ? GetCurrentProcessId() : GetCurrentProcessId() + 4;
    return window == gameWindow ? GetCurrentThreadId() : 1;
}

// ---- Fibers -------------------------------------------------------------------------------

static void* mainFiber;
static void* scriptFiber;
static bool scriptReturned;

static void switchToDriver() { SwitchToFiber(mainFiber); }

static void WINAPI runScript(void* entry) {
    reinterpret_cast<void (*)()>(entry)();
    scriptReturned = true;
    SwitchToFiber(mainFiber);
}

// Whether a change of `frame` restarts the script.
static bool startsAgain(const Scenario& scenario, int frame) {
    for (const nlohmann::json& c : scenario.changes)
        if (c.value("frame", -1) == frame && c.value("scriptRestart", false)) return true;
    return false;
}

// ---- Expecting a failure --------------------------------------------------------------------

// Runs this program again without --expect-failure and passes when the run fails with a
// message that contains `text`.
static int expectFailure(const std::string& commandLine, const std::string& text) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &sa, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                        &pi)) {
        std::fprintf(stderr, "zvk-sim: cannot start %s\n", commandLine.c_str());
        return 2;
    }
    CloseHandle(writeEnd);
    std::string output;
    char buffer[4096];
    DWORD n;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) output.append(buffer, n);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    std::printf("%s", output.c_str());
    if (code == 0) {
        std::printf("expected failure: the run exited 0\n");
        return 1;
    }
    if (output.find(text) == std::string::npos) {
        std::printf("expected failure: the message does not name \"%s\"\n", text.c_str());
        return 1;
    }
    std::printf("expected failure: exit %lu naming \"%s\"\n", code, text.c_str());
    return 0;
}

// ---- The run --------------------------------------------------------------------------------

struct Options {
    std::string plugin, scenario, workdir, trace, expectFailure, source = ".";
    std::string scenarioAsGiven; // for the summary line
    int frames = -1;
};

static int run(const Options& opt) {
    Scenario scenario;
    try {
        if (!opt.scenario.empty()) scenario = loadScenario(opt.scenario);
        scenario.name = opt.scenarioAsGiven;
        if (opt.frames >= 0) scenario.frames = opt.frames;
        applyWorld(scenario.world);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zvk-sim: %s\n", e.what());
        return 2;
    }

    // The program must be the game the scenario names: its version resource is what the
    // plugin reads.
    const std::string carried = ownFileVersion();
    if (carried != scenario.fileVersion) {
        std::fprintf(stderr,
                     "zvk-sim: the scenario's fileVersion is \"%s\" but this driver carries "
                     "\"%s\": run it with the driver built for that version\n",
                     scenario.fileVersion.c_str(), carried.c_str());
        return 2;
    }
    // Whether the game has the revolutions and gear natives is fixed at the start, from the
    // file version and the game version then, unless the scenario says so itself.
    const bool readoutNativesGiven = scenario.world.contains("readoutNatives");

    // Every path was made absolute at the start; from here on the work folder is current.
    std::string error;
    if (!takeWorkFolder(opt.workdir, error)) {
        std::fprintf(stderr, "zvk-sim: %s\n", error.c_str());
        return 2;
    }
    if (!SetCurrentDirectoryA(opt.workdir.c_str())) {
        std::fprintf(stderr, "zvk-sim: cannot enter the work folder %s\n", opt.workdir.c_str());
        return 2;
    }
    const std::string& workdir = opt.workdir;
    const std::string& source = opt.source;
    if (scenario.hasSettings) {
        std::ofstream(".\\ZVKgauge.ini", std::ios::binary) << scenario.settingsText;
    }
    if (!seedFiles(scenario.files, source)) return 2;
    if (scenario.plantPattern) plantPattern();
    plantVehicle(scenario.plant, false);

    FILE* trace = nullptr;
    if (!opt.trace.empty() && !(trace = std::fopen(opt.trace.c_str(), "wb"))) {
        std::fprintf(stderr, "zvk-sim: cannot write the trace %s\n", opt.trace.c_str());
        return 2;
    }
    std::vector<nlohmann::json> lines;
    std::vector<nlohmann::ordered_json> goldenLines;
    int status = 0;
    auto finishFrame = [&]() {
        const FrameRecord& record = simFrame();
        nlohmann::ordered_json traced = traceFrame(record);
        if (faults) traced["faults"] = faults;
        faults = 0;
        std::string text = traced.dump();
        if (!scenario.golden.empty())
            goldenLines.push_back(
                relativeToRun(goldenFieldsOf(traced, scenario.goldenOf), workdir));
        if (trace) {
            std::fprintf(trace, "%s\n", text.c_str());
            std::fflush(trace);
        }
        nlohmann::json line = nlohmann::json::parse(text);
        lines.push_back(line);
        for (const std::string& error : record.errors) {
            std::fprintf(stderr, "zvk-sim: frame %d: %s\n", record.frame, error.c_str());
            status = status ? status : 1;
        }
        for (const auto& hash : line.value("unknown", nlohmann::json::array())) {
            std::fprintf(stderr, "zvk-sim: frame %d: unknown native %s\n", record.frame,
                         hash.get<std::string>().c_str());
            status = 5;
        }
    };

    AddVectoredExceptionHandler(1, onException);
    simBeginFrame(-1);
    HMODULE plugin = LoadLibraryA(opt.plugin.c_str());
    if (!plugin) {
        std::fprintf(stderr, "zvk-sim: cannot load %s (error %lu)\n", opt.plugin.c_str(),
                     GetLastError());
        return 2;
    }
    finishFrame();
    void (*entry)() = simRegisteredEntry();
    if (!entry || simRegisteredModule() != plugin) {
        std::fprintf(stderr, "zvk-sim: the plugin never registered a script\n");
        return 4;
    }
    // The world's keys, clocks and window in front, through the plugin's own imports. A plugin
    // that imports one of them not at all leaves nothing to replace; one whose slot cannot
    // be rewritten would run on the real ones, so the run stops.
    const struct {
        const char* dll;
        const char* function;
        void* replacement;
    } imports[] = {
        {"USER32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&simGetAsyncKeyState)},
        {"KERNEL32.dll", "GetTickCount", reinterpret_cast<void*>(&simGetTickCount)},
        {"KERNEL32.dll", "QueryPerformanceCounter",
         reinterpret_cast<void*>(&simQueryPerformanceCounter)},
        {"KERNEL32.dll", "QueryPerformanceFrequency",
         reinterpret_cast<void*>(&simQueryPerformanceFrequency)},
        {"KERNEL32.dll", "GetLocalTime", reinterpret_cast<void*>(&simGetLocalTime)},
        {"USER32.dll", "GetForegroundWindow", reinterpret_cast<void*>(&simGetForegroundWindow)},
        {"USER32.dll", "GetWindowThreadProcessId",
         reinterpret_cast<void*>(&simGetWindowThreadProcessId)},
    };
    for (const auto& i : imports)
        if (patchImport(plugin, i.dll, i.function, i.replacement) == ImportPatch::Failed) {
            std::fprintf(stderr,
                         "zvk-sim: cannot replace the plugin's import of %s!%s (error %lu)\n",
                         i.dll, i.function, GetLastError());
            return 2;
        }
    countFaultsIn(plugin);

    mainFiber = ConvertThreadToFiber(nullptr);
    scriptFiber = CreateFiber(1 << 20, runScript, reinterpret_cast<void*>(entry));
    simSetWaitHook(switchToDriver);

    uint32_t clockStep = scenario.clockStep;
    for (int frame = 0; frame < scenario.frames && status != 5; ++frame) {
        try {
            applyChanges(scenario, frame, clockStep);
            rewriteSettingsFile(scenario.changes, frame);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zvk-sim: frame %d: %s\n", frame, e.what());
            return 2;
        }
        // A new game session, as the host starts one on a load: its textures go, the
        // script's fiber is deleted where it waits, and the script starts again from its
        // entry, in the same loaded library.
        if (startsAgain(scenario, frame)) {
            simNewSession();
            DeleteFiber(scriptFiber);
            scriptFiber = CreateFiber(1 << 20, runScript, reinterpret_cast<void*>(entry));
        }
        if (frame > 0) simAdvanceClock(clockStep);
        if (frame == 0 && !readoutNativesGiven)
            simWorld().readoutNatives =
                simGameHasReadoutNatives(scenario.fileVersion.c_str(), simWorld().gameBuild);
        plantVehicle(scenario.plant, frame > 0);
        simBeginFrame(frame);
        // A host may leave the script asleep behind the pause menu: the frame goes on
        // without it, and its sprites stay their time.
        if (simWorld().pauseMenu && simWorld().pauseSleepsScript)
            simEndFrameAsleep();
        else
            SwitchToFiber(scriptFiber);
        finishFrame();
        if (scriptReturned) {
            std::fprintf(stderr, "zvk-sim: frame %d: the script returned\n", frame);
            return 6;
        }
    }
    if (trace) std::fclose(trace);
    if (status != 0) return status;

    std::vector<std::string> failures = checkTrace(lines, scenario.expect, workdir, source);
    int checks = static_cast<int>(scenario.expect.size()) + 1;
    const std::string sprites = checkSpritesOfFullFrames(lines);
    if (!sprites.empty()) failures.push_back(sprites);
    if (!scenario.golden.empty()) {
        ++checks;
        std::string golden =
            compareGolden(goldenLines, source + "\\" + windowsPath(scenario.golden));
        if (!golden.empty()) failures.push_back(golden);
    }
    for (const std::string& f : failures) std::printf("FAILED: %s\n", f.c_str());
    std::printf("%s: %d frames, %d passed, %d failed\n", scenario.name.c_str(), scenario.frames,
                checks - static_cast<int>(failures.size()), static_cast<int>(failures.size()));
    return failures.empty() ? 0 : 1;
}

int main(int argc, char** argv) {
    Options opt;
    std::string childLine = "\"" + std::string(argv[0]) + "\"";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--plugin")
            opt.plugin = value();
        else if (a == "--scenario")
            opt.scenario = value();
        else if (a == "--workdir")
            opt.workdir = value();
        else if (a == "--trace")
            opt.trace = value();
        else if (a == "--source")
            opt.source = value();
        else if (a == "--frames")
            opt.frames = std::atoi(value().c_str());
        else if (a == "--expect-failure") {
            opt.expectFailure = value();
            continue;
        } else {
            std::fprintf(stderr, "zvk-sim: unknown argument %s\n", a.c_str());
            return 2;
        }
        childLine += " " + a + " \"" + argv[i] + "\"";
    }
    if (opt.plugin.empty() || opt.workdir.empty()) {
        std::fprintf(stderr,
                     "usage: zvk-sim --plugin FILE --workdir DIR [--scenario FILE] "
                     "[--trace FILE] [--source REPO] [--frames N] [--expect-failure TEXT]\n");
        return 2;
    }
    if (!opt.expectFailure.empty()) return expectFailure(childLine, opt.expectFailure);
    // Against the folder the command was started in, before the run makes the work folder
    // current: a relative path then names what the person typing it meant.
    opt.scenarioAsGiven = opt.scenario;
    for (std::string* path : {&opt.plugin, &opt.scenario, &opt.workdir, &opt.trace, &opt.source})
        *path = fullWindowsPath(*path);
    return run(opt);
}
