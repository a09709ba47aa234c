// The simulated game world: the state a test or a scenario sets, the answers to every
// native the plugin calls, and the record of what the plugin did on each frame.
//
// Compiled natively into the unit tests, and for Windows into the stand-in ScriptHookV.dll,
// whose driver reaches it through the SIM_API functions below. Containers are filled and
// cleared only by code in this module, so both sides of the DLL boundary can read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32) && defined(ZVK_SIM_DLL)
#define SIM_API __declspec(dllexport)
#elif defined(_WIN32) && defined(ZVK_SIM_DRIVER)
#define SIM_API __declspec(dllimport)
#else
#define SIM_API
#endif

// Model kinds, as the nine kind natives answer them for the vehicle's model.
enum SimKind : unsigned {
    KindBicycle = 1u << 0,
    KindMotorbike = 1u << 1,
    KindBoat = 1u << 2,
    KindCar = 1u << 3,
    KindHelicopter = 1u << 4,
    KindPlane = 1u << 5,
    KindQuadBike = 1u << 6,
    KindTrain = 1u << 7,
    KindSubmersible = 1u << 8,
};

struct WorldState {
    int player = 1;
    int ped = 0x0101;
    int vehicle = 0x0203; // slot 2, generation 3; below 1 for "on foot"
    bool playerActive = true;
    bool pedExists = true;
    bool vehicleExists = true;
    bool pedInVehicle = true;

    int model = 0x1F2E3D4C;
    unsigned kinds = KindCar;
    // The model's name: the text label the display-name native answers for `model` (for any
    // other model "CARNOTFOUND", as the game answers), whether the game's text holds that
    // label, and the text it gives for it, the name in the player's language. Fixed arrays,
    // so the driver can set them across the DLL boundary.
    char modelLabel[64] = "TESTCAR";
    bool labelExists = true;
    char labelText[256] = "Test Car";
    float speed = 0.0f;     // m/s
    float topSpeed = 50.0f; // the model's, m/s
    bool engineRunning = true;
    bool stopped = true;
    bool lights = false;
    bool highBeams = false;
    float health = 1000.0f;
    float healthSecond = 1000.0f;

    int viewMode = 1; // 4 is first person
    bool hudComponent[32] = {};
    int hideTestPed = 0, hideTestPlayer = 0, hideTestScreen = 0, hideTestPedSecond = 0;
    int vehicleNameTest = 1;
    int control76 = 0;
    float position[3] = {0, 0, 0}; // the ped's, and the vehicle's with it
    float aspect = 16.0f / 9.0f;
    float safeZone = 1.0f; // what the safe-zone size native answers: 1.0 the screen's edges
    int gameBuild = 4;

    // Vehicle memory, planted by the driver in its pool.
    float rpm = 0.2f;
    int gear = 1;

    // The game executable's version resource in the native build: the bytes that
    // gameVersionResource answers, none by default (sim/version_block.h builds one). Under
    // Wine the plugin reads the driver's own resource instead.
    std::string versionResource;
    // Revolutions and gear from the game's natives. They answer only while readoutNatives
    // is set, as only a build that has them does; a call otherwise fails the run, naming the
    // hash, as the script host stops a game that lacks a native. They answer the planted rpm
    // and gear unless nativeRpm or nativeGear was set.
    bool readoutNatives = false;
    bool nativeRpmSet = false, nativeGearSet = false;
    float nativeRpm = 0.0f;
    int nativeGear = 0;

