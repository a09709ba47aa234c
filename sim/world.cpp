/*
 * Plays both the game and its script host for the tests: it answers the plugin's native calls from
 * a settable world and writes down what the plugin did in a frame. A test sets the state through
 * simWorld, opens a frame with simBeginFrame, lets the plugin run, then reads the result through
 * simFrame. A native call comes as worldNativeInit, one push per argument, then worldNativeCall,
 * which looks the hash up in the tables, checks the arguments and runs the entry's answer.
 * Mistakes are collected as errors in the record and do not stop the run. All state is static and
 * unlocked, so there is one world per process and simReset must separate the tests.
 */
#include "sim/world.h"

#include "gauge/png_check.h"
#include "host/natives.h"
#include "platform/platform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

// ---- State ------------------------------------------------------------------------------

static WorldState world;
// Belongs to one frame: simBeginFrame replaces it whole, while the sprites on screen, the texture
// ids and the planted memory live on.
static FrameRecord record;
// Holds only ids given out under TextureAnswer::Next, so a draw with another id finds no path.
static std::map<int, std::string> texturePaths;
static int nextTextureId = 1001;
static void* registeredModule;
static void (*registeredEntry)();
static void (*waitHook)();
static void (*callHook)(uint64_t hash);
struct PlantedRegion {
    uintptr_t base;
    size_t size;
};
// Addresses and sizes only; the bytes belong to whoever planted them and must outlive the entry.
static std::vector<PlantedRegion> plantedMemory;
static int nextUnknownTextureId = INT_MAX; // counts down; the table counts up from 1001
// The sprites the host shows, each with the clock of its last draw, in the order of their
// first draw.
struct ShownSprite {
    TextureDraw draw;
    uint32_t drawnAt;
};
static std::vector<ShownSprite> shownSprites;

// The call being assembled between nativeInit and nativeCall, and the text line being
// assembled between its font step and its draw step.
static uint64_t pendingHash;
// Stays filled after the call; only the next worldNativeInit or push changes it.
static std::vector<uint64_t> pendingArgs;
// One array serves every call, so a result must be read before the next worldNativeCall clears it.
static uint64_t resultSlots[4];
static TextDraw pendingText;
static std::vector<uint64_t> pendingTextSteps;
// The script's own pointer, not a copy: endText reads through it again, so the script's buffer
// must live until then.
static const char* pendingTextAddress;

WorldState& simWorld() { return world; }
// A reference to the one record, not a snapshot: its contents change with the next simBeginFrame.
const FrameRecord& simFrame() { return record; }

void simBeginFrame(int frame) {
    record = FrameRecord{};
    record.frame = frame;
}

// Assigns the world in place, so references from simWorld stay valid, but its fields return to
// their defaults. Hooks and planted regions go as well, so a test sets them again after a reset.
void simReset() {
    world = WorldState{};
    simBeginFrame(0);
    texturePaths.clear();
    nextTextureId = 1001;
    registeredModule = nullptr;
    registeredEntry = nullptr;
    waitHook = nullptr;
    callHook = nullptr;
    plantedMemory.clear();
    nextUnknownTextureId = INT_MAX;
    pendingTextSteps.clear();
    shownSprites.clear();
}

// Only the sprites go; texture ids and their paths stay known, and the id counters run on.
void simNewSession() { shownSprites.clear(); }

void* simRegisteredModule() { return registeredModule; }
void (*simRegisteredEntry())() { return registeredEntry; }
void simSetWaitHook(void (*hook)()) { waitHook = hook; }
void simSetCallHook(void (*hook)(uint64_t hash)) { callHook = hook; }

// Planting the same base twice makes two entries; simUnplantMemory removes both.
void simPlantMemory(const void* base, size_t size) {
    plantedMemory.push_back({reinterpret_cast<uintptr_t>(base), size});
}

void simUnplantMemory(const void* base) {
    // The i-- after an erase makes the loop look again at the index the next region moved into. At
    // index 0 it wraps the unsigned i, and the ++i brings it back to 0.
    for (size_t i = 0; i < plantedMemory.size(); ++i)
        if (plantedMemory[i].base == reinterpret_cast<uintptr_t>(base))
            plantedMemory.erase(plantedMemory.begin() + static_cast<std::ptrdiff_t>(i--));
}

// Every attempt is counted, failed ones too, but only the first 16 addresses are kept. A read must
// fit inside a single region: two adjoining regions do not serve one that crosses between them. On
// failure out is left untouched.
bool simReadMemory(uintptr_t address, void* out, size_t size) {
    if (record.memoryReadCount < 16) record.memoryReads[record.memoryReadCount] = address;
    ++record.memoryReadCount;
    for (const PlantedRegion& r : plantedMemory)
        if (address >= r.base && address - r.base <= r.size &&
            size <= r.size - (address - r.base)) {
            // The test above subtracts rather than adding address and size, so a huge address
            // cannot wrap round and pass. With a region of 16 bytes at 1000, 4 bytes at 1012 fit
            // (4 <= 16 - 12), while 4 bytes at 1013 do not.
            std::memcpy(out, reinterpret_cast<const void*>(address), size);
            return true;
        }
    return false;
}

