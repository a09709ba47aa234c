// What one shown frame costs the plugin beyond the natives it must call: the whole
// updateFrame of a visible Vantor gauge (menu closed) against replaying the same host calls,
// with the same arguments, back to back through the same host interface. Also counts the
// heap allocations a frame makes. Built natively (the world's platform) and for Windows (the
// real platform seam, run under Wine). Prints last:
//   "bench: frame ratio_to_bare_natives=R allocs_per_frame=A"       natively
//   "bench: frame_wine ratio_to_bare_natives=R allocs_per_frame=A"  under Wine
// The same for a frame that takes the revolutions and the gear from the game's natives
// (build 3095 on), the two natives on the bare side too:
//   "bench: frame_readout ratio_to_bare_natives=R allocs_per_frame=A" (frame_wine_readout)
// Then a light pass (the frames between two updates) with the gauge's texts and the menu
// panel, against the same host calls replayed bare, and its heap allocations:
//   "bench: frame_light ratio_to_bare_natives=R allocs_per_frame=A"
// Then the heap allocations of a frame with the menu open on its longest lines, the past
// times board and the Custom skin's hint, with the keyboard in use and the menu's keys
// disabled in the game:
//   "bench: frame_menu allocs_per_frame=A"
// And the same frame with the menu on the pad, RB held: its reads and its disables:
//   "bench: frame_pad allocs_per_frame=A"
// Targets: R at most 2.0, A = 0.
#include "bare_host.h"
#include "bench_game.h"

#include "gauge/skin_table.h"
#include "host/draw_list.h"
#include "main/frame_update.h"
#include "menu/menu.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "telemetry/vehicle_memory.h"
#include "telemetry/vehicle_readout.h"
#include "timing/past_times.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

// ---- Counting allocations ------------------------------------------------------------------

static bool counting;
static long allocations;

