/*
 * Builds the menu as a tree of heap items under rootMenu, ready to be shown and acted on
 * elsewhere. buildMenuTree first moves the previous tree out of the root's slots, then hangs five
 * submenus there and fills each in turn. The small helpers each fix one kind of line: they make
 * the item, give it its parent and actions, and attach it through add. Items hold pointers to live
 * values such as the fields of Settings and PerfTimer, so a line shows the current value without a
 * rebuild. The order of the calls is the order of the lines.
 */
#include "menu/menu_tree.h"

#include "gauge/skin_folders.h"
#include "gauge/skin_table.h"
#include "menu/menu_actions.h"
#include "menu/menu_model.h"
#include "menu/menu_state.h"
#include "settings/settings.h"
#include "timing/past_times.h"
#include "timing/perf_timer.h"

namespace {

// Empties the root for a new tree by moving its slots into a list node. Only the top-level
// pointers are copied, as deeper items stay reachable through them. The newest tree comes first:
// after a third build the list holds the second tree, then the first.
void retireTree() {
    bool empty = true;
    for (MenuItem* c : rootMenu.children) empty = empty && !c;
    // On the first build every slot is null, so no empty node enters the list.
    if (empty) return;
    RetiredTree* old = new RetiredTree{{}, menuState.retiredTrees};
    for (int i = 0; i < menuSlots; ++i) {
        old->children[i] = rootMenu.children[i];
        // Without this the new submenus would be hung beside the old ones.
        rootMenu.children[i] = nullptr;
    }
    menuState.retiredTrees = old;
}

// Hands the item back so that submenu can return it as the parent of further lines.
MenuItem* add(MenuItem& menu, MenuItem* item) {
    attachChild(menu, item);
    return item;
}

// The reference stays valid after the call because the item is on the heap and is never freed.
MenuItem& submenu(MenuItem& parent, const char* label) {
    return *add(parent, new MenuItem(label, &parent, MenuItemKind::Submenu, nullptr, nullptr,
                                     nullptr, nullptr, 0));
}

void action(MenuItem& parent, const char* label, MenuAction onSelect) {
    add(parent,
        new MenuItem(label, &parent, MenuItemKind::Action, onSelect, nullptr, nullptr, nullptr, 0));
}

void toggle(MenuItem& parent, const char* label, int* shows, MenuAction onSelect) {
    add(parent,
        new MenuItem(label, &parent, MenuItemKind::Toggle, onSelect, nullptr, nullptr, shows, 0));
}

// A toggle of the settings file, named once: it shows the field the key loads into.
void savedToggle(MenuItem& parent, const char* setting, const char* label) {
    MenuItem* item = new MenuItem(label, &parent, MenuItemKind::Toggle, flipAndSave, nullptr,
                                  nullptr, intSetting(setting), 0);
    // flipAndSave is shared by all these lines and receives only the item, so the name has to
    // travel with it.
    item->setting = setting;
    add(parent, item);
}

// "Scale", "PosX", "PosY": the scaled value shown, stepped in the file.
void storedStep(MenuItem& parent, const char* setting, const char* label, float fullBar) {
    MenuItem* item =
        new MenuItem(label, &parent, stepStoredDown, stepStoredUp, floatSetting(setting), fullBar);
    item->setting = setting;
    add(parent, item);
}

// The type of `shows` picks between the two overloads: the speeds are floats and come here,
// update_hertz is an int and takes the other.
void adjust(MenuItem& parent, const char* label, float* shows, float fullBar, MenuAction onDecrease,
            MenuAction onIncrease) {
    add(parent, new MenuItem(label, &parent, onDecrease, onIncrease, shows, fullBar));
}

void adjust(MenuItem& parent, const char* label, int* shows, int fullBar, MenuAction onDecrease,
            MenuAction onIncrease) {
    add(parent, new MenuItem(label, &parent, MenuItemKind::Adjust, nullptr, onDecrease, onIncrease,
                             shows, fullBar));
}

// A named value of the settings file, stepped round its `count` names by left and right.
template <size_t count>
void choice(MenuItem& parent, const char* setting, const char* label,
            const char* const (&names)[count], MenuAction onDecrease, MenuAction onIncrease) {
    // The count is deduced from the array itself, so it cannot disagree with the names; a plain
    // pointer would not compile here.
    MenuItem* item = new MenuItem(label, &parent, MenuItemKind::Choice, nullptr, onDecrease,
                                  onIncrease, intSetting(setting), static_cast<int>(count));
    item->setting = setting;
    // The item refers to the caller's array, which must therefore live as long as the item does.
    item->valueNames = names;
    add(parent, item);
}
} // namespace