// The file an id was created from; nullptr for an id never handed out.
static const char* simTexturePath(int id) {
    auto it = texturePaths.find(id);
    return it == texturePaths.end() ? nullptr : it->second.c_str();
}

// Only notes the message; the caller decides whether to go on. simBeginFrame drops the list with
// the rest of the record, so a test must look at it before the next frame.
static void fail(const std::string& message) { record.errors.push_back(message); }

static std::string hashText(uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(hash));
    return text;
}

// ---- Argument slots ---------------------------------------------------------------------

static int asInt(uint64_t slot) { return static_cast<int>(static_cast<uint32_t>(slot)); }
// The low 32 bits are the float's own bit pattern, not a number to convert: 0x3F800000 gives 1.0.
static float asFloat(uint64_t slot) {
    uint32_t bits = static_cast<uint32_t>(slot);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
static const char* asText(uint64_t slot) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(slot));
}
// Passing through uint32_t keeps the high half zero for negative values too: -1 becomes
// 0x00000000FFFFFFFF.
static void setInt(int v) { resultSlots[0] = static_cast<uint32_t>(v); }
// Hands out the address itself, so the text must outlive the call; a temporary string's c_str()
// would dangle.
static void setText(const char* text) { resultSlots[0] = reinterpret_cast<uintptr_t>(text); }
static void setFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    resultSlots[0] = bits;
}
// Each component takes a whole 8-byte slot, so three of the four slots are used and the floats do
// not lie side by side.
static void setVector(const float v[3]) {
    for (int i = 0; i < 3; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &v[i], sizeof bits);
        resultSlots[i] = bits;
    }
}

// ---- Native answers ---------------------------------------------------------------------

static bool isKind(uint64_t modelSlot, unsigned kind) {
    // The kinds are bits, so one model can be several kinds at once; a model other than the
    // world's is none.
    return asInt(modelSlot) == world.model && (world.kinds & kind) != 0;
}

// ---- The speed curve ----------------------------------------------------------------------

double simGameTime() {
    // Signed, so a clock sent back before the origin gives an instant before it.
    const int32_t sinceOrigin = static_cast<int32_t>(world.clock - world.curveOrigin);
    // Time spent in the pause menu does not count: 5000 ms after the origin with 2000 ms paused
    // gives 3000.
    return static_cast<double>(sinceOrigin) - static_cast<double>(world.pausedMs);
}

// Straight lines between the curve's points, held flat before the first and after the last. The
// points must be in ascending order of ms, since the first one not yet passed ends the segment.
// With (0 ms, 0) and (1000 ms, 20), 250 ms gives 5. No points at all means the world's fixed
// speed.
float simCurveSpeed(double gameMs) {
    const WorldState::CurvePoint* p = world.speedCurve;
    const int n = world.speedCurvePoints;
    if (n <= 0) return world.speed;
    if (gameMs <= p[0].ms) return p[0].speed;
    for (int i = 1; i < n; ++i)
        if (gameMs <= p[i].ms) {
            const double span = static_cast<double>(p[i].ms) - p[i - 1].ms;
            const double f = span > 0 ? (gameMs - p[i - 1].ms) / span : 1.0;
            return static_cast<float>(p[i - 1].speed + f * (p[i].speed - p[i - 1].speed));
        }
    return p[n - 1].speed;
}

// In the pause menu both counters grow alike, so simGameTime and the speed curve stand still,
// while sprites go on ageing because they are timed by the clock.
void simAdvanceClock(uint32_t ms) {
    world.clock += ms;
    if (world.pauseMenu) world.pausedMs += ms;
}

static float speedNow() {
    return world.speedCurvePoints > 0 ? simCurveSpeed(simGameTime()) : world.speed;
}
// With a curve, standing follows from its speed and world.stopped is ignored; without one,
// world.stopped decides alone, whatever world.speed says.
static bool standingNow() {
    return world.speedCurvePoints > 0 ? speedNow() < 0.05f : world.stopped;
}

// Whether the game's text holds `label`: only the model's own, where the world says so.
static bool isModelLabel(const char* label) {
    // The null test must come first, as strcmp may not be given a null pointer.
    return label && world.labelExists && std::strcmp(label, world.modelLabel) == 0;
}

