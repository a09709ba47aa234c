#include "menu/menu_input.h"

#include "host/draw.h"
#include "menu/menu_controls.h"
#include "menu/menu_draw.h"
#include "menu/menu_model.h"
#include "menu/menu_pad.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "state/hud_state.h"

constexpr uint32_t keyGapMs = 200;
constexpr double slideStep = 0.02;
constexpr double slideHidden = 0.2;
constexpr double slideSnap = 0.002;

// One gap for every menu key. The tick is read afresh for each key held (only then: the
// performance counter is a call into the system, about 0.1 us under Wine), and the
// difference is unsigned, so the gate keeps working when the 32-bit tick count wraps. A key
// counts only while the game's own window is in front: the key state is the whole
// desktop's. That is asked last, so a frame without a key held never asks it.
static bool keyCounts(int vk) {
    return keyHeld(vk) && tickCount() - lastKeyTick > keyGapMs && gameWindowInFront();
}

// A pad button under the same gate; the game reports its own controls, so no window test.
static bool padCounts(int control) {
    return padButtonDown(control) && tickCount() - lastKeyTick > keyGapMs;
}

static void stampKey() { lastKeyTick = tickCount(); }

// What each navigation key does to the menu shown, `currentMenu`, read afresh for each key.
static void moveUp() {
    int& sel = currentMenu->selectedIndex;
    if (sel > 0) {
        --sel;
        return;
    }
    while (sel < menuSlots - 1 && childAt(*currentMenu, sel + 1)) ++sel; // wrap to the last line
}

static void moveDown() {
    int& sel = currentMenu->selectedIndex;
    if (sel < menuSlots - 1 && childAt(*currentMenu, sel + 1))
        ++sel;
    else
        sel = 0; // wrap to the first line
}

static MenuItem* highlighted() { return childAt(*currentMenu, currentMenu->selectedIndex); }

static void selectItem() {
    MenuItem* item = highlighted();
    if (!item || item->kind == MenuItemKind::Adjust || item->kind == MenuItemKind::Choice) return;
    if (selectRunsAction(*item))
        item->onSelect(item);
    else
        currentMenu = item; // shown on its own remembered line
}

static void back() {
    if (currentMenu->parent) {
        currentMenu = currentMenu->parent; // its highlight still on the submenu just left
        return;
    }
    menuOpen = false; // back at the root closes: the panel slides out
    currentMenu = &rootMenu;
    holdBackKeyControls();
}

// Left and right act on an Adjust or a Choice item only.
static void adjust(MenuAction MenuItem::*step) {
    MenuItem* item = highlighted();
    const bool steps =
        item && (item->kind == MenuItemKind::Adjust || item->kind == MenuItemKind::Choice);
    if (steps && item->*step) (item->*step)(item);
}
static void decrease() { adjust(&MenuItem::onDecrease); }
static void increase() { adjust(&MenuItem::onIncrease); }

// The navigation keys in the order they are tested. Each that counts plays the sound and
// acts; up, down, select and back also stamp the gate before and after, so each fires at most
// once per gap and blocks every key after it in the same frame. Left and right never move the
// gate: once the gap since the last other key has passed, a held one repeats every frame.
// A pad button does what its key does, through the same gate: a key and a button held
// together step once.
struct MenuKey {
    int SettingsRecord::*setting;
    int padButton;
    void (*act)();
    bool stampsTheGate;
};
static const MenuKey menuKeys[] = {
    {&SettingsRecord::menu_up_key, 188, moveUp, true},
    {&SettingsRecord::menu_down_key, 187, moveDown, true},
    {&SettingsRecord::menu_select_key, 201, selectItem, true},
    {&SettingsRecord::menu_back_key, 202, back, true},
    {&SettingsRecord::menu_left_key, 189, decrease, false},
    {&SettingsRecord::menu_right_key, 190, increase, false},
};

void handleMenuKeys() {
    for (const MenuKey& key : menuKeys) {
        const bool byKey = keyCounts(Settings.*key.setting);
        if (!byKey && !padCounts(key.padButton)) continue;
        if (key.stampsTheGate) stampKey();
        playMenuSound();
        key.act();
        if (key.stampsTheGate) stampKey();
        if (!byKey && !menuOpen) padClosedMenu(key.padButton);
    }
}

// The slide for this pass, and the panel at its offset; true when the panel was drawn.
static bool slideAndDraw() {
    // The offset steps in double precision and is kept as float, so the frames of the slide
    // fall where they always have.
    if (menuOpen) {
        double slide = menuSlide;
        menuSlide = slide >= slideSnap ? static_cast<float>(slide - slideStep) : 0.0f;
        handleMenuKeys();
        drawMenu();
        return true;
    }
    if (menuSlide >= slideHidden) {
        menuSlide = static_cast<float>(slideHidden);
        return false;
    }
    menuSlide = static_cast<float>(static_cast<double>(menuSlide) + slideStep);
    drawMenu(); // sliding out: drawn, but no keys read
    return true;
}

void runMenu() {
    // Behind the game's pause menu the menu stands still: no key or button read, nothing
    // drawn, no control disabled, since the pause menu needs them all. It keeps its line and
    // its slide and goes on from there once the pause menu closes; the pad, whose gate is shut
    // meanwhile, reads afresh then.
    if (HudState.pauseMenu) {
        readPadMenu();
        noteMenuPanel(false);
        return;
    }
    // 0 names no key: a file without hide_hud_key opens the menu on the pad only.
    if (Settings.hide_hud_key != 0 && keyCounts(Settings.hide_hud_key)) {
        stampKey();
        menuOpen = !menuOpen;
        currentMenu = &rootMenu; // on closing too
        stampKey();
    }
    readPadMenu();
    noteMenuPanel(slideAndDraw());
    updateMenuControls();
    disableMenuControls();
    disablePadControls(false);
}