void buildMenuTree() {
    retireTree();
    SettingsRecord& s = Settings;
    MenuItem& root = rootMenu;
    MenuItem& skins = submenu(root, "Skins");
    MenuItem& units = submenu(root, "Units");
    MenuItem& timers = submenu(root, "Timers");
    MenuItem& visuals = submenu(root, "Visuals/Graphic settings");
    MenuItem& display = submenu(root, "Display Speedo in...");

    // Entries with an id below 1 get no line.
    for (const SkinEntry& skin : skinTable)
        if (skin.id >= 1) action(skins, skin.label, chooseSkinOf);
    // The skin folders, each line knowing its folder by its place; only when there are any,
    // so the list stays as it was without them.
    if (!skinFolders().empty()) {
        MenuItem& folders = submenu(skins, "Custom skins");
        for (size_t i = 0; i < skinFolders().size(); ++i) {
            action(folders, skinFolders()[i].name, chooseSkinFolder);
            childAt(folders, static_cast<int>(i))->folder = static_cast<int>(i);
        }
    }

    action(units, "kmph", [](MenuItem*) { chooseKmph(); });
    action(units, "mph", [](MenuItem*) { chooseMph(); });
    action(units, "m/s", [](MenuItem*) { chooseMetresPerSecond(); });

    // Made before the mileage line so that it comes first under Timers, though its own lines are
    // added later.
    MenuItem& perfTimer = submenu(timers, "Performance Timer");
    toggle(timers, "Mileage Counter", &s.counter_mileage,
           [](MenuItem*) { toggleMileageCounter(); });

    adjust(
        perfTimer, "Start", &PerfTimer.startSpeed, 300.0f, [](MenuItem*) { stepStartSpeed(-0.5f); },
        [](MenuItem*) { stepStartSpeed(0.5f); });
    adjust(
        perfTimer, "Stop", &PerfTimer.stopSpeed, 300.0f, [](MenuItem*) { stepStopSpeed(-0.5f); },
        [](MenuItem*) { stepStopSpeed(0.5f); });
    toggle(perfTimer, "READY", &PerfTimer.enabled, [](MenuItem*) { toggleTimer(); });
    // Uses toggle rather than savedToggle, so the line is given no setting name.
    toggle(perfTimer, "Show past times", &showPastTimes, flipInMemory);
    action(perfTimer, "Reset times board", [](MenuItem*) { resetPastTimes(); });
    // After the entries above, whose places players' key sequences know.
    choice(
        perfTimer, "timer_run", "Run", timerRunNames, [](MenuItem*) { stepTimerRun(-1); },
        [](MenuItem*) { stepTimerRun(1); });

    savedToggle(visuals, "enable_max_red_speed", "Max speed in red");
    savedToggle(visuals, "enable_night_light", "Night Light");
    savedToggle(visuals, "enable_first_view", "Hide in 1st person");
    storedStep(visuals, "scale", "Scale", 2.0f);
    storedStep(visuals, "posx", "PosX", 1.5f);
    storedStep(visuals, "posy", "PosY", 1.5f);
    action(visuals, "Set to Default", [](MenuItem*) { saveDefaultPlacement(); });
    adjust(
        visuals, "Accuracy", &s.update_hertz, 28, [](MenuItem*) { stepAccuracy(-1); },
        [](MenuItem*) { stepAccuracy(1); });

    toggle(display, "Hide speedo", &s.hideSpeedo, flipInMemory);
    savedToggle(display, "enable_bicycle", "Bicycle HUD");
    savedToggle(display, "enable_bike", "Bike HUD");
    savedToggle(display, "enable_boat", "Boat HUD");
    savedToggle(display, "enable_car", "Car HUD");
    savedToggle(display, "enable_heli", "Heli HUD");
    savedToggle(display, "enable_plane", "Plane HUD");
    savedToggle(display, "enable_quadbike", "Quadbike HUD");
    savedToggle(display, "enable_train", "Train HUD");
    // The kind test behind it answers for jetskis; the key keeps its old name, so stored
    // files keep working.
    savedToggle(display, "enable_submersible", "Jetski HUD");
}