// Handle 0 is no entity: the game answers 0 for it, also while it stands for "no vehicle".
static int entityExists(int entity) {
    if (entity == 0) return 0;
    if (entity == world.ped) return world.pedExists;
    if (entity == world.vehicle) return world.vehicleExists;
    return 0;
}

// The game controls a held key holds, typed from the public controls table (keyboard column,
// default bindings) on its own: the plugin's table of what to disable is checked against it.
struct KeyBinding {
    // A Windows virtual-key code, also the index into world.keyHeld.
    int vk;
    std::vector<int> controls;
};
// A control may hang on several keys, as 18 does on Enter and space, so whoever gathers controls
// from here has to drop repeats.
static const KeyBinding keyBindings[] = {
    {38, {27, 172, 188}},            // arrow up: phone, phone up, frontend up
    {40, {173, 187}},                // arrow down
    {37, {174, 189}},                // arrow left
    {39, {175, 190}},                // arrow right
    {13, {18, 176, 191, 201, 215}},  // Enter (the keypad's too)
    {32, {18}},                      // space: skip cutscene
    {8, {177, 194, 202}},            // Backspace
    {102, {107, 109, 123, 125}},     // keypad 6: roll and turn, the axes' key
    {100, {108, 124}},               // keypad 4: roll left, turn left
    {101, {110, 112, 126, 128}},     // keypad 5: pitch down, the axes' key
    {104, {111, 127}},               // keypad 8: pitch up
    {103, {117}},                    // keypad 7
    {105, {118}},                    // keypad 9
    {107, {314}},                    // keypad +
    {109, {315}},                    // keypad -
    {81, {205}},                     // Q: frontend LB
    {69, {206}},                     // E: frontend RB
    {112, {288}},                    // F1: replay
    {113, {289}},                    // F2: replay recording
    {114, {170}},                    // F3
    {116, {166, 318, 327}},          // F5
    {117, {167}},                    // F6
    {118, {168}},                    // F7
    {120, {56}},                     // F9
    {121, {57}},                     // F10
    {122, {344}},                    // F11
    {45, {121}},                     // Insert
    {36, {212, 213}},                // Home
    {46, {178, 214, 256, 296, 297}}, // Delete
    {33, {10}},                      // Page Up
    {34, {11}},                      // Page Down
};

// The union of keys and pad, sorted and without repeats: Enter and space together give 18, 176,
// 191, 201, 215, with 18 once.
static std::vector<int> heldControls() {
    std::vector<int> held;
    for (const KeyBinding& k : keyBindings)
        if (world.keyHeld[k.vk])
            for (int c : k.controls)
                if (std::find(held.begin(), held.end(), c) == held.end()) held.push_back(c);
    // The pad is indexed by control number, 0 to 360 inclusive, the same range that controlHeld
    // accepts.
    for (int c = 0; c <= 360; ++c)
        if (world.padHeld[c] && std::find(held.begin(), held.end(), c) == held.end())
            held.push_back(c);
    std::sort(held.begin(), held.end());
    return held;
}

// Gives the same answer as a search in heldControls without building the list. The number comes
// from the script, so the range test has to precede the array access.
static bool controlHeld(int c) {
    if (c >= 0 && c <= 360 && world.padHeld[c]) return true;
    for (const KeyBinding& k : keyBindings)
        if (world.keyHeld[k.vk] &&
            std::find(k.controls.begin(), k.controls.end(), c) != k.controls.end())
            return true;
    return false;
}

// The disabled reading answers whatever was disabled; the plain one goes dark for a control
// disabled earlier in the frame, as the game's does.
static void disabledControlPressed(const uint64_t* a) { setInt(controlHeld(asInt(a[1]))); }
// Order within the frame matters: a control read before it is disabled still answers pressed, and
// one read afterwards does not. The list is emptied by simBeginFrame, so the script must disable
// again in each frame.
static void controlPressed(const uint64_t* a) {
    const std::vector<int>& off = record.disabledControls;
    const bool disabled = std::find(off.begin(), off.end(), asInt(a[1])) != off.end();
    setInt(controlHeld(asInt(a[1])) && !disabled);
}

static void disableControl(const uint64_t* a) {
    // Type 0 serves every control; the plugin uses no other.
    if (asInt(a[0]) != 0) return;
    // Each control is listed once, in the order of first disabling; controlPressed and endFrame
    // both read this list.
    std::vector<int>& off = record.disabledControls;
    if (std::find(off.begin(), off.end(), asInt(a[1])) == off.end()) off.push_back(asInt(a[1]));
}

// Records the step without judging it; endText compares the whole list at the draw.
static void textStep(uint64_t hash) { pendingTextSteps.push_back(hash); }