    // Platform side: keys held now, the tick clock, the scanned image.
    bool keyHeld[256] = {};
    bool gameInFront = true;   // a window of the game's process is the one in front
    bool keyboardInUse = true; // what the device test answers; false: a pad is in use
    bool padHeld[361] = {};    // the pad's controls held now, by control index
    bool pauseMenu = false;    // what the pause menu test answers
    // The game's other screens, as their tests answer: the screen faded or fading out, a
    // character switch, a cutscene.
    bool screenFadedOut = false, screenFadingOut = false;
    bool playerSwitch = false, cutscene = false;
    // While the pause menu is up the host leaves the script asleep (the driver resumes it
    // not at all until the pause menu closes) instead of resuming it every frame.
    bool pauseSleepsScript = false;
    // The game's clock in milliseconds: the plugin's fine clock (QueryPerformanceCounter
    // under Wine, tickCount() natively). GetTickCount is this clock in Windows' steps.
    // simAdvanceClock moves it on, counting the time the pause menu is up.
    uint32_t clock = 1000000;
    // The game's own time stands still while its pause menu is up: the clock since
    // curveOrigin, less pausedMs, the clock's time that passed with the pause menu up.
    uint32_t curveOrigin = 1000000;
    uint32_t pausedMs = 0;
    // The vehicle's speed as a curve of the game's time, so a test knows the instant a run
    // truly crossed its thresholds: speeds in m/s at instants of the game's time in ms,
    // straight between two (a constant acceleration), the first point's speed before it and
    // the last's after it. While it has points, the speed native answers the curve and the
    // standing-still test whether its speed is below 0.05 m/s; `speed` and `stopped` are
    // not read. A fixed array, so the driver can set it across the DLL boundary.
    struct CurvePoint {
        uint32_t ms;
        float speed;
    };
    static constexpr int speedCurveMost = 32;
    CurvePoint speedCurve[speedCurveMost] = {};
    int speedCurvePoints = 0;
    uint32_t clockPerRead = 0; // added to clock after every read (native tests only)
    // The player's wall clock (GetLocalTime): the local time, in seconds since 1970, when
    // `clock` reads 1000000, and on with it a second each 1000 ms.
    int64_t wallClock = 1798466709; // 2026-12-28T14:05:09
    const unsigned char* image = nullptr;
    size_t imageSize = 0;
    bool guardedReadsAttached = false; // between the library's process attach and detach

    // Writes of files whose name contains `failWritesTo` fail (native tests only): refused
    // before a byte is written (a read-only file), or cut after half of it (a full disk).
    enum class WriteFault { None, ReadOnly, DiskFull };
    WriteFault writeFault = WriteFault::None;
    std::string failWritesTo;

    // The image decoder of the native build (the Windows builds ask the system's): opening it
    // fails with decoderError unless that is 0, and it refuses the images in `undecodable`,
    // byte for byte, with badImageError. It counts the apartments it joined and left, and
    // its decodes.
    static constexpr uint32_t badImageError = 0x88982F60; // WINCODEC_ERR_BADIMAGE
    uint32_t decoderError = 0;
    std::vector<std::string> undecodable;
    int decoderJoins = 0, decoderLeaves = 0, decodes = 0;

    // What createTexture answers: the next id, 0 (a file the host could not load), or an id
    // it never handed out (nothing is drawn for it).
    enum class TextureAnswer { Next, Zero, Unknown };
    TextureAnswer textureAnswer = TextureAnswer::Next;
};

struct TextDraw {
    int font = 0;
    float scaleX = 0, scaleY = 0;
    int r = 0, g = 0, b = 0, a = 0;
    float wrapMin = 0, wrapMax = 0;
    int centre = 0;
    int shadow[5] = {};
    int outline[5] = {};
    std::string command; // "STRING"
    std::string text;
    float x = 0, y = 0;
    int last = 0; // the draw call's third argument
};
struct RectDraw {
    float x = 0, y = 0, width = 0, height = 0;
    int r = 0, g = 0, b = 0, a = 0;
    int last = 0; // the ninth argument
};
struct SoundPlay {
    int id = 0;
    std::string name, soundSet;
    int last = 0;
};
struct TextureDraw {
    int id = 0;
    std::string path; // the file the id was created from; "" for an id never handed out
    int index = 0, level = 0, time = 0;
    float sizeX = 0, sizeY = 0, centreX = 0, centreY = 0, posX = 0, posY = 0, rotation = 0,
          aspect = 0, r = 0, g = 0, b = 0, a = 0;
};
// One entry of the draw list; `kind` says which of the members holds it.
enum class DrawKind { Texture, Text, Rect, Sound };
struct Draw {
    DrawKind kind = DrawKind::Text;
    TextureDraw texture;
    TextDraw text;
    RectDraw rect;
    SoundPlay sound;
};

// A sprite on screen when the frame ended: drawn at a positive alpha, neither replaced by a
// draw of the same id and index at alpha 0 nor older than its time on the world's clock.
struct SpriteOnScreen {
    int id = 0;
    std::string path; // as in TextureDraw
    int index = 0, level = 0;
    float alpha = 0;
    uint32_t age = 0; // ms since its last draw
};

struct NativeCallRecord {
    uint64_t hash;
    std::vector<uint64_t> args;
};
struct TextureCreated {
    int id;
    std::string path;
    bool absolute; // a full path, not one relative to the current folder
    // The file exists and is a whole PNG (signature, chunks, CRCs, image data, IEND and
    // nothing after it) and, under Wine, the system's decoder decodes it whole, as the
    // host's loader will.
    bool validPng;
};

