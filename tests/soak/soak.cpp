// The garbage-world soak: frames of the whole plugin, script restarts included, against a
// world that lies. Handles negative, huge or stale; vehicles that vanish between two
// natives; speeds and health of every sign, NaN and infinite; an entity pool that changes
// under the plugin and points anywhere; texture ids of 0 and of nothing; keys held and
// released at random; a clock that jumps back and wraps; the settings file and the user's
// images rewritten with valid and invalid content, or replaced by folders.
//
//   soak [--frames N] [--seed S]
//
// Now and then a calm stretch: the lies pause, a player arms the performance timer through
// the real menu with its keys (Start and Stop in the unit in use), and the car stands, then
// accelerates past Stop, so runs reach TIME and the past times board fills.
//
// Built into the sanitizer build, so any fault or undefined behaviour ends the run. Checks,
// on every frame, what must hold whatever the world says (the board among it: sorted, its
// latest record where latestIndex says, as many records since the last reset as armings
// whose run reached TIME), and at the end that memory grew only by what the plugin keeps by
// design: the board's records and what each script start leaves allocated; and that runs
// were recorded at all, else the board's checks proved nothing. Prints "soak:
// runs_recorded=N", the runs recorded over the whole soak (the board's size at the end is
// smaller: resets empty it), then "N passed, M failed", one count per property.
#include "gauge/skin_table.h"
#include "host/natives.h"
#include "main/frame_update.h"
#include "main/script_main.h"
#include "menu/menu.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "sim/version_block.h"
#include "sim/world.h"
#include "timing/past_times.h"
#include "timing/perf_timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of live heap bytes (its allocator replaces malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
static size_t allocatedBytes() { return __sanitizer_get_current_allocated_bytes(); }
#else
#include <malloc.h>
static size_t allocatedBytes() { return mallinfo2().uordblks; }
#endif

namespace fs = std::filesystem;