// The font has to be first here, because its native clears the list of steps and so begins a new
// line.
static const uint64_t textSequence[] = {
    Native::textFont,    Native::textScale,  Native::textColour,
    Native::textWrap,    Native::textCentre, Native::textDropShadow,
    Native::textOutline, Native::beginText,  Native::addTextString,
};

// Checks the assembled line and records it. A wrong order or a changed text adds an error, but the
// line still goes into the draws, so a test sees both.
static void endText(const uint64_t* a) {
    // The lengths are compared first because this form of std::equal trusts the second range to be
    // as long as the first; a tenth step would read past textSequence.
    bool inOrder = pendingTextSteps.size() == sizeof textSequence / sizeof textSequence[0] &&
                   std::equal(pendingTextSteps.begin(), pendingTextSteps.end(), textSequence);
    if (!inOrder) fail("text drawn without its nine set-up steps in order");
    // The game reads the text through its address until this call returns.
    if (pendingTextAddress && pendingText.text != pendingTextAddress)
        fail("text changed before it was drawn: \"" + pendingText.text + "\"");
    pendingText.x = asFloat(a[0]);
    pendingText.y = asFloat(a[1]);
    pendingText.last = asInt(a[2]);
    Draw draw;
    draw.kind = DrawKind::Text;
    draw.text = pendingText;
    // Text, rectangles, sounds and textures share this one list, which keeps their order relative
    // to each other.
    record.draws.push_back(draw);
    // Nothing carries over to the next line: a second draw without fresh set-up finds no steps and
    // is reported.
    pendingText = TextDraw{};
    pendingTextSteps.clear();
    pendingTextAddress = nullptr;
}

// The game's build lacks the natives unless the world grants them.
static bool readoutNativeAllowed(uint64_t hash) {
    // On a refusal the callers return without setting a result, so the script gets the zero left
    // by worldNativeCall.
    if (world.readoutNatives) return true;
    fail("native " + hashText(hash) +
         " called on a game build without it: the script host would stop the game (FATAL: "
         "Can't find native)");
    return false;
}

// Judges a version text such as "1.0.3586.0" by its first three numbers, and by gameVersion for
// the older range. Null or malformed text answers no.
bool simGameHasReadoutNatives(const char* fileVersion, int gameVersion) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    char end = 0;
    // The final %c catches anything after the fourth number: "1.0.3586.0x" yields five conversions
    // rather than four and is turned down.
    if (!fileVersion || std::sscanf(fileVersion, "%u.%u.%u.%u%c", &a, &b, &c, &d, &end) != 4)
        return false;
    if (a != 1 || b != 0) return false;
    return c >= 3095 || (gameVersion > 1000 && c >= 811);
}

// Argument kinds per native: 'i' int, 'f' float (both must leave the high half zero),
// 'p' an address.
struct NativeEntry {
    uint64_t hash;
    // Its length is also the required number of arguments; an empty string means the native takes
    // none.
    const char* args;
    // Runs only once the argument count has matched, so it may index a up to that count without a
    // check.
    void (*answer)(const uint64_t* a);
};

