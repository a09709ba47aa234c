#include "main/hud_visibility.h"

#include "host/natives.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// The kind tests in the order they are asked, each with the flag that lets it show and,
// where a later step needs the answer, where HudState keeps it.
struct KindRule {
    uint64_t test;
    int SettingsRecord::*flag;
    bool HudStateRecord::*kept;
};
static const KindRule kindRules[] = {
    {Native::isBicycle, &SettingsRecord::enable_bicycle, nullptr},
    {Native::isMotorbike, &SettingsRecord::enable_bike, &HudStateRecord::isMotorbike},
    {Native::isBoat, &SettingsRecord::enable_boat, nullptr},
    {Native::isCar, &SettingsRecord::enable_car, &HudStateRecord::isCar},
    {Native::isHelicopter, &SettingsRecord::enable_heli, &HudStateRecord::isHelicopter},
    {Native::isPlane, &SettingsRecord::enable_plane, &HudStateRecord::isPlane},
    {Native::isQuadBike, &SettingsRecord::enable_quadbike, &HudStateRecord::isQuadBike},
    {Native::isTrain, &SettingsRecord::enable_train, nullptr},
    {Native::isSubmersible, &SettingsRecord::enable_submersible, nullptr},
};

// The game's screens that its HUD gives way to after the pause menu, in the order they are
// asked. The host draws its sprites over all of them, so a gauge left up would show its art
// with empty windows there.
static const uint64_t fadingScreens[] = {
    Native::screenFadedOut,
    Native::screenFadingOut,
    Native::playerSwitchInProgress,
    Native::cutsceneActive,
};

static bool hideAndFadeOut() {
    hudOpacity = 0.0f;
    return false;
}

bool isHudVisible() {
    const HudStateRecord& h = HudState;
    if (Settings.hideSpeedo) return hideAndFadeOut();
    if (!callNative<int>(Native::entityExists, h.ped)) return false;
    if (!callNative<int>(Native::playerActive, h.player)) return false;
    if (!callNative<int>(Native::entityExists, h.vehicle)) return false;
    if (h.vehicle < 1) return hideAndFadeOut();
    if (!callNative<int>(Native::pedInVehicle, h.ped, h.vehicle, 0)) return hideAndFadeOut();
    if (callNative<int>(Native::cameraViewMode) == 4 && Settings.enable_first_view)
        return hideAndFadeOut();
    // Passing states of the ped, the player and the screen: the gauge comes back at the
    // opacity it had, without a fade.
    // Its second argument, 0 as scripts pass it, would otherwise be an earlier call's slot.
    if (callNative<int>(Native::hideTestPed, h.ped, 0)) return false;
    if (callNative<int>(Native::hideTestPlayer, h.player, 1)) return false;
    if (callNative<int>(Native::hideTestScreen)) return false;
    if (callNative<int>(Native::hideTestPedSecond, h.ped)) return false;
    if (callNative<int>(Native::hudComponentActive, 3)) return false;
    if (Settings.wait_for_car_name) {
        if (!callNative<int>(Native::vehicleNameTest, h.ped, 0)) return hideAndFadeOut();
        if (callNative<int>(Native::hudComponentActive, 6)) return hideAndFadeOut();
    }
    const int model = callNative<int>(Native::entityModel, h.vehicle);
    HudState.model = model; // the speed text's top speed needs it too
    for (const KindRule& rule : kindRules) {
        const bool kind = callNative<int>(rule.test, model) != 0;
        if (rule.kept) HudState.*rule.kept = kind;
        if (kind && !(Settings.*rule.flag)) return false;
    }
    // Last, so that a player on foot pays for none of it. After the pause menu the gauge is
    // back at once, as the game's HUD is; after a fade, a switch or a cutscene it fades in
    // with the game. The pause menu's answer is the pass's own.
    if (h.pauseMenu) return false;
    for (uint64_t screen : fadingScreens)
        if (callNative<int>(screen)) return hideAndFadeOut();
    return true;
}
