// The menu's items and its state. A menu is an item whose children are listed on screen;
// every item carries its behaviour as plain function pointers and points at the variable
// it shows, so navigation and drawing know nothing of settings.
#pragma once

#include <cstdint>
#include <string>

// Choice shows one of a few named values of an int ("Run: <<1/4 mile>>"), which left and
// right step through and round again; like Adjust it has no select action and no bar.
enum class MenuItemKind : int { Submenu = 0, Action = 1, Toggle = 2, Adjust = 3, Choice = 4 };

struct MenuItem;
// Runs with the item it belongs to; the tree's actions ignore it and act on global state.
using MenuAction = void (*)(MenuItem*);

constexpr int menuSlots = 10;

struct MenuItem {
    std::string label; // also the title of a menu
    MenuItem* parent;  // the menu that lists this item; null for rootMenu
    MenuItemKind kind;
    MenuAction onSelect;   // the select key
    MenuAction onIncrease; // the right key, on an Adjust item
    MenuAction onDecrease; // the left key, on an Adjust item
    int* intValue;         // shown by a Toggle, an int Adjust or a Choice item
    int intMax;            // full bar of an int Adjust item; a Choice item's count of values
    float* floatValue;     // shown by a float Adjust item when intValue is null
    float floatMax;        // full bar of a float Adjust item
    int selectedIndex;     // highlighted slot, kept while the menu is left and reopened
    const char* setting;   // the key of the file an entry saves, named once; null for others
    const char* const* valueNames; // a Choice item's values, intMax of them; null for others
    int folder = -1;       // a skin folder's entry: its place in skinFolders()
    // Filled from slot 0 without gaps. Owned, but never freed: an item outlives any
    // pointer into its tree (see buildMenuTree).
    MenuItem* children[menuSlots];

    // Any kind but the float adjusters.
    constexpr MenuItem(const char* label, MenuItem* parent, MenuItemKind kind, MenuAction onSelect,
                       MenuAction onDecrease, MenuAction onIncrease, int* intValue, int intMax)
        : label(label), parent(parent), kind(kind), onSelect(onSelect), onIncrease(onIncrease),
          onDecrease(onDecrease), intValue(intValue), intMax(intMax), floatValue(nullptr),
          floatMax(1.0f), selectedIndex(0), setting(nullptr), valueNames(nullptr), children{} {}
    // A float Adjust item.
    constexpr MenuItem(const char* label, MenuItem* parent, MenuAction onDecrease,
                       MenuAction onIncrease, float* floatValue, float floatMax)
        : label(label), parent(parent), kind(MenuItemKind::Adjust), onSelect(nullptr),
          onIncrease(onIncrease), onDecrease(onDecrease), intValue(nullptr), intMax(1),
          floatValue(floatValue), floatMax(floatMax), selectedIndex(0), setting(nullptr),
          valueNames(nullptr), children{} {}
};

// "Main Menu". Constant-initialised, so it exists before any code runs at library load,
// whatever order the linker gives the files.
extern MenuItem rootMenu;
extern MenuItem* currentMenu; // the menu whose children are listed; null until first opened
extern bool menuOpen;         // the panel is open (it may still be sliding in)
extern float menuSlide;       // panel offset to the left: 0 shown, 0.2 hidden
extern uint32_t lastKeyTick;  // tick of the last accepted open, up, down, select or back key

// Stores `child` in the first empty slot of `menu`. A full menu keeps its ten.
void attachChild(MenuItem& menu, MenuItem* child);
// The child in slot `index`, or null past the last one.
MenuItem* childAt(const MenuItem& menu, int index);
// The select key runs onSelect on an item that has one and no onDecrease; any other item
// (Adjust and Choice items aside) is entered as a menu.
bool selectRunsAction(const MenuItem& item);