// Entries that compare the handle or model answer 0 or a placeholder text for a foreign one;
// others, such as vehicleHealth, answer from the world whatever they are given.
static const NativeEntry natives[] = {
    {Native::playerId, "", [](const uint64_t*) { setInt(world.player); }},
    {Native::playerPed, "", [](const uint64_t*) { setInt(world.ped); }},
    {Native::pedVehicle, "i",
     [](const uint64_t* a) { setInt(asInt(a[0]) == world.ped ? world.vehicle : 0); }},
    {Native::entitySpeed, "i",
     [](const uint64_t* a) { setFloat(asInt(a[0]) == world.vehicle ? speedNow() : 0.0f); }},
    {Native::entityModel, "i",
     [](const uint64_t* a) { setInt(asInt(a[0]) == world.vehicle ? world.model : 0); }},
    {Native::modelTopSpeed, "i",
     [](const uint64_t* a) { setFloat(asInt(a[0]) == world.model ? world.topSpeed : 0.0f); }},
    {Native::entityPosition, "ii", [](const uint64_t*) { setVector(world.position); }},
    {Native::distanceBetween, "ffffffi",
     [](const uint64_t* a) {
         // A last argument of 0, as the plugin passes it, leaves the height out.
         float dx = asFloat(a[3]) - asFloat(a[0]), dy = asFloat(a[4]) - asFloat(a[1]),
               dz = asInt(a[6]) ? asFloat(a[5]) - asFloat(a[2]) : 0.0f;
         // From (0, 0, 10) to (3, 4, 50) this is 5 with a last argument of 0, since dz is then
         // left at zero.
         setFloat(std::sqrt(dx * dx + dy * dy + dz * dz));
     }},
    {Native::vehicleHealth, "i", [](const uint64_t*) { setFloat(world.health); }},
    {Native::vehicleHealthSecond, "i", [](const uint64_t*) { setFloat(world.healthSecond); }},
    {Native::engineRunning, "i", [](const uint64_t*) { setInt(world.engineRunning); }},
    {Native::vehicleStopped, "i", [](const uint64_t*) { setInt(standingNow()); }},
    {Native::vehicleLights, "ipp",
     [](const uint64_t* a) {
         // Going through int locals makes each copy exactly four bytes. The script must pass two
         // addresses with room for that, as they are written without a check.
         int lights = world.lights, high = world.highBeams;
         std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(a[1])), &lights, 4);
         std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(a[2])), &high, 4);
         setInt(1);
     }},
    {Native::controlValue, "ii",
     [](const uint64_t* a) {
         // Only this pair of arguments reads world.control76; every other control answers 0.
         setInt(asInt(a[0]) == 2 && asInt(a[1]) == 76 ? world.control76 : 0);
     }},
    {Native::screenAspect, "i", [](const uint64_t*) { setFloat(world.aspect); }},
    {Native::modelDisplayName, "i",
     [](const uint64_t* a) {
         setText(asInt(a[0]) == world.model ? world.modelLabel : "CARNOTFOUND");
     }},
    {Native::textLabelExists, "p", [](const uint64_t* a) { setInt(isModelLabel(asText(a[0]))); }},
    {Native::textOfLabel, "p",
     [](const uint64_t* a) { setText(isModelLabel(asText(a[0])) ? world.labelText : "NULL"); }},
    {Native::safeZoneSize, "", [](const uint64_t*) { setFloat(world.safeZone); }},
    {Native::vehicleRevRatio, "i",
     [](const uint64_t* a) {
         if (!readoutNativeAllowed(Native::vehicleRevRatio)) return;
         // The override lets a test make the native disagree with world.rpm; the gear below works
         // the same way.
         setFloat(asInt(a[0]) != world.vehicle ? 0.0f
                  : world.nativeRpmSet         ? world.nativeRpm
                                               : world.rpm);
     }},
    {Native::vehicleDriveGear, "i",
     [](const uint64_t* a) {
         if (!readoutNativeAllowed(Native::vehicleDriveGear)) return;
         setInt(asInt(a[0]) != world.vehicle ? 0
                : world.nativeGearSet        ? world.nativeGear
                                             : world.gear);
     }},

    {Native::entityExists, "i", [](const uint64_t* a) { setInt(entityExists(asInt(a[0]))); }},
    {Native::playerActive, "i",
     [](const uint64_t* a) { setInt(asInt(a[0]) == world.player && world.playerActive); }},
    {Native::pedInVehicle, "iii",
     [](const uint64_t* a) {
         setInt(asInt(a[0]) == world.ped && asInt(a[1]) == world.vehicle && world.pedInVehicle);
     }},
    {Native::cameraViewMode, "", [](const uint64_t*) { setInt(world.viewMode); }},
    {Native::hideTestPed, "ii", [](const uint64_t*) { setInt(world.hideTestPed); }},
    {Native::hideTestPlayer, "ii", [](const uint64_t*) { setInt(world.hideTestPlayer); }},
    {Native::hideTestScreen, "", [](const uint64_t*) { setInt(world.hideTestScreen); }},
    {Native::hideTestPedSecond, "i", [](const uint64_t*) { setInt(world.hideTestPedSecond); }},
    {Native::hudComponentActive, "i",
     [](const uint64_t* a) {
         int id = asInt(a[0]);
         // The bounds come first, so an id outside 0 to 31 answers 0 without touching the array.
         setInt(id >= 0 && id < 32 && world.hudComponent[id]);
     }},
    {Native::vehicleNameTest, "ii", [](const uint64_t*) { setInt(world.vehicleNameTest); }},

    {Native::isBicycle, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindBicycle)); }},
    {Native::isMotorbike, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindMotorbike)); }},
    {Native::isBoat, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindBoat)); }},
    {Native::isCar, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindCar)); }},
    {Native::isHelicopter, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindHelicopter)); }},
    {Native::isPlane, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindPlane)); }},
    {Native::isQuadBike, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindQuadBike)); }},
    {Native::isTrain, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindTrain)); }},
    {Native::isSubmersible, "i", [](const uint64_t* a) { setInt(isKind(a[0], KindSubmersible)); }},

    {Native::textFont, "i",
     [](const uint64_t* a) {
         // Clearing here drops the steps of a line that was begun and never drawn, so they do not
         // count against this one.
         pendingTextSteps.clear();
         textStep(Native::textFont);
         pendingText.font = asInt(a[0]);
     }},
    {Native::textScale, "ff",
     [](const uint64_t* a) {
         textStep(Native::textScale);
         pendingText.scaleX = asFloat(a[0]);
         pendingText.scaleY = asFloat(a[1]);
     }},
    {Native::textColour, "iiii",
     [](const uint64_t* a) {
         textStep(Native::textColour);
         pendingText.r = asInt(a[0]);
         pendingText.g = asInt(a[1]);
         pendingText.b = asInt(a[2]);
         pendingText.a = asInt(a[3]);
     }},
    {Native::textWrap, "ff",
     [](const uint64_t* a) {
         textStep(Native::textWrap);
         pendingText.wrapMin = asFloat(a[0]);
         pendingText.wrapMax = asFloat(a[1]);
     }},
    {Native::textCentre, "i",
     [](const uint64_t* a) {
         textStep(Native::textCentre);
         pendingText.centre = asInt(a[0]);
     }},
    {Native::textDropShadow, "iiiii",
     [](const uint64_t* a) {
         textStep(Native::textDropShadow);
         for (int i = 0; i < 5; ++i) pendingText.shadow[i] = asInt(a[i]);
     }},
    {Native::textOutline, "iiiii",
     [](const uint64_t* a) {
         textStep(Native::textOutline);
         for (int i = 0; i < 5; ++i) pendingText.outline[i] = asInt(a[i]);
     }},
    {Native::beginText, "p",
     [](const uint64_t* a) {
         textStep(Native::beginText);
         // Null becomes an empty text, since a std::string may not be built from a null pointer.
         pendingText.command = asText(a[0]) ? asText(a[0]) : "";
     }},
    {Native::addTextString, "p",
     [](const uint64_t* a) {
         textStep(Native::addTextString);
         // Both the address and a copy are kept: endText compares them, which shows whether the
         // script reused its buffer between this step and the draw.
         pendingTextAddress = asText(a[0]);
         pendingText.text = pendingTextAddress ? pendingTextAddress : "";
     }},
    {Native::endTextDraw, "ffi", [](const uint64_t* a) { endText(a); }},

    {Native::drawRectangle, "ffffiiiii",
     [](const uint64_t* a) {
         Draw draw;
         draw.kind = DrawKind::Rect;
         draw.rect =
             RectDraw{asFloat(a[0]), asFloat(a[1]), asFloat(a[2]), asFloat(a[3]), asInt(a[4]),
                      asInt(a[5]),   asInt(a[6]),   asInt(a[7]),   asInt(a[8])};
         record.draws.push_back(draw);
     }},
    {Native::playFrontendSound, "ippi",
     [](const uint64_t* a) {
         Draw draw;
         draw.kind = DrawKind::Sound;
         draw.sound = SoundPlay{asInt(a[0]), asText(a[1]) ? asText(a[1]) : "",
                                asText(a[2]) ? asText(a[2]) : "", asInt(a[3])};
         record.draws.push_back(draw);
     }},
};

