/*
 * Holds the state that the menu's input, pad and drawing code share, with the helpers that fill
 * and read the item tree: slots fill from 0 without gaps, so the first null from childAt ends a
 * list.
 */
#include "menu/menu_model.h"

#include "menu/menu_state.h"

constinit MenuItem rootMenu{"Main Menu", nullptr, MenuItemKind::Submenu, nullptr, nullptr, nullptr,
                            nullptr,     0};
MenuItem* currentMenu = nullptr;
bool menuOpen = false;
float menuSlide = 0.2f;
uint32_t lastKeyTick = 0;
constinit MenuState menuState;

// Only the root's highlight goes back to 0; the children stay attached and keep their own.
void resetMenuState() {
    rootMenu.selectedIndex = 0;
    currentMenu = nullptr;
    menuOpen = false;
    menuSlide = 0.2f;
    lastKeyTick = 0;
    menuState.pad = MenuPadState{};
    menuState.controls = MenuControlsState{};
}

void attachChild(MenuItem& menu, MenuItem* child) {
    for (MenuItem*& slot : menu.children)
        if (!slot) {
            slot = child;
            return;
        }
}

MenuItem* childAt(const MenuItem& menu, int index) {
    if (index < 0 || index >= menuSlots) return nullptr;
    return menu.children[index];
}

bool selectRunsAction(const MenuItem& item) { return item.onSelect && !item.onDecrease; }
