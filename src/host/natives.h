// Game natives: their hashes and one typed call helper.
//
// A native call is nativeInit(hash), one nativePush64 per argument, nativeCall; the result
// is read from the first slot at once, before the next call overwrites it.
//
//   int veh = callNative<int>(Native::pedVehicle, ped);
//   Vector3 p = callNative<Vector3>(Native::entityPosition, ped, 0);
//
// Argument packing: a 32-bit int or float fills the low half of its slot and the high half
// stays zero (so -1 travels as 0x00000000FFFFFFFF, not sign-extended); texts and
// out-parameters travel as addresses. Doubles are refused at compile time, since a stray
// 0.0 literal would otherwise be pushed with the wrong width.
#pragma once

#include "host/host.h"

#include <cstdint>
#include <cstring>

struct Vector3 {
    float x, y, z;
};

namespace Native {
// Player, vehicle and screen
constexpr uint64_t playerId = 0x4F8644AF03D0E0D6;
constexpr uint64_t playerPed = 0xD80958FC74E988A6;
constexpr uint64_t pedVehicle = 0x6094AD011A2EA87D;
constexpr uint64_t entitySpeed = 0xD5037BA82E12416F;
constexpr uint64_t entityModel = 0x9F47B058362C84B5;
constexpr uint64_t modelTopSpeed = 0xF417C2502FFFED43;
constexpr uint64_t entityPosition = 0x3FEF770D40960D5A;
constexpr uint64_t distanceBetween = 0xF1B760881820C952;
constexpr uint64_t vehicleHealth = 0xC45D23BAF168AAB8;
constexpr uint64_t vehicleHealthSecond = 0xF271147EB7B40F12;
constexpr uint64_t engineRunning = 0xAE31E7DF9B5B132E;
constexpr uint64_t vehicleStopped = 0x5721B434AD84D57A;
constexpr uint64_t vehicleLights = 0xB91B4C20085BD12F;
constexpr uint64_t controlValue = 0xD95E79E8686D2C27;
constexpr uint64_t screenAspect = 0xF1307EF624A80D87;
constexpr uint64_t safeZoneSize = 0xBAF107B6BB2C97F0; // the display setting "Safezone Size"
// From build 3095 only (811 on the newer edition): a game without them stops at the first
// call, so they are asked only where vehicle_readout.h found the build to have them.
constexpr uint64_t vehicleRevRatio = 0xF9DDA40BC293A61E;
constexpr uint64_t vehicleDriveGear = 0x56185A25D45A0DCD;

// Visibility tests; the four hide tests are known only by the pass they belong to (the
// first tests whether the ped is dead, with a second argument 0).
constexpr uint64_t entityExists = 0x7239B21A38F536BA;
constexpr uint64_t playerActive = 0x49C32D60007AFA47;
constexpr uint64_t pedInVehicle = 0xA3EE4A07279BB9DB;
constexpr uint64_t cameraViewMode = 0xA4FF579AC0E3AAAE;
constexpr uint64_t hideTestPed = 0x5F9532F3B5CC2551;
constexpr uint64_t hideTestPlayer = 0x388A47C51ABDAC8E;
constexpr uint64_t hideTestScreen = 0xA86478C6958735C5;
constexpr uint64_t hideTestPedSecond = 0x2AFE52F782F25775;
constexpr uint64_t hudComponentActive = 0xBC4C9EA5391ECC0D;
constexpr uint64_t vehicleNameTest = 0x997ABD671D25CA0B;

// Model kinds
constexpr uint64_t isBicycle = 0xBF94DD42F63BDED2;
constexpr uint64_t isMotorbike = 0xB50C0B0CEDC6CE84;
constexpr uint64_t isBoat = 0x45A9187928F4B9E3;
constexpr uint64_t isCar = 0x7F6DB52EEFC96DF8;
constexpr uint64_t isHelicopter = 0xDCE4334788AF94EA;
constexpr uint64_t isPlane = 0xA0948AB42D7BA0DE;
constexpr uint64_t isQuadBike = 0x39DAC362EE65FA28;
constexpr uint64_t isTrain = 0xAB935175B22E822B;
constexpr uint64_t isSubmersible = 0x9537097412CF75FE; // in truth a jetski: a boat with the flag

// One text draw, in this order
constexpr uint64_t textFont = 0x66E0276CC5F6B9DA;
constexpr uint64_t textScale = 0x07C837F9A01C34C9;
constexpr uint64_t textColour = 0xBE6B23FFA53FB442;
constexpr uint64_t textWrap = 0x63145D9C883A1A70;
constexpr uint64_t textCentre = 0xC02F4DBFB51D988B;
constexpr uint64_t textDropShadow = 0x465C84BC39F1C351;
constexpr uint64_t textOutline = 0x441603240D202FA6;
constexpr uint64_t beginText = 0x25FBB336DF1804CB;
constexpr uint64_t addTextString = 0x6C188BE134E074AA;
constexpr uint64_t endTextDraw = 0xCD015E5BB0D96A57;

// Rectangle and sound
constexpr uint64_t drawRectangle = 0x3A618A217E5154F0;
constexpr uint64_t playFrontendSound = 0x67C540AA08E4A6F5;

// Controls: a disable lasts one frame; the device test takes one unused argument.
constexpr uint64_t disableControl = 0xFE99B66D079CF6BC;
constexpr uint64_t usingKeyboardAndMouse = 0xA571D46727E2B718;
constexpr uint64_t isControlPressed = 0xF3A21BCD95725A4A;
constexpr uint64_t isDisabledControlPressed = 0xE2587F8CBBD87B1D;
constexpr uint64_t pauseMenuActive = 0xB0034A223497FFCB; // the map and the settings too

// A vehicle model's name: its text label, whether the game's text holds that label, and
// the label's text in the player's language (all from the first release; the last is
// GET_FILENAME_FOR_AUDIO_CONVERSATION, which answers any label's text). Each answers a text
// of the game's own, read at once.
constexpr uint64_t modelDisplayName = 0xB215AAC32D25D019;
constexpr uint64_t textLabelExists = 0xAC09CA973C564252;
constexpr uint64_t textOfLabel = 0x7B5280EBA9840C72;

// The game's other screens that its HUD gives way to
constexpr uint64_t screenFadedOut = 0xB16FCE9DDC7BA182;
constexpr uint64_t screenFadingOut = 0x797AC7CB535BA28F;
constexpr uint64_t playerSwitchInProgress = 0xD9D2CFFF49FAB35F;
constexpr uint64_t cutsceneActive = 0x991251AFC3981F84;
} // namespace Native