static const NativeEntry controlNatives[] = {
    {Native::disableControl, "iii", disableControl},
    {Native::usingKeyboardAndMouse, "i", [](const uint64_t*) { setInt(world.keyboardInUse); }},
    {Native::isDisabledControlPressed, "ii", disabledControlPressed},
    {Native::isControlPressed, "ii", controlPressed},
    {Native::pauseMenuActive, "", [](const uint64_t*) { setInt(world.pauseMenu); }},
};

static const NativeEntry screenNatives[] = {
    {Native::screenFadedOut, "", [](const uint64_t*) { setInt(world.screenFadedOut); }},
    {Native::screenFadingOut, "", [](const uint64_t*) { setInt(world.screenFadingOut); }},
    {Native::playerSwitchInProgress, "", [](const uint64_t*) { setInt(world.playerSwitch); }},
    {Native::cutsceneActive, "", [](const uint64_t*) { setInt(world.cutscene); }},
};

// Searches the three tables in turn and takes the first match, so a hash entered twice is answered
// by the earlier entry. The pointer leads into a static table and stays valid.
static const NativeEntry* findNative(uint64_t hash) {
    for (const NativeEntry& e : controlNatives)
        if (e.hash == hash) return &e;
    for (const NativeEntry& e : screenNatives)
        if (e.hash == hash) return &e;
    for (const NativeEntry& e : natives)
        if (e.hash == hash) return &e;
    return nullptr;
}

// Null means an unknown native, an empty string a known one without arguments; the two must be
// told apart.
const char* simNativeArgKinds(uint64_t hash) {
    const NativeEntry* e = findNative(hash);
    return e ? e->args : nullptr;
}

// ---- Host functions ---------------------------------------------------------------------

void worldScriptRegister(void* module, void (*entry)()) {
    registeredModule = module;
    registeredEntry = entry;
}

