#include "menu/menu_tree.h"

#include "menu/menu_actions.h"
#include "menu/menu_model.h"
#include "settings/settings.h"
#include "timing/past_times.h"
#include "timing/perf_timer.h"

// The trees an earlier script start built. Items are never freed; keeping the old trees
// listed here also shows leak checkers that they are kept on purpose.
namespace {
struct RetiredTree {
    MenuItem* children[menuSlots];
    RetiredTree* next;
};
RetiredTree* retiredTrees = nullptr;

void retireTree() {
    bool empty = true;
    for (MenuItem* c : rootMenu.children) empty = empty && !c;
    if (empty) return;
    RetiredTree* old = new RetiredTree{{}, retiredTrees};
    for (int i = 0; i < menuSlots; ++i) {
        old->children[i] = rootMenu.children[i];
        rootMenu.children[i] = nullptr;
    }
    retiredTrees = old;
}

MenuItem* add(MenuItem& menu, MenuItem* item) {
    attachChild(menu, item);
    return item;
}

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

void adjust(MenuItem& parent, const char* label, float* shows, float fullBar, MenuAction onDecrease,
            MenuAction onIncrease) {
    add(parent, new MenuItem(label, &parent, onDecrease, onIncrease, shows, fullBar));
}

void adjust(MenuItem& parent, const char* label, int* shows, int fullBar, MenuAction onDecrease,
            MenuAction onIncrease) {
    add(parent, new MenuItem(label, &parent, MenuItemKind::Adjust, nullptr, onDecrease, onIncrease,
                             shows, fullBar));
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

    action(skins, "ZVK:Vantor", [](MenuItem*) { chooseSkin(1); });
    action(skins, "ZVK:Mirel", [](MenuItem*) { chooseSkin(2); });
    action(skins, "Modern", [](MenuItem*) { chooseSkin(3); });
    action(skins, "Custom", [](MenuItem*) { chooseSkin(4); });

    action(units, "kmph", [](MenuItem*) { chooseKmph(); });
    action(units, "mph", [](MenuItem*) { chooseMph(); });
    action(units, "m/s", [](MenuItem*) { chooseMetresPerSecond(); });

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
    toggle(perfTimer, "Show past times", &showPastTimes,
           [](MenuItem*) { flipInMemory(showPastTimes); });
    action(perfTimer, "Reset times board", [](MenuItem*) { resetPastTimes(); });

    toggle(visuals, "Max speed in red", &s.enable_max_red_speed,
           [](MenuItem*) { flipAndSave("enable_max_red_speed", Settings.enable_max_red_speed); });
    toggle(visuals, "Night Light", &s.enable_night_light,
           [](MenuItem*) { flipAndSave("enable_night_light", Settings.enable_night_light); });
    toggle(visuals, "Hide in 1st person", &s.enable_first_view,
           [](MenuItem*) { flipAndSave("enable_first_view", Settings.enable_first_view); });
    adjust(
        visuals, "Scale", &s.scale, 2.0f,
        [](MenuItem*) { stepStoredSetting("scale", 1000, 2000, false); },
        [](MenuItem*) { stepStoredSetting("scale", 1000, 2000, true); });
    adjust(
        visuals, "PosX", &s.posx, 1.5f,
        [](MenuItem*) { stepStoredSetting("posx", 8500, 10000, false); },
        [](MenuItem*) { stepStoredSetting("posx", 8500, 10000, true); });
    adjust(
        visuals, "PosY", &s.posy, 1.5f,
        [](MenuItem*) { stepStoredSetting("posy", 8500, 100000, false); },
        [](MenuItem*) { stepStoredSetting("posy", 8500, 100000, true); });
    action(visuals, "Set to Default", [](MenuItem*) { saveDefaultPlacement(); });
    adjust(
        visuals, "Accuracy", &s.update_hertz, 28, [](MenuItem*) { stepAccuracy(-1); },
        [](MenuItem*) { stepAccuracy(1); });

    toggle(display, "Hide speedo", &s.hideSpeedo,
           [](MenuItem*) { flipInMemory(Settings.hideSpeedo); });
    toggle(display, "Bicycle HUD", &s.enable_bicycle,
           [](MenuItem*) { flipAndSave("enable_bicycle", Settings.enable_bicycle); });
    toggle(display, "Bike HUD", &s.enable_bike,
           [](MenuItem*) { flipAndSave("enable_bike", Settings.enable_bike); });
    toggle(display, "Boat HUD", &s.enable_boat,
           [](MenuItem*) { flipAndSave("enable_boat", Settings.enable_boat); });
    toggle(display, "Car HUD", &s.enable_car,
           [](MenuItem*) { flipAndSave("enable_car", Settings.enable_car); });
    toggle(display, "Heli HUD", &s.enable_heli,
           [](MenuItem*) { flipAndSave("enable_heli", Settings.enable_heli); });
    toggle(display, "Plane HUD", &s.enable_plane,
           [](MenuItem*) { flipAndSave("enable_plane", Settings.enable_plane); });
    toggle(display, "Quadbike HUD", &s.enable_quadbike,
           [](MenuItem*) { flipAndSave("enable_quadbike", Settings.enable_quadbike); });
    toggle(display, "Train HUD", &s.enable_train,
           [](MenuItem*) { flipAndSave("enable_train", Settings.enable_train); });
    // The kind test behind it answers for jetskis; the key keeps its old name, so stored
    // files keep working.
    toggle(display, "Jetski HUD", &s.enable_submersible,
           [](MenuItem*) { flipAndSave("enable_submersible", Settings.enable_submersible); });
}
