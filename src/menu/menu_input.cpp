#include "menu/menu_input.h"

#include "host/draw.h"
#include "menu/menu_draw.h"
#include "menu/menu_model.h"
#include "platform/platform.h"
#include "settings/settings.h"

constexpr uint32_t keyGapMs = 200;
constexpr double slideStep = 0.02;
constexpr double slideHidden = 0.2;
constexpr double slideSnap = 0.002;

// One gap for every menu key. The tick is read afresh for each check, and the difference
// is unsigned, so the gate keeps working when the 32-bit tick count wraps. A key counts
// only while the game's own window is in front: the key state is the whole desktop's. That
// is asked last, so a frame without a key held never asks it.
static bool keyCounts(int vk) {
    uint32_t elapsed = tickCount() - lastKeyTick;
    return keyHeld(vk) && elapsed > keyGapMs && gameWindowInFront();
}

static void stampKey() { lastKeyTick = tickCount(); }

static void moveUp(MenuItem& m) {
    int& sel = m.selectedIndex;
    if (sel > 0) {
        --sel;
        return;
    }
    while (sel < menuSlots - 1 && childAt(m, sel + 1)) ++sel; // wrap to the last line
}

static void moveDown(MenuItem& m) {
    int& sel = m.selectedIndex;
    if (sel < menuSlots - 1 && childAt(m, sel + 1))
        ++sel;
    else
        sel = 0; // wrap to the first line
}

static void selectItem(MenuItem* item) {
    if (!item || item->kind == MenuItemKind::Adjust) return;
    if (selectRunsAction(*item))
        item->onSelect(item);
    else
        currentMenu = item; // shown on its own remembered line
}

static void back(MenuItem& m) {
    if (m.parent) {
        currentMenu = m.parent; // its highlight still on the submenu just left
        return;
    }
    menuOpen = false; // back at the root closes: the panel slides out
    currentMenu = &rootMenu;
}

// A left or right press acts on an Adjust item only, and never moves the gate: once the
// gap since the last other key has passed, a held key repeats every frame.
static void adjust(MenuAction MenuItem::*step) {
    playMenuSound();
    MenuItem* item = childAt(*currentMenu, currentMenu->selectedIndex);
    if (item && item->kind == MenuItemKind::Adjust && item->*step) (item->*step)(item);
}

void handleMenuKeys() {
    const SettingsRecord& s = Settings;
    if (keyCounts(s.menu_up_key)) {
        stampKey();
        playMenuSound();
        moveUp(*currentMenu);
        stampKey();
    }
    if (keyCounts(s.menu_down_key)) {
        stampKey();
        playMenuSound();
        moveDown(*currentMenu);
        stampKey();
    }
    if (keyCounts(s.menu_select_key)) {
        stampKey();
        playMenuSound();
        selectItem(childAt(*currentMenu, currentMenu->selectedIndex));
        stampKey();
    }
    if (keyCounts(s.menu_back_key)) {
        stampKey();
        playMenuSound();
        back(*currentMenu);
        stampKey();
    }
    if (keyCounts(s.menu_left_key)) adjust(&MenuItem::onDecrease);
    if (keyCounts(s.menu_right_key)) adjust(&MenuItem::onIncrease);
}

void runMenu() {
    // 0 names no key: a file without hide_hud_key leaves the menu shut.
    if (Settings.hide_hud_key != 0 && keyCounts(Settings.hide_hud_key)) {
        stampKey();
        menuOpen = !menuOpen;
        currentMenu = &rootMenu; // on closing too
        stampKey();
    }
    // The offset steps in double precision and is kept as float, so the frames of the slide
    // fall where they always have.
    if (menuOpen) {
        double slide = menuSlide;
        menuSlide = slide >= slideSnap ? static_cast<float>(slide - slideStep) : 0.0f;
        handleMenuKeys();
        drawMenu();
        return;
    }
    if (menuSlide >= slideHidden) {
        menuSlide = static_cast<float>(slideHidden);
        return;
    }
    menuSlide = static_cast<float>(static_cast<double>(menuSlide) + slideStep);
    drawMenu(); // sliding out: drawn, but no keys read
}