// What the frame leaves on screen, at the world's clock: a sprite stays its time after its
// last draw (or the frame of its draw, for a time of 0 or less), whatever the script does.
static void noteSpritesOnScreen() {
    record.onScreen.clear();
    std::vector<ShownSprite> kept;
    for (const ShownSprite& s : shownSprites) {
        // Unsigned subtraction stays right when the clock wraps past its 32 bits between draw and
        // frame end.
        const uint32_t age = world.clock - s.drawnAt; // a clock sent back ages it past its time
        // A sprite drawn at 1000 with a time of 100 is kept at 1099 and gone at 1100. Age 0 is
        // always kept, which gives times of 0 or less their one frame.
        if (age != 0 && static_cast<int64_t>(age) >= s.draw.time) continue;
        kept.push_back(s);
        const TextureDraw& d = s.draw;
        record.onScreen.push_back({d.id, d.path, d.index, d.level, d.a, age});
    }
    // Expired sprites are forgotten for good, so setting the clock back later does not bring them
    // back.
    shownSprites = kept;
}

// The end of every frame: what the game acts on and what it shows.
static void endFrame() {
    // Built anew at the end of the frame, so a control disabled at any point in it is left out,
    // and closing the same record twice does not double the list.
    record.controlsReached.clear();
    for (int c : heldControls())
        if (std::find(record.disabledControls.begin(), record.disabledControls.end(), c) ==
            record.disabledControls.end())
            record.controlsReached.push_back(c);
    noteSpritesOnScreen();
}

// The frame is closed before the hook runs, so the hook finds a finished record and can begin the
// next frame. Control returns to the script when the hook returns, or at once without a hook.
void worldScriptWait(uint32_t ms) {
    record.wait = static_cast<int>(ms);
    endFrame();
    if (waitHook) waitHook();
}

// Closes a frame in which the script does not run: controls and sprites are worked out as usual,
// but the wait hook is not called.
void simEndFrameAsleep() {
    record.asleep = true;
    endFrame();
}

// Must open each call: it drops the previous arguments, which would otherwise be joined by the new
// ones and spoil the count.
void worldNativeInit(uint64_t hash) {
    pendingHash = hash;
    pendingArgs.clear();
}

void worldNativePush64(uint64_t value) { pendingArgs.push_back(value); }

uint64_t* worldNativeCall() {
    // The hook runs before the call is recorded or answered, so it sees the record without this
    // call, and a change it makes to the world already shows in the answer.
    if (callHook) callHook(pendingHash);
    // Zero is thus the result wherever no answer is set: an unknown hash, a wrong count or a
    // refused native.
    std::memset(resultSlots, 0, sizeof resultSlots);
    record.natives.push_back({pendingHash, pendingArgs});
    const NativeEntry* entry = findNative(pendingHash);
    if (!entry) {
        // An unknown hash goes into a list of its own instead of the errors, so a test has to
        // check both.
        record.unknownNatives.push_back(pendingHash);
        return resultSlots;
    }
    size_t want = std::strlen(entry->args);
    // Stops before the answer, which would otherwise read past the end of the arguments.
    if (pendingArgs.size() != want) {
        fail("native " + hashText(pendingHash) + " called with " +
             std::to_string(pendingArgs.size()) + " arguments, it takes " + std::to_string(want));
        return resultSlots;
    }
    // An int of -1 widened with its sign arrives as 0xFFFFFFFFFFFFFFFF and is reported;
    // 0x00000000FFFFFFFF passes. The answer still runs, on the low half.
    for (size_t i = 0; i < want; ++i)
        if (entry->args[i] != 'p' && (pendingArgs[i] >> 32) != 0)
            fail("native " + hashText(pendingHash) + " argument " + std::to_string(i + 1) +
                 " has a nonzero high half");
    entry->answer(pendingArgs.data());
    return resultSlots;
}

// Reads the whole file into memory and judges it there; a file that cannot be opened is not a PNG.
bool simFileIsWholePng(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<unsigned char> png;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        png.insert(png.end(), buffer, buffer + n);
    std::fclose(f);
    // The plugin's own check, and nothing after IEND: a file the host gets is exactly a PNG.
    static const unsigned char iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // The order of the tests matters: the size has to be known to cover the trailer before the
    // pointer steps back from the end.
    const bool whole = checkPngFile(png.data(), png.size()) == PngCheck::Sound &&
                       png.size() >= sizeof iend &&
                       std::memcmp(png.data() + png.size() - sizeof iend, iend, sizeof iend) == 0;
#if defined(_WIN32)
    // Under Wine the system's own decoder, as the host's loader decodes it: what it would
    // refuse, and end the game on, the world refuses too.
    if (!whole) return false;
    // Reached only by a file that passed the checks above; a result of 0 from decodeImage means it
    // decoded.
    ImageDecoder decoder = openImageDecoder();
    const bool decodes = decodeImage(decoder, png.data(), png.size()) == 0;
    closeImageDecoder(decoder);
    return decodes;
#else
    return whole;
#endif
}