void* operator new(size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

// ---- Timing ------------------------------------------------------------------------------

template <typename F> static double bestSeconds(int frames, F&& f) {
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) f();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

int main() {
    // The frames' notes go to ZVKgauge.log in the current folder: a folder of the bench's
    // own, not the checkout it was started from.
    std::error_code ignored;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(ignored) / "zvk-frame-bench";
    std::filesystem::create_directories(folder, ignored);
    std::filesystem::current_path(folder, ignored);
    // The reads guarded as the library entry chooses, and the vehicle's memory planted, so
    // the revolutions and the gear are real reads.
    attachGuardedReads(runningUnderWine());
    plantBenchGame();
    scanEntityPool();

    // No settings file here: the defaults, skin 1, menu key 0 (closed).
    loadSettings();
    // Texture ids 1 to 9 for the Vantor gauge's layers, in the order they would be made.
    int id = 1;
    for (const SkinImage& image : imagesOf(*skinForId(1)))
        texturesOf(*skinForId(1))[image.layer].texture = id++;
    for (int i = 0; i < 100; ++i) updateFrame(); // faded in, needle settled
    if (HudState.rpm != 0.6f) {
        std::fprintf(stderr, "bench: the frame did not read the planted vehicle\n");
        return 1;
    }

    std::vector<HostCall> calls;
    bareHostRecord(&calls);
    updateFrame();
    bareHostRecord(nullptr);

    const int frames = 20000;
    counting = true;
    double frame = bestSeconds(frames, [] {
        advanceBenchClock();
        updateFrame();
    });
    counting = false;
    const long frameAllocations = allocations;
    double replay = bestSeconds(frames, [&] { bareHostReplay(calls); });

    std::printf("frame: %zu host calls, %.0f ns a frame, %.0f ns replaying its calls\n",
                calls.size(), frame / frames * 1e9, replay / frames * 1e9);
    // The game's questions of a shown pass, each hash once in the order first asked, with
    // how often: the drawing natives of its texts and boxes are the rest.
    std::vector<std::pair<uint64_t, int>> asked;
    for (const HostCall& c : calls) {
        if (c.kind != HostCall::Native) continue;
        auto seen = std::find_if(asked.begin(), asked.end(),
                                 [&](const auto& a) { return a.first == c.hash; });
        if (seen == asked.end())
            asked.push_back({c.hash, 1});
        else
            ++seen->second;
    }
    size_t natives = 0;
    for (const auto& a : asked) natives += static_cast<size_t>(a.second);
    std::printf("frame: a shown pass calls %zu natives, %zu of them different:", natives,
                asked.size());
    for (const auto& [hash, n] : asked)
        std::printf(n > 1 ? " 0x%016llX x%d" : " 0x%016llX", static_cast<unsigned long long>(hash),
                    n);
    std::printf("\n");
    std::printf("frame: reads of game memory guarded by %s\n", guardedReadName());

    // The natives' path: no walk, no read of game memory, the two natives asked once each.
    setVehicleReadout(ReadoutSource::Natives);
    for (int i = 0; i < 100; ++i) updateFrame(); // the first answers are logged once
    std::vector<HostCall> readoutCalls;
    bareHostRecord(&readoutCalls);
    updateFrame();
    bareHostRecord(nullptr);
    allocations = 0;
    counting = true;
    double readout = bestSeconds(frames, [] { updateFrame(); });
    counting = false;
    const long readoutAllocations = allocations;
    double readoutReplay = bestSeconds(frames, [&] { bareHostReplay(readoutCalls); });
    setVehicleReadout(ReadoutSource::Memory);
    std::printf("frame: from the natives %zu host calls, %.0f ns a frame, %.0f ns replaying\n",
                readoutCalls.size(), readout / frames * 1e9, readoutReplay / frames * 1e9);

    // The platform calls a frame may make besides the reads, each on its own; with a menu
    // key set (as the release's settings file does) every frame asks both.
    const int calls1 = 200000;
    volatile bool held = false;
    volatile uint32_t now = 0;
    double keyState = bestSeconds(calls1, [&] { held = keyHeld(113); });
    double tick = bestSeconds(calls1, [&] { now = tickCount(); });
    volatile bool there = false;
    double stamp = bestSeconds(calls1 / 10, [&] { there = fileLastWrite(settingsPath).exists; });
    Settings.hide_hud_key = 113;
    double keyed = bestSeconds(frames, [] { updateFrame(); });
    Settings.hide_hud_key = 0;
    std::printf("frame: %.0f ns a key state, %.0f ns a tick count; with a menu key set %.0f ns "
                "a frame, ratio %.2f\n",
                keyState / calls1 * 1e9, tick / calls1 * 1e9, keyed / frames * 1e9, keyed / replay);
    std::printf("frame: %.0f ns a look at the settings file (once a second)\n",
                stamp / (calls1 / 10) * 1e9);
    std::printf("bench: %s ratio_to_bare_natives=%.2f allocs_per_frame=%g\n", frameBenchName,
                frame / replay, static_cast<double>(frameAllocations) / (7.0 * frames));
    std::printf("bench: %s_readout ratio_to_bare_natives=%.2f allocs_per_frame=%g\n",
                frameBenchName, readout / readoutReplay,
                static_cast<double>(readoutAllocations) / (7.0 * frames));

    // A light pass: the Vantor gauge's texts and boxes and the menu panel drawn again from
    // the draw list, and the menu keys' controls disabled (the bare host's keyboard is in
    // use), against the same host calls replayed bare.
    buildMenuTree();
    menuOpen = true;
    menuSlide = 0.0f;
    currentMenu = childAt(rootMenu, 4); // "Display Speedo in...": ten lines
    for (int i = 0; i < 20; ++i) updateFrame();
    std::vector<HostCall> lightCalls;
    bareHostRecord(&lightCalls);
    replayFrame();
    bareHostRecord(nullptr);
    allocations = 0;
    counting = true;
    double light = bestSeconds(frames, [] { replayFrame(); });
    counting = false;
    const long lightAllocations = allocations;
    double lightBare = bestSeconds(frames, [&] { bareHostReplay(lightCalls); });
    std::printf("frame: a light pass, %zu host calls (%d draws listed), %.0f ns, %.0f ns "
                "replaying its calls\n",
                lightCalls.size(), drawListSize(), light / frames * 1e9, lightBare / frames * 1e9);
    std::printf("bench: %s_light ratio_to_bare_natives=%.2f allocs_per_frame=%g\n", frameBenchName,
                light / lightBare, static_cast<double>(lightAllocations) / (7.0 * frames));

    // The busiest frame there is: the menu open on its longest lines with the past times
    // board beside it, and the Custom skin without files, which shows its hint.
    showPastTimes = 1;
    for (float seconds : {5.04f, 4.2f, 61.0f, 12.5f}) recordRun(seconds, 0.0f, 100.0f);
    Settings.load_skin_id = 4;
    texturesOf(customSkin()) = GaugeTextures{};
    for (int i = 0; i < 50; ++i) updateFrame();
    allocations = 0;
    counting = true;
    double busy = bestSeconds(frames / 10, [] {
        advanceBenchClock();
        updateFrame();
    });
    counting = false;
    std::printf("frame: with the menu, the board and the Custom hint: %.0f ns a frame\n",
                busy / (frames / 10) * 1e9);
    std::printf("bench: %s_menu allocs_per_frame=%g\n", frameBenchName,
                static_cast<double>(allocations) / (7.0 * (frames / 10)));

    bareHostOnPad(true);
    for (int i = 0; i < 50; ++i) updateFrame();
    allocations = 0;
    counting = true;
    for (long i = 0; i < frames / 10; ++i) {
        advanceBenchClock();
        updateFrame();
        replayFrame();
    }
    counting = false;
    bareHostOnPad(false);
    std::printf("bench: %s_pad allocs_per_frame=%g\n", frameBenchName,
                static_cast<double>(allocations) / (2.0 * (frames / 10)));
    return 0;
}