namespace {

std::mt19937_64 rng;

uint64_t pick(uint64_t n) { return n ? rng() % n : 0; }
bool chance(uint64_t oneIn) { return pick(oneIn) == 0; }
template <typename T, size_t N> const T& anyOf(const T (&values)[N]) { return values[pick(N)]; }

const float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

float wildFloat() {
    static const float values[] = {nan,    -nan,   inf,     -inf,     1e30f,   -1e30f, -1.0f,
                                   0.0f,   -0.0f,  1e-40f,  0.19f,    0.2f,    0.6f,   1.0f,
                                   1.01f,  2.0f,   99.5f,   100.f,    549.0f,  551.0f, 849.0f,
                                   851.0f, 1000.f, 3.4e38f, -3.4e38f, 123456.f};
    if (chance(4)) {
        uint32_t bits = static_cast<uint32_t>(rng());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    return anyOf(values);
}

int wildInt() {
    static const int values[] = {0,
                                 1,
                                 2,
                                 3,
                                 -1,
                                 -256,
                                 255,
                                 256,
                                 0x0203,
                                 0x7FFFFFFF,
                                 static_cast<int>(0x80000000u),
                                 15,
                                 16,
                                 0xFFFF,
                                 0x10001};
    return chance(3) ? static_cast<int>(rng()) : anyOf(values);
}

bool finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Whether every float the world answers is finite. A draw may carry on what the game gave
// (an infinite speed turns the airspeed needle without end, an infinite aspect goes to the
// host as it came), so draws are checked only on frames where every answer was finite.
bool worldFinite() {
    const WorldState& w = simWorld();
    return finite({w.speed, w.topSpeed, w.health, w.healthSecond, w.aspect, w.position[0],
                   w.position[1], w.position[2]});
}
bool answeredNonFinite;
// The frame of the last full pass answered so: a sprite it drew and the next one no longer
// draws is taken off with the arguments it had, at alpha 0.
bool lastFullNonFinite;

// ---- The game's memory ---------------------------------------------------------------------

struct EntityPool {
    unsigned char* items;
    signed char* flags;
    int32_t unused;
    int32_t itemSize;
};

constexpr int slots = 64, itemSize = 24;
constexpr uintptr_t codeAt = 512, poolVariableAt = 64;

// All of it planted in the world: the image with the instruction, the pool, the vehicle.
struct GameMemory {
    alignas(16) unsigned char image[1024];
    EntityPool pool;
    unsigned char items[slots * itemSize];
    signed char flags[slots];
    alignas(8) unsigned char vehicle[0x1000];
};
GameMemory* game;

const unsigned char poolInstruction[14] = {0x4C, 0x8B, 0x0D, 0,    0,    0,    0,
                                           0x44, 0x8B, 0xC1, 0x49, 0x8B, 0x41, 0x08};

void setPoolVariable(uintptr_t value) {
    std::memcpy(game->image + poolVariableAt, &value, sizeof value);
}

// A sound game: the instruction finds the variable, the variable the pool, slot 2 the
// vehicle. The lies below then break any piece of it.
void plantSoundGame() {
    std::memset(game, 0, sizeof *game);
    for (size_t i = 0; i < sizeof game->image; ++i)
        game->image[i] = static_cast<unsigned char>(rng()); // code-like noise
    unsigned char* code = game->image + codeAt;
    std::memcpy(code, poolInstruction, sizeof poolInstruction);
    int32_t displacement = static_cast<int32_t>(poolVariableAt) - static_cast<int32_t>(codeAt + 7);
    std::memcpy(code + 3, &displacement, 4);
    setPoolVariable(reinterpret_cast<uintptr_t>(&game->pool));
    game->pool = {game->items, game->flags, 0, itemSize};
    std::memset(game->flags, 0x80, sizeof game->flags);
    game->flags[2] = 3;
    unsigned char* entity = game->vehicle;
    std::memcpy(game->items + 2 * itemSize + 8, &entity, sizeof entity);
}

uintptr_t wildAddress() {
    const uintptr_t base = reinterpret_cast<uintptr_t>(game);
    const uintptr_t values[] = {0,
                                0x10,
                                base + sizeof *game - 2, // straddles the end of the memory
                                base - 8,
                                reinterpret_cast<uintptr_t>(game->vehicle),
                                reinterpret_cast<uintptr_t>(&game->pool),
                                ~uintptr_t(0) - 3,
                                uintptr_t(0x8000000000000000ull)};
    return chance(3) ? static_cast<uintptr_t>(rng()) : anyOf(values);
}

void writeAt(unsigned char* at, const void* value, size_t size) { std::memcpy(at, value, size); }

// One change to the game's memory, as another game thread or a game update might make it.
void changeGameMemory() {
    switch (pick(10)) {
    case 0: setPoolVariable(wildAddress()); break;
    case 1: setPoolVariable(reinterpret_cast<uintptr_t>(&game->pool)); break;
    case 2: game->pool.items = reinterpret_cast<unsigned char*>(wildAddress()); break;
    case 3: game->pool.flags = reinterpret_cast<signed char*>(wildAddress()); break;
    case 4: game->pool.itemSize = chance(2) ? itemSize : wildInt(); break;
    case 5: game->flags[pick(slots)] = static_cast<signed char>(rng()); break;
    case 6: {
        uintptr_t entity = chance(2) ? reinterpret_cast<uintptr_t>(game->vehicle) : wildAddress();
        writeAt(game->items + pick(slots) * itemSize + 8, &entity, sizeof entity);
        break;
    }
    case 7:
    case 8: {
        float rpm = wildFloat();
        int gear = wildInt();
        for (uintptr_t at : {0x7C8u, 0x7D4u}) writeAt(game->vehicle + at, &rpm, sizeof rpm);
        for (uintptr_t at : {0x792u, 0x7A0u}) writeAt(game->vehicle + at, &gear, sizeof gear);
        break;
    }
    default:
        game->pool = {game->items, game->flags, 0, itemSize};
        setPoolVariable(reinterpret_cast<uintptr_t>(&game->pool));
        break;
    }
}

// ---- The world's answers -------------------------------------------------------------------

int wildHandle() {
    const int values[] = {0x0203, 0x0203,  0x0204,     0,
                          -1,     -0x0203, 0x7FFFFFFF, static_cast<int>(0x80000003u),
                          0x3F03, 0x4003,  0x0283};
    return chance(4) ? static_cast<int>(rng()) : anyOf(values);
}

unsigned wildKinds() {
    static const unsigned values[] = {
        KindCar,      KindMotorbike, KindBicycle,     KindBoat, KindHelicopter,     KindPlane,
        KindQuadBike, KindTrain,     KindSubmersible, 0,        KindCar | KindPlane};
    return chance(5) ? static_cast<unsigned>(rng()) & 0x1FF : anyOf(values);
}

// One lie about the game, between any two natives of a frame.
void lie() {
    WorldState& w = simWorld();
    switch (pick(21)) {
    case 0: w.vehicle = wildHandle(); break;
    case 1: w.vehicleExists = !w.vehicleExists; break;
    case 2: w.pedExists = chance(8) ? false : true; break;
    case 3: w.playerActive = !chance(8); break;
    case 4: w.pedInVehicle = !chance(6); break;
    case 5: w.speed = wildFloat(); break;
    case 6: w.topSpeed = wildFloat(); break;
    case 7: w.health = wildFloat(); break;
    case 8: w.healthSecond = wildFloat(); break;
    case 9: w.kinds = wildKinds(); break;
    case 10: w.model = chance(4) ? wildInt() : 0x1F2E3D4C; break;
    case 11: w.viewMode = chance(2) ? 4 : wildInt(); break;
    case 12: w.hudComponent[pick(32)] = chance(2); break;
    case 13: w.gameBuild = wildInt(); break;
    case 14:
        // The safe zone is screened before use, so its lies are left out of worldFinite: a
        // draw must stay finite whatever it answers.
        w.aspect = chance(2) ? 16.0f / 9.0f : wildFloat();
        w.safeZone = chance(2) ? 0.9f : wildFloat();
        break;
    case 15:
        for (float& p : w.position) p = chance(2) ? p + 1.0f : wildFloat();
        break;
    case 16: w.ped = chance(4) ? wildHandle() : 0x0101; break;
    case 17: w.player = chance(4) ? wildInt() : 1; break;
    case 18:
        w.engineRunning = chance(2);
        w.stopped = chance(2);
        w.lights = chance(2);
        w.highBeams = chance(3);
        w.control76 = chance(2) ? 0 : wildInt();
        w.nativeRpmSet = chance(2);
        w.nativeRpm = wildFloat();
        w.nativeGearSet = chance(2);
        w.nativeGear = wildInt();
        break;
    case 19:
        // The game's screens come and go at any call; all down about three times in four.
        w.pauseMenu = chance(16);
        w.screenFadedOut = chance(16);
        w.screenFadingOut = chance(16);
        w.playerSwitch = chance(16);
        w.cutscene = chance(16);
        break;
    default: changeGameMemory(); break;
    }
}

bool calmStretch; // a player arms the timer and drives a run; no lies meanwhile

// Between natives and before each game-version call: a lie now and then.
void onCall(uint64_t) {
    if (!calmStretch && chance(40)) lie();
    if (!worldFinite()) answeredNonFinite = true;
}

// ---- Files ---------------------------------------------------------------------------------

std::string wildValueText() {
    static const char* const values[] = {
        "0",     "1",    "2",           "3",          "4",   "5",
        "-1",    "28",   "40",          "100",        "150", "8500",
        "10000", "1000", "2000",        "4294967295", "-5",  "99999999999",
        "abc",   "0x10", "  7  ",       "\"5\"",      "",    "0b11",
        "3.9",   "1e9",  "-2147483648", "2147483647", "113", "0 ; comment"};
    return chance(5) ? std::to_string(static_cast<int64_t>(rng())) : anyOf(values);
}

std::string wildSettingsText() {
    const char* ends[] = {"\r\n", "\n", "\r"};
    const char* end = anyOf(ends);
    std::string text;
    if (chance(3)) text += std::string("; written by hand") + end + end;
    if (chance(10)) text += std::string("\xEF\xBB\xBF");
    text += std::string(chance(8) ? "[zvkgauge]" : "[ZVKgauge]") + end;
    for (size_t i = 0, n = pick(30); i < n; ++i) {
        switch (pick(8)) {
        case 0: text += end; break;
        case 1: text += std::string(";") + settingsKeys[pick(settingsKeyCount)] + "=1" + end; break;
        case 2: text += std::string("[Other]") + end + "posx=1" + end; break;
        default:
            text += std::string(chance(6) ? "  " : "") + settingsKeys[pick(settingsKeyCount)] +
                    (chance(6) ? " = " : "=") + wildValueText() + (chance(6) ? "  " : "") + end;
        }
    }
    if (chance(4)) text.resize(pick(text.size() + 1)); // cut anywhere, mid-line included
    return text;
}

std::string randomBytes(size_t most) {
    std::string bytes(pick(most + 1), '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

void removeAnything(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    removeAnything(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// The settings file: valid content mostly, garbage sometimes, a folder of the same name
// now and then.
void rewriteSettingsFile() {
    switch (pick(8)) {
    case 0: removeAnything("ZVKgauge.ini"); break;
    case 1: writeFile("ZVKgauge.ini", randomBytes(600)); break;
    case 2:
        removeAnything("ZVKgauge.ini");
        fs::create_directory("ZVKgauge.ini");
        break;
    default: writeFile("ZVKgauge.ini", wildSettingsText()); break;
    }
}

std::string sourceImage;

// The user's images and the asset folder itself, read at the next script start.
void rewriteUserFiles() {
    const std::string folder = "custom_ZVKgauge";
    if (chance(12)) {
        removeAnything(folder);
        writeFile(folder, "a file where the folder belongs");
        return;
    }
    if (!fs::is_directory(folder)) {
        removeAnything(folder);
        fs::create_directory(folder);
    }
    const char* names[] = {"custom_background.png", "custom_skeleton.png",
                           "custom_needle.png",     "custom_health_0.png",
                           "custom_health_4.png",   "custom_background_night.png"};
    std::string path = folder + "/" + anyOf(names);
    switch (pick(5)) {
    case 0: removeAnything(path); break;
    case 1: writeFile(path, randomBytes(300)); break;
    case 2: writeFile(path, sourceImage.substr(0, pick(sourceImage.size() + 1))); break;
    case 3:
        removeAnything(path);
        fs::create_directory(path);
        break;
    default: writeFile(path, sourceImage); break;
    }
}

// ---- What must hold whatever the world says ------------------------------------------------

struct Property {
    long failures = 0;
    long firstFrame = -1;
    std::string detail;
};

enum {
    NoMisuse,
    NoUnknownNative,
    WaitInRange,
    RevolutionsScreened,
    OpacityIsANumber,
    DrawsAreFinite,
    SpritesOfThisPassOnly,
    SavedSettingReadsBack,
    MemoryBounded,
    MenuReached,
    BoardSorted,
    LatestIndexNamesNewest,
    RecordsMatchArmings,
    CalmRunsReachTime,
    RunsRecorded,
    PropertyCount
};
const char* const propertyNames[PropertyCount] = {
    "the world saw no misuse of a native",
    "every native called is known",
    "the wait is 0 to 28 ms",
    "the revolutions kept are 0 or 0.2 to 1",
    "the opacity is a number",
    "every draw has finite numbers",
    "a full pass leaves on screen only the sprites it drew",
    "a setting saved by the menu reads back",
    "memory grows only by the board's records and each start's allocations",
    "the keys opened the real menu (else the run proves nothing of it)",
    "the past times board is sorted, fastest first",
    "latestIndex names the newest record",
    "the records since the last reset equal the armings whose run reached TIME",
    "every calm stretch's run reaches TIME",
    "runs were recorded (else the board's checks prove nothing)",
};
Property properties[PropertyCount];

long frame;

void fail(int which, const std::string& detail) {
    Property& p = properties[which];
    if (p.failures++ == 0) {
        p.firstFrame = frame;
        p.detail = detail;
    }
}

long menuFrames;         // frames the random keys had the menu panel open: they do reach it
long lastTimeFrame = -1; // the latest frame that showed TIME

// ---- The past times board ------------------------------------------------------------------

// The records since the last reset, counted from outside: every arming (the menu's READY, or
// the timer switched directly) starts a run, and a run counts once, on the first frame that
// shows TIME. READY and "Reset times board" are watched by wrapping their actions in each
// menu tree a script start builds.
struct BoardWatch {
    bool runCounted = true;     // the latest arming's run has shown TIME (none before any)
    size_t expected = 0;        // runs that reached TIME since the last reset
    std::vector<PastTime> last; // the board as last seen
    long armings = 0, resets = 0;
    long recorded = 0; // records added over the whole soak, across resets and restarts
};
BoardWatch board;

void noteArming() {
    board.runCounted = false;
    ++board.armings;
}

void noteReset() {
    board.expected = 0;
    board.last.clear();
    ++board.resets;
}

MenuAction originalReady, originalReset;
void watchedReady(MenuItem* item) {
    noteArming();
    originalReady(item);
}
void watchedReset(MenuItem* item) {
    noteReset();
    originalReset(item);
}
// A step of Run on an armed timer arms it again, with the new run type.
MenuAction originalRunDown, originalRunUp;
void watchRunStep(MenuAction step, MenuItem* item) {
    const int run = PerfTimer.run;
    const bool armed = PerfTimer.enabled != 0;
    step(item);
    if (armed && PerfTimer.run != run) noteArming();
}
void watchedRunDown(MenuItem* item) { watchRunStep(originalRunDown, item); }
void watchedRunUp(MenuItem* item) { watchRunStep(originalRunUp, item); }

MenuItem* childLabelled(MenuItem* menu, const char* label) {
    for (int i = 0; menu && i < menuSlots; ++i)
        if (MenuItem* c = childAt(*menu, i); c && c->label == label) return c;
    return nullptr;
}

// The tree of the latest script start, its timer actions wrapped. A tree is wrapped after
// its first frame, before any key could have reached those items.
void watchMenuTree() {
    MenuItem* timer = childLabelled(childLabelled(&rootMenu, "Timers"), "Performance Timer");
    if (MenuItem* ready = childLabelled(timer, "READY"); ready && ready->onSelect != watchedReady) {
        originalReady = ready->onSelect;
        ready->onSelect = watchedReady;
    }
    if (MenuItem* reset = childLabelled(timer, "Reset times board");
        reset && reset->onSelect != watchedReset) {
        originalReset = reset->onSelect;
        reset->onSelect = watchedReset;
    }
    if (MenuItem* run = childLabelled(timer, "Run"); run && run->onIncrease != watchedRunUp) {
        originalRunDown = run->onDecrease;
        originalRunUp = run->onIncrease;
        run->onDecrease = watchedRunDown;
        run->onIncrease = watchedRunUp;
    }
}

bool sameRecord(const PastTime& a, const PastTime& b) {
    return a.seconds == b.seconds && a.startSpeed == b.startSpeed && a.stopSpeed == b.stopSpeed &&
           a.unit == b.unit;
}

size_t boardRecords() {
    size_t n = 0;
    for (auto it = pastTimes.begin(); it != pastTimes.end(); ++it) ++n;
    return n;
}

// A full pass starts by asking for the player; a light pass only draws the last full pass's
// texts again, so a TIME it shows may belong to a run the soak has since re-armed directly.
bool fullPass(const FrameRecord& r) {
    for (const NativeCallRecord& n : r.natives)
        if (n.hash == Native::playerId) return true;
    return false;
}

void checkBoard(const FrameRecord& r) {
    for (const Draw& d : r.draws)
        if (fullPass(r) && d.kind == DrawKind::Text && d.text.text == "~b~TIME") {
            lastTimeFrame = frame;
            if (!board.runCounted) {
                board.runCounted = true;
                // A run over a distance that timed out is not recorded.
                if (PerfTimer.run == TimerRunSpeed || PerfTimer.reachedLine) ++board.expected;
            }
            break;
        }
    const size_t n = boardRecords();
    if (n != board.expected)
        fail(RecordsMatchArmings, std::to_string(n) + " records, " +
                                      std::to_string(board.expected) +
                                      " runs reached TIME since the last reset");
    if (n == 0 && latestIndex != 0)
        fail(LatestIndexNamesNewest,
             "latestIndex " + std::to_string(latestIndex) + " on an empty board");
    if (n == board.last.size()) return; // a record adds one; nothing else changes the board
    if (n > board.last.size()) board.recorded += static_cast<long>(n - board.last.size());
    std::vector<PastTime> now(pastTimes.begin(), pastTimes.end());
    if (!std::is_sorted(now.begin(), now.end(),
                        [](const PastTime& a, const PastTime& b) { return a.seconds < b.seconds; }))
        fail(BoardSorted, std::to_string(n) + " records out of order");
    if (n == board.last.size() + 1) {
        // Without the record latestIndex names, the board is what it was.
        bool named = latestIndex >= 0 && static_cast<size_t>(latestIndex) < n;
        if (named) {
            std::vector<PastTime> rest = now;
            rest.erase(rest.begin() + latestIndex);
            named = std::equal(rest.begin(), rest.end(), board.last.begin(), board.last.end(),
                               sameRecord);
        }
        if (!named)
            fail(LatestIndexNamesNewest, "latestIndex " + std::to_string(latestIndex) + " of " +
                                             std::to_string(n) + " records");
    }
    board.last = std::move(now);
}

void checkFrame() {
    const FrameRecord& r = simFrame();
    if (menuOpen && !calmStretch) ++menuFrames;
    checkBoard(r);
    if (!r.errors.empty()) fail(NoMisuse, r.errors.front());
    if (!r.unknownNatives.empty()) fail(NoUnknownNative, std::to_string(r.unknownNatives[0]));
    if (r.wait < 0 || r.wait > 28) fail(WaitInRange, "wait " + std::to_string(r.wait));
    float rpm = HudState.rpm;
    if (!(rpm == 0.0f || (rpm >= 0.2f && rpm <= 1.0f)))
        fail(RevolutionsScreened, "rpm " + std::to_string(rpm));
    if (std::isnan(hudOpacity)) fail(OpacityIsANumber, "hudOpacity NaN");
    const bool fullPass = !r.natives.empty() && r.natives.front().hash == Native::playerId;
    for (const Draw& d : r.draws) {
        if (answeredNonFinite) break;
        bool ok = true;
        if (d.kind == DrawKind::Texture) {
            const TextureDraw& t = d.texture;
            if (t.a == 0.0f && lastFullNonFinite) continue; // taken off as it was drawn
            ok = finite({t.sizeX, t.sizeY, t.centreX, t.centreY, t.posX, t.posY, t.rotation,
                         t.aspect, t.r, t.g, t.b, t.a});
        } else if (d.kind == DrawKind::Text) {
            const TextDraw& t = d.text;
            ok = finite({t.scaleX, t.scaleY, t.wrapMin, t.wrapMax, t.x, t.y});
        } else if (d.kind == DrawKind::Rect) {
            const RectDraw& t = d.rect;
            ok = finite({t.x, t.y, t.width, t.height});
        }
        if (!ok) {
            fail(DrawsAreFinite, d.kind == DrawKind::Texture ? "texture " + d.texture.path
                                 : d.kind == DrawKind::Text  ? "text \"" + d.text.text + "\""
                                                             : std::string("rectangle"));
            break;
        }
    }
    if (fullPass) {
        lastFullNonFinite = answeredNonFinite;
        // Whatever hid the gauge or changed its layers, nothing of an earlier pass lingers.
        for (const SpriteOnScreen& s : r.onScreen) {
            const bool drawn = std::any_of(r.draws.begin(), r.draws.end(), [&](const Draw& d) {
                return d.kind == DrawKind::Texture && d.texture.id == s.id &&
                       d.texture.index == s.index && d.texture.a > 0.0f;
            });
            if (!drawn) {
                fail(SpritesOfThisPassOnly,
                     "texture " + s.path + " drawn " + std::to_string(s.age) + " ms before");
                break;
            }
        }
    }
}

// ---- What the player does besides the keys -------------------------------------------------

void menuAction() {
    switch (pick(7)) {
    case 0: {
        const char* key = settingsKeys[pick(settingsKeyCount)];
        int value = static_cast<int>(pick(3) == 0 ? pick(1000000000) : pick(30));
        saveSetting(key, value);
        if (fs::is_regular_file("ZVKgauge.ini")) {
            uint32_t back = profileReadInt(settingsSection, key, -1, settingsPath);
            if (back != static_cast<uint32_t>(value))
                fail(SavedSettingReadsBack, std::string(key) + "=" + std::to_string(value) +
                                                " read back as " + std::to_string(back));
        }
        break;
    }
    case 1:
        noteArming();
        toggleTimer();
        break;
    case 2: showPastTimes = !showPastTimes; break;
    case 3: {
        // A menu key among the keys pressed, so the real menu opens and runs its entries.
        static const int menuKeys[] = {0x71, 0x72, 0x73, 0x74};
        saveSetting("hide_hud_key", static_cast<uint32_t>(anyOf(menuKeys)));
        break;
    }
    case 4:
        PerfTimer.startSpeed = static_cast<float>(pick(501));
        PerfTimer.stopSpeed = static_cast<float>(pick(501));
        break;
    case 5:
        // Rarely, so that the board holds the calm stretches' runs for a while.
        if (chance(40)) {
            noteReset();
            resetPastTimes();
        }
        break;
    default: setDefaultTimerSpeeds(static_cast<int>(pick(4))); break;
    }
}

// ---- The run -------------------------------------------------------------------------------

struct Restart {};
struct Stop {};

long frames = 1000000;
long restarts;

void stepClock() {
    uint32_t& clock = simWorld().clock;
    switch (pick(1000)) {
    case 0: clock -= static_cast<uint32_t>(pick(100000)); break;            // back
    case 1: clock = 0xFFFFFFFFu - static_cast<uint32_t>(pick(2000)); break; // about to wrap
    case 2: clock += 0x80000000u; break;
    case 3: clock = 0; break;
    default: clock += 16 + static_cast<uint32_t>(pick(13)); break;
    }
}

void pressKeys() {
    bool* held = simWorld().keyHeld;
    if (chance(30)) std::memset(held, 0, 256);
    // The keypad, the common menu keys, and anything.
    static const int likely[] = {0x60, 0x62, 0x64, 0x65, 0x66, 0x68, 0x71, 0x72, 0x73, 0x74};
    for (int i = 0, n = static_cast<int>(pick(3)); i < n; ++i) {
        int vk = chance(2) ? anyOf(likely) : static_cast<int>(pick(256));
        held[vk] = !held[vk];
    }
}

bool calm; // no lies: while measuring what a start costs

// ---- Calm stretches ------------------------------------------------------------------------

// A player who arms the timer through the menu and drives one run, in a world that tells the
// truth: a sane settings file read by a script start, then keys chosen by looking at the
// menu as a player looks at the screen. Each key is tapped for one frame and released for
// the next, so it acts at most once; the menu's own 200 ms gap drops the early ones, and
// the player simply taps again.
enum class Step { Open, Timers, PerformanceTimer, Start, Stop, Reset, Arm, Close, Stand, Drive };
struct Stretch {
    Step step = Step::Open;
    long began = 0, stepBegan = 0;
    float start = 0, stop = 0; // in the unit the settings file chose, in the menu's half steps
    bool reset = false, closeMenu = true;
    int standFrames = 0;
    float acceleration = 0; // m/s a frame
    long armingsBefore = 0, resetsBefore = 0, armedAt = 0, timeAt = 0;
    bool tapped = false; // last frame had a key down
};
Stretch stretch;
long nextStretch = 500; // the first comes early, so a short soak has one too
long stretchesDone;
constexpr long stretchLimit = 5000; // frames; a run stuck longer is a failure

// Everything true and ordinary: the car of slot 2, standing, seen from behind.
void calmWorld() {
    WorldState& w = simWorld();
    WorldState fresh;
    fresh.clock = w.clock;
    fresh.image = w.image;
    fresh.imageSize = w.imageSize;
    fresh.guardedReadsAttached = w.guardedReadsAttached;
    w = fresh;
}

void beginStretch() {
    stretch = Stretch{};
    stretch.began = stretch.stepBegan = frame;
    calmStretch = true;
    const int unit = static_cast<int>(pick(3));
    writeFile("ZVKgauge.ini",
              "[ZVKgauge]\r\nhide_hud_key=113\r\nspeed_units=" + std::to_string(unit) +
                  "\r\nload_skin_id=" + std::to_string(1 + pick(skinCount)) + "\r\n");
    stretch.start = 0.5f * static_cast<float>(pick(21));                      // 0 to 10
    stretch.stop = stretch.start + 0.5f * static_cast<float>(10 + pick(111)); // 5 to 60 above
    stretch.reset = chance(3);
    stretch.closeMenu = !chance(3);
    stretch.standFrames = 5 + static_cast<int>(pick(30));
    stretch.acceleration = 0.2f + 0.1f * static_cast<float>(pick(20));
    calmWorld();
    plantSoundGame();
    throw Restart{}; // the script reads the file at its start
}

MenuItem* highlighted() {
    return currentMenu ? childAt(*currentMenu, currentMenu->selectedIndex) : nullptr;
}

void tap(int vk) {
    if (stretch.tapped) return; // a frame with no key between two taps
    simWorld().keyHeld[vk & 0xFF] = true;
    stretch.tapped = true;
}

// True once `label` is highlighted in the open menu; else taps down towards it (the
// highlight wraps round).
bool highlight(const char* label) {
    MenuItem* h = highlighted();
    if (h && h->label == label) return true;
    tap(Settings.menu_down_key);
    return false;
}

// Holds left or right on the highlighted value until it is within a quarter of `target`;
// true then. A held key repeats every frame, half a unit each, from wherever the value was
// (the m/s default Stop is 27.7778).
bool adjustTo(float value, float target) {
    if (std::fabs(value - target) < 0.25f) return true;
    simWorld().keyHeld[(value < target ? Settings.menu_right_key : Settings.menu_left_key) & 0xFF] =
        true;
    return false;
}

void next(Step step) {
    stretch.step = step;
    stretch.stepBegan = frame;
}

void endStretch() {
    calmStretch = false;
    ++stretchesDone;
    nextStretch = frame + 1000 + static_cast<long>(pick(4000));
}

// One frame of the player: the keys and the car for the next frame.
void stepStretch() {
    WorldState& w = simWorld();
    std::memset(w.keyHeld, 0, sizeof w.keyHeld);
    w.clock += 28;
    // A tap last frame leaves this one without a key, so each tap acts at most once.
    const bool rest = stretch.tapped;
    if (frame - stretch.began > stretchLimit) {
        fail(CalmRunsReachTime, "stuck at step " + std::to_string(static_cast<int>(stretch.step)));
        endStretch();
        return;
    }
    const bool inTimerMenu = menuOpen && currentMenu && currentMenu->label == "Performance Timer";
    switch (stretch.step) {
    case Step::Open:
        if (!menuOpen)
            tap(Settings.hide_hud_key);
        else if (currentMenu != &rootMenu)
            tap(Settings.menu_back_key);
        else
            next(Step::Timers);
        break;
    case Step::Timers:
        if (currentMenu && currentMenu->label == "Timers")
            next(Step::PerformanceTimer);
        else if (highlight("Timers"))
            tap(Settings.menu_select_key);
        break;
    case Step::PerformanceTimer:
        if (inTimerMenu)
            next(Step::Start);
        else if (highlight("Performance Timer"))
            tap(Settings.menu_select_key);
        break;
    case Step::Start:
        if (highlight("Start") && adjustTo(PerfTimer.startSpeed, stretch.start)) next(Step::Stop);
        break;
    case Step::Stop:
        if (highlight("Stop") && adjustTo(PerfTimer.stopSpeed, stretch.stop)) {
            stretch.resetsBefore = board.resets;
            stretch.armingsBefore = board.armings;
            next(stretch.reset ? Step::Reset : Step::Arm);
        }
        break;
    case Step::Reset:
        if (board.resets > stretch.resetsBefore) {
            next(Step::Arm);
        } else if (highlight("Reset times board")) {
            tap(Settings.menu_select_key);
        }
        break;
    case Step::Arm:
        if (board.armings > stretch.armingsBefore && PerfTimer.enabled) {
            stretch.armedAt = frame;
            next(Step::Close);
        } else if (highlight("READY")) {
            tap(Settings.menu_select_key);
        }
        break;
    case Step::Close:
        if (!stretch.closeMenu || !menuOpen)
            next(Step::Stand);
        else
            tap(Settings.hide_hud_key);
        break;
    case Step::Stand:
        w.speed = 0.0f;
        w.stopped = true;
        if (frame - stretch.stepBegan >= stretch.standFrames) next(Step::Drive);
        break;
    case Step::Drive:
        // Past Stop, then a few frames of TIME.
        if (!stretch.timeAt && lastTimeFrame > stretch.armedAt) stretch.timeAt = frame;
        if (stretch.timeAt && frame - stretch.timeAt >= 5) {
            endStretch();
            break;
        }
        w.stopped = false;
        w.speed += stretch.acceleration;
        break;
    }
    if (rest) stretch.tapped = false;
}

// After each frame: check it, then set up the next one.
void onWait() {
    checkFrame();
    ++frame;
    if (frame >= frames) throw Stop{};
    simBeginFrame(static_cast<int>(frame));
    answeredNonFinite = !worldFinite();
    watchMenuTree();
    if (calm) return;
    if (calmStretch) {
        stepStretch();
        return;
    }
    if (frame >= nextStretch) beginStretch();
    pressKeys();
    stepClock();
    if (chance(60)) menuAction();
    if (chance(200)) rewriteSettingsFile();
    if (chance(100)) rewriteUserFiles();
    if (chance(50)) {
        static const WorldState::TextureAnswer answers[] = {
            WorldState::TextureAnswer::Next, WorldState::TextureAnswer::Next,
            WorldState::TextureAnswer::Zero, WorldState::TextureAnswer::Unknown};
        simWorld().textureAnswer = anyOf(answers);
    }
    if (chance(2500)) {
        // A game update between two sessions: the code may move, the pool go anywhere.
        plantSoundGame();
        if (chance(3)) game->image[codeAt + 8] ^= 0xFF;
        if (chance(3)) changeGameMemory();
        throw Restart{};
    }
}

// The game each start finds: its executable's version resource (a build with the natives, one
// without, none, or bytes that are no resource), and whether its build has the revolutions
// and gear natives, fixed at the start as the game's build fixes it. A settings file that
// reads vehicle_readout=2 makes the plugin ask them anyway: the soak grants them then, since
// a game without them would stop there, which is the player's stated risk, not a fault.
void startGame() {
    WorldState& w = simWorld();
    static const char* const versions[] = {"1.0.2944.0", "1.0.3094.0", "1.0.3095.0",
                                           "1.0.3586.0", "1.0.810.0",  "1.0.889.19"};
    const char* version = "";
    switch (pick(8)) {
    case 0: w.versionResource.clear(); break;
    case 1: w.versionResource = randomBytes(120); break;
    default: {
        version = anyOf(versions);
        unsigned a, b, c, d;
        std::sscanf(version, "%u.%u.%u.%u", &a, &b, &c, &d);
        w.versionResource = versionResourceBlock(a, b, c, d);
        if (chance(6)) w.versionResource.resize(pick(w.versionResource.size()));
        break;
    }
    }
    if (*version && w.versionResource.size() < versionResourceBlock(1, 0, 0, 0).size())
        version = ""; // cut short: the plugin cannot tell
    w.readoutNatives =
        simGameHasReadoutNatives(version, w.gameBuild) || readSetting("vehicle_readout") == 2;
}

// Runs the script from its start until the wait hook ends it; answers how it ended.
bool runScript() {
    startGame();
    simNewSession();
    try {
        scriptMain();
    } catch (const Restart&) {
        ++restarts;
        return true;
    } catch (const Stop&) {
        return false;
    }
    return false;
}

// What one script start leaves allocated, from three starts of one frame each in a calm
// world: the menu tree and the textures the host keeps a name for.
size_t bytesPerStart() {
    long saved = frames;
    size_t marks[3];
    calm = true;
    for (size_t& mark : marks) {
        mark = allocatedBytes();
        frames = frame + 1;
        runScript();
    }
    calm = false;
    frames = saved;
    return marks[2] > marks[1] ? marks[2] - marks[1] : 0;
}

} // namespace

int main(int argc, char** argv) {
    uint64_t seed = 20261216;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--frames")
            frames = std::atol(argv[i + 1]);
        else if (a == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    rng.seed(seed);

    std::string previous = fs::current_path().string();
    char folderName[] = "/tmp/zvk-soak-XXXXXX";
    if (!mkdtemp(folderName)) {
        std::perror("soak: mkdtemp");
        return 2;
    }
    fs::current_path(folderName);
    {
        std::ifstream in(ZVK_SOURCE_DIR "/docs/custom-skin/custom_needle.png", std::ios::binary);
        sourceImage.assign(std::istreambuf_iterator<char>(in), {});
    }

    simReset();
    game = new GameMemory;
    plantSoundGame();
    simPlantMemory(game, sizeof *game);
    simWorld().image = game->image;
    simWorld().imageSize = sizeof game->image;
    simSetWaitHook(onWait);
    onLibraryLoad();

    auto start = std::chrono::steady_clock::now();
    size_t perStart = bytesPerStart();
    size_t baseline = allocatedBytes();
    long restartsAtBaseline = restarts;
    simSetCallHook(onCall);
    size_t peak = baseline;
    while (runScript()) peak = std::max(peak, allocatedBytes());
    simSetCallHook(nullptr);
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // What may stay: each later start's share, every record on the board (a node, its unit
    // text and the allocator's rounding), and a fixed margin for buffers that grow once.
    size_t now = allocatedBytes();
    size_t records = boardRecords();
    size_t allowed = baseline + static_cast<size_t>(restarts - restartsAtBaseline) * perStart +
                     records * 128 + 256 * 1024;
    if (now > allowed)
        fail(MemoryBounded, std::to_string(now - baseline) + " bytes more than at the start, " +
                                "allowed " + std::to_string(allowed - baseline));

    fs::current_path(previous);
    removeAnything(folderName);

    std::printf("soak: %ld frames, %ld script starts, seed %llu, %.1f s (%.1f us a frame)\n", frame,
                restarts, static_cast<unsigned long long>(seed), elapsed,
                elapsed * 1e6 / static_cast<double>(frame ? frame : 1));
    std::printf("soak: allocated %zu bytes at the start, %zu at the end, %zu at most; %zu "
                "board records, %zu bytes a start; the menu open on %ld frames\n",
                baseline, now, peak, records, perStart, menuFrames);
    std::printf("soak: %ld calm stretches ran a timed run; %ld armings, %ld board resets\n",
                stretchesDone, board.armings, board.resets);
    std::printf("soak: runs_recorded=%ld\n", board.recorded);
    if (frame >= 5000 && menuFrames == 0) fail(MenuReached, "the menu never opened");
    if (board.recorded == 0) fail(RunsRecorded, "none in " + std::to_string(frame) + " frames");
    int passed = 0, failed = 0;
    for (int i = 0; i < PropertyCount; ++i) {
        const Property& p = properties[i];
        if (p.failures == 0) {
            ++passed;
            continue;
        }
        ++failed;
        std::printf("FAILED: %s: %ld frames, first at frame %ld: %s\n", propertyNames[i],
                    p.failures, p.firstFrame, p.detail.c_str());
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
