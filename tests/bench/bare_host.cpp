#include "bare_host.h"

#include "host/host.h"
#include "host/natives.h"

#include <cstring>

static uint64_t pendingHash;
static uint64_t args[16];
static unsigned argCount;
static uint64_t result[4];
static std::vector<HostCall>* recording;
static bool onPad;
// Where the light native writes when replayed: the recorded addresses were the frame's own
// stack and are gone by then.
static int lightsScratch[2];

static uint64_t floatSlot(float v) { return nativeSlot(v); }

static uint64_t answer(uint64_t hash) {
    switch (hash) {
    case Native::playerId: return 1;
    case Native::playerPed: return 0x0101;
    case Native::pedVehicle: return 0x0203;
    case Native::entitySpeed: return floatSlot(20.0f);
    case Native::entityModel: return 0x1F2E3D4C;
    case Native::modelTopSpeed: return floatSlot(50.0f);
    case Native::vehicleHealth:
    case Native::vehicleHealthSecond: return floatSlot(1000.0f);
    case Native::screenAspect: return floatSlot(16.0f / 9.0f);
    case Native::vehicleRevRatio: return floatSlot(0.6f);
    case Native::vehicleDriveGear: return 3;
    case Native::cameraViewMode: return 1;
    case Native::entityExists:
    case Native::playerActive:
    case Native::pedInVehicle:
    case Native::vehicleNameTest:
    case Native::engineRunning:
    case Native::isCar: return 1;
    case Native::usingKeyboardAndMouse: return onPad ? 0 : 1;
    // On the pad, RB is held: the press button's row is disabled as well as the panel's.
    case Native::isDisabledControlPressed: return onPad && args[1] == 206 ? 1 : 0;
    case Native::vehicleLights: {
        int off = 0;
        std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(args[1])), &off, sizeof off);
        std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(args[2])), &off, sizeof off);
        return 1;
    }
    default: return 0; // the other tests, the text, rectangle and sound natives
    }
}

void bareHostOnPad(bool pad) { onPad = pad; }

void bareHostRecord(std::vector<HostCall>* into) { recording = into; }

// The host's functions are calls into another module for the plugin, so the replay below
// must pay a call for each of them too: inlined into it, they would make the bare side
// cheaper than any host the plugin can meet, and the ratio would charge the plugin for it.
#define ZVK_HOST_CALL __attribute__((noinline))

extern "C" {
ZVK_HOST_CALL void scriptRegister(void*, void (*)()) {}
ZVK_HOST_CALL void scriptWait(uint32_t) {}
ZVK_HOST_CALL void nativeInit(uint64_t hash) {
    pendingHash = hash;
    argCount = 0;
}
ZVK_HOST_CALL void nativePush64(uint64_t value) {
    if (argCount < 16) args[argCount++] = value;
}
ZVK_HOST_CALL uint64_t* nativeCall() {
    result[0] = answer(pendingHash);
    if (recording) {
        HostCall call{HostCall::Native, pendingHash, std::vector<uint64_t>(args, args + argCount)};
        if (pendingHash == Native::vehicleLights) {
            call.args[1] = reinterpret_cast<uintptr_t>(&lightsScratch[0]);
            call.args[2] = reinterpret_cast<uintptr_t>(&lightsScratch[1]);
        }
        recording->push_back(call);
    }
    return result;
}
ZVK_HOST_CALL int createTexture(const char*) { return 0; }
ZVK_HOST_CALL void drawTexture(int id, int index, int level, int time, float sizeX, float sizeY,
                               float centerX, float centerY, float posX, float posY, float rotation,
                               float aspect, float r, float g, float b, float a) {
    if (!recording) return;
    recording->push_back(
        {HostCall::Texture,
         0,
         {static_cast<uint64_t>(id), static_cast<uint64_t>(index), static_cast<uint64_t>(level),
          static_cast<uint64_t>(time), floatSlot(sizeX), floatSlot(sizeY), floatSlot(centerX),
          floatSlot(centerY), floatSlot(posX), floatSlot(posY), floatSlot(rotation),
          floatSlot(aspect), floatSlot(r), floatSlot(g), floatSlot(b), floatSlot(a)}});
}
ZVK_HOST_CALL int getGameVersion() {
    if (recording) recording->push_back({HostCall::GameVersion, 0, {}});
    return 4;
}
}

static float asFloat(uint64_t slot) {
    uint32_t bits = static_cast<uint32_t>(slot);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void bareHostReplay(const std::vector<HostCall>& calls) {
    for (const HostCall& c : calls) {
        switch (c.kind) {
        case HostCall::Native:
            nativeInit(c.hash);
            for (uint64_t a : c.args) nativePush64(a);
            nativeCall();
            break;
        case HostCall::Texture: {
            const uint64_t* a = c.args.data();
            drawTexture(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                        static_cast<int>(a[3]), asFloat(a[4]), asFloat(a[5]), asFloat(a[6]),
                        asFloat(a[7]), asFloat(a[8]), asFloat(a[9]), asFloat(a[10]), asFloat(a[11]),
                        asFloat(a[12]), asFloat(a[13]), asFloat(a[14]), asFloat(a[15]));
            break;
        }
        case HostCall::GameVersion: getGameVersion(); break;
        }
    }
}
