#include "menu/menu_controls.h"

#include "host/natives.h"
#include "menu/menu_state.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace {
// The public controls table with the default bindings, by virtual-key code. That table
// names one key for each axis control (aircraft roll 107, pitch 110; submarine turn 123,
// pitch 126); the other key of the pair moves the same axis, so both disable it.
struct KeyControls {
    int vk;
    int count;
    int controls[5];
};
constexpr KeyControls keyControls[] = {
    {104, 4, {111, 127, 110, 126}},    // keypad 8
    {101, 4, {112, 128, 110, 126}},    // keypad 5
    {100, 4, {108, 124, 107, 123}},    // keypad 4
    {102, 4, {109, 125, 107, 123}},    // keypad 6
    {98, 0, {}},                       // keypad 2: bound to nothing
    {96, 0, {}},                       // keypad 0: bound to nothing
    {38, 3, {27, 172, 188}},           // arrow up
    {40, 2, {173, 187}},               // arrow down
    {37, 2, {174, 189}},               // arrow left
    {39, 2, {175, 190}},               // arrow right
    {13, 5, {18, 176, 191, 201, 215}}, // Enter, both of them
    {8, 3, {177, 194, 202}},           // Backspace
};

const KeyControls* controlsOf(int vk) {
    for (const KeyControls& k : keyControls)
        if (k.vk == vk) return &k;
    return nullptr;
}

constexpr int SettingsRecord::*navigationKeys[] = {
    &SettingsRecord::menu_up_key,     &SettingsRecord::menu_down_key,
    &SettingsRecord::menu_select_key, &SettingsRecord::menu_back_key,
    &SettingsRecord::menu_left_key,   &SettingsRecord::menu_right_key,
};
constexpr int mostControls = 6 * 5;

// The controls of one key, each once: the axes belong to two keys.
void addControls(int vk, int (&out)[mostControls], int& n) {
    // The open key is never disabled, whatever else it is bound to.
    if (vk == Settings.hide_hud_key) return;
    const KeyControls* k = controlsOf(vk);
    if (!k) return;
    for (int i = 0; i < k->count; ++i) {
        bool seen = false;
        for (int j = 0; j < n; ++j) seen = seen || out[j] == k->controls[i];
        if (!seen) out[n++] = k->controls[i];
    }
}
} // namespace

void noteMenuPanel(bool drawn) { menuState.controls.panelShown = drawn; }
bool menuPanelShown() { return menuState.controls.panelShown; }

void noteKeyboardInUse(bool inUse) {
    menuState.controls.keyboardInUse = inUse;
    menuState.controls.keyboardAsked = true;
}

void holdBackKeyControls() { menuState.controls.heldBackKey = Settings.menu_back_key; }

void updateMenuControls() {
    // Asked once a pass: by the pad's gates, or else only while the panel shows. A pad
    // player's stick is never disabled by the keypad's rows.
    if (menuState.controls.panelShown && !menuState.controls.keyboardAsked)
        menuState.controls.keyboardInUse = callNative<int>(Native::usingKeyboardAndMouse, 0) != 0;
    menuState.controls.keyboardAsked = false;
    if (menuState.controls.heldBackKey && !keyHeld(menuState.controls.heldBackKey))
        menuState.controls.heldBackKey = 0;
}

void disableMenuControls() {
    if (!menuState.controls.keyboardInUse ||
        (!menuState.controls.panelShown && !menuState.controls.heldBackKey))
        return;
    int controls[mostControls];
    int n = 0;
    if (menuState.controls.panelShown)
        for (int SettingsRecord::*key : navigationKeys) addControls(Settings.*key, controls, n);
    else
        addControls(menuState.controls.heldBackKey, controls, n);
    // Type 0 serves every control; the third argument disables the related ones too.
    for (int i = 0; i < n; ++i) callNative(Native::disableControl, 0, controls[i], 1);
}

bool menuKeyKnown(int vk) { return controlsOf(vk) != nullptr; }