inline uint64_t nativeSlot(int v) { return static_cast<uint32_t>(v); }
inline uint64_t nativeSlot(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
inline uint64_t nativeSlot(const char* text) { return reinterpret_cast<uintptr_t>(text); }
template <typename T> inline uint64_t nativeSlot(T* out) {
    return reinterpret_cast<uintptr_t>(out);
}
uint64_t nativeSlot(double) = delete;
uint64_t nativeSlot(bool) = delete;

template <typename R> inline R nativeResult(const uint64_t* slots);
template <> inline void nativeResult<void>(const uint64_t*) {}
template <> inline int nativeResult<int>(const uint64_t* slots) {
    return static_cast<int>(static_cast<uint32_t>(slots[0]));
}
template <> inline float nativeResult<float>(const uint64_t* slots) {
    uint32_t bits = static_cast<uint32_t>(slots[0]);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
template <> inline const char* nativeResult<const char*>(const uint64_t* slots) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(slots[0]));
}
template <> inline Vector3 nativeResult<Vector3>(const uint64_t* slots) {
    Vector3 v;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(slots);
    std::memcpy(&v.x, bytes + 0, sizeof(float));
    std::memcpy(&v.y, bytes + 8, sizeof(float));
    std::memcpy(&v.z, bytes + 16, sizeof(float));
    return v;
}

template <typename R = void, typename... Args> inline R callNative(uint64_t hash, Args... args) {
    nativeInit(hash);
    (nativePush64(nativeSlot(args)), ...);
    return nativeResult<R>(nativeCall());
}