// The kinds of a native's arguments as the world takes them: 'i' int, 'f' float, 'p' an
// address; nullptr for a native it does not know.
SIM_API const char* simNativeArgKinds(uint64_t hash);

// The check behind TextureCreated::validPng, for the file at `path`: what the host would
// load without ending the game.
SIM_API bool simFileIsWholePng(const char* path);

struct FrameRecord {
    int frame = 0;
    int wait = -1; // ms asked by scriptWait; -1 when it was not called
    std::vector<NativeCallRecord> natives;
    std::vector<Draw> draws; // in issue order
    std::vector<TextureCreated> created;
    int gameVersionCalls = 0; // getGameVersion is a host call, not a native
    // The game-memory reads (native build): how many, and the first addresses in order. A
    // fixed array, so that counting allocates nothing in a bench.
    int memoryReadCount = 0;
    uintptr_t memoryReads[16] = {};
    std::vector<uint64_t> unknownNatives;
    std::vector<std::string> errors; // misuse the world noticed, e.g. a text freed too early
    // The controls disabled this frame (type 0), and those held and not disabled when the
    // frame ended: what the game acts on. The held keys hold the controls that the public
    // controls table binds them to; the pad's held controls join them.
    std::vector<int> disabledControls;
    std::vector<int> controlsReached;
    // The sprites on screen when the frame ended, in the order of their first draw.
    std::vector<SpriteOnScreen> onScreen;
    bool asleep = false; // the host did not resume the script in this frame
};

// The world's own reading of which games have the revolutions and gear natives: file
// version 1.0.c.* with c >= 3095, or c >= 811 on the newer edition (a game version above
// 1000). `fileVersion` is "a.b.c.d"; anything else is a game without them.
SIM_API bool simGameHasReadoutNatives(const char* fileVersion, int gameVersion);

SIM_API WorldState& simWorld();
SIM_API const FrameRecord& simFrame();
SIM_API void simBeginFrame(int frame); // empties the record
// Ends a frame in which the host leaves the script asleep: what reaches the game and what
// is on screen, as scriptWait notes them at the end of any other frame.
SIM_API void simEndFrameAsleep();
// GetTickCount: the world's clock in the steps of Windows' clock interrupt, 64 a second, so
// that two readings differ by multiples of 15 or 16 ms.
SIM_API uint32_t simTickCountInSteps();
// GetLocalTime: the world's wall clock, as year, month, day, hour, minute, second.
struct SimLocalTime {
    int year, month, day, hour, minute, second;
};
SIM_API SimLocalTime simLocalTime();
// The next game frame: the clock moves on by `ms`, which count as the pause menu's when it is
// up (the game's time stands still meanwhile).
SIM_API void simAdvanceClock(uint32_t ms);
// The game's time in ms (see WorldState::curveOrigin), and the curve's speed at a moment of
// it: what the speed native answers while the world has a curve.
SIM_API double simGameTime();
SIM_API float simCurveSpeed(double gameMs);
SIM_API void simReset(); // a fresh world, record and texture table
// A new game session: the host deletes every texture the plugin made, so none of its
// sprites stays on screen; the script starts again.
SIM_API void simNewSession();

// What the host saw of the plugin's registration.
SIM_API void* simRegisteredModule();
SIM_API void (*simRegisteredEntry())();
// Called inside scriptWait after the wait is recorded: the driver switches fibers here,
// a unit test may throw to leave scriptMain's endless loop.
SIM_API void simSetWaitHook(void (*hook)());

// Called before the world answers each native, with its hash, and each getGameVersion,
// with 0: a test may change the world between two calls of one frame, as the game does.
SIM_API void simSetCallHook(void (*hook)(uint64_t hash));

// The game memory of the native build: regions a test planted. The guarded read copies from
// a planted region and refuses any read not wholly inside one, as a read of unmapped memory
// fails on Windows, so wild pointers stay defined behaviour under the sanitizers.
SIM_API void simPlantMemory(const void* base, size_t size);
SIM_API void simUnplantMemory(const void* base); // before the memory goes away
SIM_API bool simReadMemory(uintptr_t address, void* out, size_t size);

// The host functions' bodies; host_api.cpp gives them the host's names.
void worldScriptRegister(void* module, void (*entry)());
void worldScriptWait(uint32_t ms);
void worldNativeInit(uint64_t hash);
void worldNativePush64(uint64_t value);
uint64_t* worldNativeCall();
int worldCreateTexture(const char* path);
void worldDrawTexture(const TextureDraw& draw);
int worldGameVersion();