static bool isAbsolute(const std::string& p) {
#if defined(_WIN32)
    // A drive with a slash, or a leading double backslash. "C:a.png" does not count, since Windows
    // resolves it against the drive's current directory.
    return (p.size() > 2 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) ||
           p.rfind("\\\\", 0) == 0;
#else
    return !p.empty() && p[0] == '/';
#endif
}

// Records every request with its id, path and checks, whatever the answer. A relative path or a
// broken file adds no error here; the test reads that from the record.
int worldCreateTexture(const char* path) {
    std::string p = path ? path : "";
    // The plugin closes its image decoder before it asks for a texture: a loader that starts
    // COM its own way must find the thread as the game left it (native build: the stand-in
    // decoder counts).
    if (world.decoderJoins != world.decoderLeaves)
        fail("createTexture called while the plugin's image decoder holds the thread in COM");
    int id = 0;
    switch (world.textureAnswer) {
    case WorldState::TextureAnswer::Next: id = nextTextureId++; break;
    case WorldState::TextureAnswer::Zero: id = 0; break;
    case WorldState::TextureAnswer::Unknown: id = nextUnknownTextureId--; break;
    }
    // Ids from the Unknown answer are left out on purpose, so drawing one later shows an empty
    // path.
    if (world.textureAnswer == WorldState::TextureAnswer::Next) texturePaths[id] = p;
    record.created.push_back({id, p, isAbsolute(p), simFileIsWholePng(p.c_str())});
    return id;
}

// Every draw is recorded, even one that shows nothing; the list of sprites on screen is kept up
// separately and outlives the frame.
void worldDrawTexture(const TextureDraw& draw) {
    Draw d;
    d.kind = DrawKind::Texture;
    d.texture = draw;
    const char* path = simTexturePath(draw.id);
    d.texture.path = path ? path : "";
    record.draws.push_back(d);
    // The same id and index replaces the sprite on screen at once; at no alpha, it is gone.
    auto same = std::find_if(shownSprites.begin(), shownSprites.end(), [&](const ShownSprite& s) {
        return s.draw.id == draw.id && s.draw.index == draw.index;
    });
    // A draw without alpha removes a matching sprite and otherwise changes nothing. A visible one
    // that matches takes over the old place in the list and starts its time afresh.
    const bool shows = d.texture.a > 0.0f; // NaN shows nothing either
    if (same != shownSprites.end() && !shows)
        shownSprites.erase(same);
    else if (same != shownSprites.end())
        *same = {d.texture, world.clock};
    else if (shows)
        shownSprites.push_back({d.texture, world.clock});
}

uint32_t simTickCountInSteps() {
    // The interrupt comes every 15.625 ms; the count is the milliseconds of the last one.
    const uint64_t interrupts = static_cast<uint64_t>(world.clock) * 64 / 1000;
    return static_cast<uint32_t>(interrupts * 1000 / 64);
}

SimLocalTime simLocalTime() {
    // The world's wallClock is the time at a clock of 1000000 ms; other clock values count from
    // there, backwards too.
    const int64_t sinceZero = static_cast<int64_t>(world.clock) - 1000000;
    // Division truncates towards zero, so negative values are shifted by 999 to round down: -1 ms
    // gives second -1 and -1000 ms also gives -1.
    const int64_t at = world.wallClock + (sinceZero - (sinceZero < 0 ? 999 : 0)) / 1000;
    // The second remainder keeps this from 0 to 86399 before 1970 as well: -1 gives 86399, the
    // last second of the day before.
    const int64_t secondsOfDay = ((at % 86400) + 86400) % 86400;
    // The civil date of a day count since 1970 (the proleptic Gregorian calendar, in eras of
    // 400 years).
    const int64_t z = (at - secondsOfDay) / 86400 + 719468;
    // Rounds down for negative day counts too. Day 0 of 1970 is z = 719468, which lies in era 4
    // with 135080 days left over.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // Years are counted from March here, so a leap day falls at the very end. The 135080 days
    // above give yoe 369 and doy 306, and from those month index 10 and day 1.
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year before, hence the extra one: 369 + 4 * 400 + 1
    // = 1970.
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return {year,
            month,
            day,
            static_cast<int>(secondsOfDay / 3600),
            static_cast<int>(secondsOfDay / 60 % 60),
            static_cast<int>(secondsOfDay % 60)};
}

int worldGameVersion() {
    // This is not a native, so the hook is told of it with a hash of 0, before the call is
    // counted.
    if (callHook) callHook(0);
    ++record.gameVersionCalls;
    return world.gameBuild;
}
