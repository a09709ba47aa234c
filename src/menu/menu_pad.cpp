/*
 * Reads the pad once a full pass, opens or closes the menu on a pair of buttons, and disables the
 * game controls that share the buttons in use. readPadMenu has to run first: it decides whether
 * the pad counts at all and stores the answers that padButtonDown then gives to the navigation.
 * disablePadControls runs last and goes by what readPadMenu, padClosedMenu and the panel's note
 * left behind; on a light pass it refreshes the hold button only.
 */
#include "menu/menu_pad.h"

#include "host/natives.h"
#include "menu/menu_controls.h"
#include "menu/menu_model.h"
#include "menu/menu_state.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "state/hud_state.h"

namespace {
constexpr int frontend = 2;
constexpr int dpadUp = 188, dpadDown = 187, dpadLeft = 189, dpadRight = 190, buttonA = 201,
              buttonB = 202;

// Every control the game binds to one pad button by default, on foot, in a vehicle, in the
// phone, the frontend and the replay editor: the public controls table's pad column.
struct PadRow {
    // Loops must stop here: only rowA fills all 28 places, and the zeros after a shorter row are
    // not part of it.
    int count;
    int controls[28];
};
constexpr PadRow rowUp = {6, {27, 42, 172, 188, 232, 303}};
constexpr PadRow rowDown = {9, {19, 20, 43, 48, 173, 187, 233, 309, 311}};
constexpr PadRow rowLeft = {12, {15, 47, 52, 58, 85, 115, 174, 189, 234, 261, 308, 312}};
constexpr PadRow rowRight = {
    18, {14, 46, 51, 54, 74, 101, 103, 104, 119, 175, 190, 235, 262, 307, 313, 344, 355, 356}};
constexpr PadRow rowA = {28,
                         {18,  21,  70,  73,  105, 114, 120, 132, 136, 137, 141, 154, 176, 191,
                          201, 215, 223, 255, 258, 264, 288, 298, 301, 337, 345, 353, 354, 357}};
constexpr PadRow rowB = {10, {45, 57, 80, 140, 170, 177, 194, 202, 225, 263}};
constexpr PadRow rowRB = {
    18, {44, 55, 69, 76, 90, 102, 118, 134, 153, 183, 206, 211, 213, 227, 300, 314, 347, 358}};
constexpr PadRow rowLB = {13, {37, 38, 68, 89, 117, 133, 152, 185, 205, 226, 299, 315, 346}};
constexpr const PadRow* rows[] = {&rowUp, &rowDown, &rowLeft, &rowRight,
                                  &rowA,  &rowB,    &rowRB,   &rowLB};
constexpr const PadRow* navigationRows[] = {&rowUp, &rowDown, &rowLeft, &rowRight, &rowA, &rowB};
constexpr int navigationButtons[] = {dpadUp, dpadDown, buttonA, buttonB, dpadLeft, dpadRight};

// Asks the game once per control and pass, so a button with two roles gives both the same answer.
// The native used still reports disabled controls, which disablePadControls makes of these.
bool read(int control) {
    for (int i = 0; i < menuState.pad.readCount; ++i)
        if (menuState.pad.readControls[i] == control) return menuState.pad.readDown[i];
    const bool down = callNative<int>(Native::isDisabledControlPressed, frontend, control) != 0;
    if (menuState.pad.readCount < mostPadReads) {
        menuState.pad.readControls[menuState.pad.readCount] = control;
        menuState.pad.readDown[menuState.pad.readCount++] = down;
    }
    return down;
}

// The pause menu is the pass's own answer, asked before the menu ran.
bool gatesPass() {
    // Leaving here skips noteKeyboardInUse, so with pad_menu 0 updateMenuControls asks for itself
    // while the panel shows.
    if (Settings.pad_menu == 0 || HudState.pauseMenu) return false;
    const bool keyboard = callNative<int>(Native::usingKeyboardAndMouse, 0) != 0;
    noteKeyboardInUse(keyboard);
    return !keyboard;
}

void stamp() { lastKeyTick = tickCount(); }

// A control outside every row disables only itself.
void addRowOf(int control, int (&out)[128], int& n) {
    const PadRow* row = nullptr;
    for (const PadRow* r : rows)
        for (int i = 0; i < r->count && !row; ++i)
            if (r->controls[i] == control) row = r;
    const int single[1] = {control};
    const int* list = row ? row->controls : single;
    const int count = row ? row->count : 1;
    for (int i = 0; i < count; ++i) {
        bool seen = false;
        // A row can come twice, as when the press button is 188 and the panel shows: its six
        // controls still go in once. All eight rows hold 114 controls, so 128 has room.
        for (int j = 0; j < n; ++j) seen = seen || out[j] == list[i];
        if (!seen && n < 128) out[n++] = list[i];
    }
}
} // namespace

void readPadMenu() {
    menuState.pad.readCount = 0;
    if (!gatesPass()) {
        menuState.pad.reading = menuState.pad.holdDown = menuState.pad.pressDown = false;
        menuState.pad.closingButton = -1;
        return;
    }
    menuState.pad.firstRead = !menuState.pad.reading;
    menuState.pad.reading = true;
    const bool hold = read(Settings.pad_menu_hold);
    const bool press = read(Settings.pad_menu_press);
    if (!press) menuState.pad.pressIgnored = false;
    // Only the press button going down toggles, with hold down by then; hold added to a held press
    // does nothing. The first read merely records, so a pair already held when reading starts does
    // not toggle.
    if (!menuState.pad.firstRead && hold && press && !menuState.pad.pressDown) {
        stamp();
        menuOpen = !menuOpen;
        currentMenu = &rootMenu; // on closing too
        stamp();
        menuState.pad.pressIgnored = true; // the dpad-up that opened the menu does not also move it
        if (!menuOpen) menuState.pad.closingButton = Settings.pad_menu_press;
    }
    menuState.pad.holdDown = hold;
    menuState.pad.pressDown = press;
    // Once the menu is closed the navigation buttons are no longer read below, so the closing one
    // is asked for here until it is up.
    if (menuState.pad.closingButton >= 0 && !read(menuState.pad.closingButton))
        menuState.pad.closingButton = -1;
    if (menuOpen)
        for (int c : navigationButtons) read(c);
}

bool padButtonDown(int control) {
    if (!menuState.pad.reading || menuState.pad.firstRead) return false;
    if (menuState.pad.pressIgnored && control == Settings.pad_menu_press) return false;
    for (int i = 0; i < menuState.pad.readCount; ++i)
        if (menuState.pad.readControls[i] == control) return menuState.pad.readDown[i];
    return false;
}

void padClosedMenu(int control) { menuState.pad.closingButton = control; }

bool padInUse() { return menuState.pad.reading; }

void disablePadControls(bool lightPass) {
    if (!menuState.pad.reading) return;
    // Asked directly, since the stored answers date from the last full pass.
    if (lightPass)
        menuState.pad.holdDown = callNative<int>(Native::isDisabledControlPressed, frontend,
                                                 Settings.pad_menu_hold) != 0;
    int controls[128];
    int n = 0;
    // So that opening the menu does not also bring up the phone.
    if (menuState.pad.holdDown) addRowOf(Settings.pad_menu_press, controls, n);
    if (menuPanelShown())
        for (const PadRow* r : navigationRows) addRowOf(r->controls[0], controls, n);
    if (menuState.pad.closingButton >= 0) addRowOf(menuState.pad.closingButton, controls, n);
    for (int i = 0; i < n; ++i) callNative(Native::disableControl, 0, controls[i], 1);
}

void resetMenuPad() { menuState.pad = MenuPadState{}; }
