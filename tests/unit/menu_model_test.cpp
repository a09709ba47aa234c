// The menu's items, the select rule, the tree's shape and its rebuilding at a restart.
#include "menu_test_support.h"

#include <cstring>

using MenuModelTest = MenuTest;

namespace {
// Counts runs of countRun. SelectRule zeroes it before the key press of a case, so there it reads
// 0 or 1 for that press alone.
int ran = 0;
// Has the shape of a MenuAction and ignores the item it is given. The constructor test never runs
// it and only compares its address.
void countRun(MenuItem*) { ++ran; }
} // namespace

// Covers both constructors: the general one takes a kind, three actions and an int to show; the
// short one takes only the two step actions and a float. The items name rootMenu as parent, but
// the test never attaches them, so rootMenu is not asked to hold these locals.
TEST_F(MenuModelTest, ConstructorsCopyTheLabelAndClearTheRest) {
    // A writable array rather than a pointer to a literal, so that it can be overwritten once the
    // items exist.
    char label[] = "Accuracy";
    int value = 3;
    MenuItem general(label, &rootMenu, MenuItemKind::Adjust, nullptr, countRun, nullptr, &value,
                     28);
    float speed = 1.5f;
    MenuItem adjuster(label, &rootMenu, countRun, nullptr, &speed, 300.0f);
    // "changed" needs 8 bytes with its terminator and the array has 9. An item that had kept only
    // the pointer would now read "changed".
    std::strcpy(label, "changed");

    // The short constructor is given no kind, so Adjust has to come from the constructor itself.
    for (const MenuItem* item : {&general, &adjuster}) {
        EXPECT_EQ(item->label, "Accuracy") << "the label is the item's own copy";
        EXPECT_EQ(item->parent, &rootMenu);
        EXPECT_EQ(item->kind, MenuItemKind::Adjust);
        EXPECT_EQ(item->onSelect, nullptr);
        // Of the three action arguments only the decrease one is set, so a constructor that mixed
        // up their order fails on this line or its neighbours.
        EXPECT_EQ(item->onDecrease, &countRun);
        EXPECT_EQ(item->onIncrease, nullptr);
        EXPECT_EQ(item->selectedIndex, 0);
        for (MenuItem* child : item->children) EXPECT_EQ(child, nullptr);
    }
    // Each constructor fills one value pair and leaves the other at a null pointer with a maximum
    // of 1. That is why the values table further down gives 1.0f to int entries and 1 to float
    // entries.
    EXPECT_EQ(general.intValue, &value);
    EXPECT_EQ(general.intMax, 28);
    EXPECT_EQ(general.floatValue, nullptr);
    EXPECT_FLOAT_EQ(general.floatMax, 1.0f);
    EXPECT_EQ(adjuster.intValue, nullptr);
    EXPECT_EQ(adjuster.intMax, 1);
    EXPECT_EQ(adjuster.floatValue, &speed);
    EXPECT_FLOAT_EQ(adjuster.floatMax, 300.0f);

    EXPECT_EQ(rootMenu.label, "Main Menu");
    EXPECT_EQ(rootMenu.kind, MenuItemKind::Submenu);
    EXPECT_EQ(rootMenu.parent, nullptr);
    EXPECT_EQ(rootMenu.onSelect, nullptr);
}

// The select key runs onSelect on an item that has it and no onDecrease; every other item
// but an Adjust one is entered, whatever its kind says.
TEST_F(MenuModelTest, SelectRule) {
    // The last four rows are combinations that the built tree does not contain; they pin down
    // which field decides. An Adjust item neither runs nor is entered, even with onSelect set and
    // onDecrease null, so its kind outranks its actions. For the other kinds the two pointers
    // decide.
    const struct {
        const char* name;
        MenuItemKind kind;
        MenuAction onSelect, onDecrease;
        bool runs, enters;
    } cases[] = {
        {"submenu", MenuItemKind::Submenu, nullptr, nullptr, false, true},
        {"action", MenuItemKind::Action, countRun, nullptr, true, false},
        {"toggle", MenuItemKind::Toggle, countRun, nullptr, true, false},
        {"action without onSelect", MenuItemKind::Action, nullptr, nullptr, false, true},
        {"toggle with onDecrease", MenuItemKind::Toggle, countRun, countRun, false, true},
        {"submenu with onSelect", MenuItemKind::Submenu, countRun, nullptr, true, false},
        {"adjust with onSelect", MenuItemKind::Adjust, countRun, nullptr, false, false},
    };
    open();
    for (const auto& c : cases) {
        // A throwaway menu with one line. Its selectedIndex starts at 0, so the attached item is
        // the line the select key acts on.
        MenuItem menu("menu", nullptr, MenuItemKind::Submenu, nullptr, nullptr, nullptr, nullptr,
                      0);
        MenuItem item(c.name, &menu, c.kind, c.onSelect, c.onDecrease, nullptr, nullptr, 0);
        attachChild(menu, &item);
        currentMenu = &menu;
        ran = 0;
        press(vkSelect);
        EXPECT_EQ(ran, c.runs ? 1 : 0) << c.name;
        EXPECT_EQ(currentMenu, c.enters ? &item : &menu) << c.name;
        // The sound comes once whether the item ran, was entered or did nothing, as in the Adjust
        // row.
        EXPECT_EQ(soundCount(), 1) << c.name;
        // menu and item are destroyed at the end of this pass of the loop, so currentMenu must
        // stop pointing at them first.
        currentMenu = &rootMenu;
    }
}

// Every entry in slot order: kind, the variable shown, its full-bar value, which actions
// are set, and its parent.
TEST_F(MenuModelTest, TreeHoldsEveryEntryInSlotOrder) {
    enum Acts { None, Select, Steps };
    std::vector<const char*> skins; // one entry a skin, in the table's order
    // Table entries with an id below 1 get no line in the Skins menu.
    for (const SkinEntry& skin : skinTable)
        if (skin.id >= 1) skins.push_back(skin.label);
    // labels and kinds run in parallel: the same index in both describes the same slot.
    const struct {
        const char* menu;
        std::vector<const char*> labels;
        std::vector<MenuItemKind> kinds;
    } menus[] = {
        {"Main Menu",
         {"Skins", "Units", "Timers", "Visuals/Graphic settings", "Display Speedo in..."},
         {MenuItemKind::Submenu, MenuItemKind::Submenu, MenuItemKind::Submenu,
          MenuItemKind::Submenu, MenuItemKind::Submenu}},
        {"Skins", skins, std::vector<MenuItemKind>(skins.size(), MenuItemKind::Action)},
        {"Units",
         {"kmph", "mph", "m/s"},
         {MenuItemKind::Action, MenuItemKind::Action, MenuItemKind::Action}},
        {"Timers",
         {"Performance Timer", "Mileage Counter"},
         {MenuItemKind::Submenu, MenuItemKind::Toggle}},
        {"Performance Timer",
         {"Start", "Stop", "READY", "Show past times", "Reset times board", "Run"},
         {MenuItemKind::Adjust, MenuItemKind::Adjust, MenuItemKind::Toggle, MenuItemKind::Toggle,
          MenuItemKind::Action, MenuItemKind::Choice}},
        {"Visuals/Graphic settings",
         {"Max speed in red", "Night Light", "Hide in 1st person", "Scale", "PosX", "PosY",
          "Set to Default", "Accuracy"},
         {MenuItemKind::Toggle, MenuItemKind::Toggle, MenuItemKind::Toggle, MenuItemKind::Adjust,
          MenuItemKind::Adjust, MenuItemKind::Adjust, MenuItemKind::Action, MenuItemKind::Adjust}},
        {"Display Speedo in...",
         {"Hide speedo", "Bicycle HUD", "Bike HUD", "Boat HUD", "Car HUD", "Heli HUD", "Plane HUD",
          "Quadbike HUD", "Train HUD", "Jetski HUD"},
         std::vector<MenuItemKind>(10, MenuItemKind::Toggle)},
    };
    // Searches from the root with a stack and returns the first item whose label matches. For
    // "Performance Timer" the root's five children miss and are stacked, the last ones are taken
    // off first, and the search ends at the first child of "Timers".
    auto findMenu = [](const char* label) -> MenuItem* {
        if (rootMenu.label == label) return &rootMenu;
        std::vector<MenuItem*> todo = {&rootMenu};
        while (!todo.empty()) {
            MenuItem* m = todo.back();
            todo.pop_back();
            for (MenuItem* c : m->children)
                if (c) {
                    if (c->label == label) return c;
                    todo.push_back(c);
                }
        }
        return nullptr;
    };
    for (const auto& m : menus) {
        MenuItem* menu = findMenu(m.menu);
        ASSERT_NE(menu, nullptr) << m.menu;
        // Walks all the slots, not just the expected labels, so a surplus entry after the last one
        // is caught too.
        for (int i = 0; i < menuSlots; ++i) {
            MenuItem* c = menu->children[i];
            if (i >= static_cast<int>(m.labels.size())) {
                EXPECT_EQ(c, nullptr) << m.menu << " slot " << i << " stays empty";
                continue;
            }
            ASSERT_NE(c, nullptr) << m.labels[i];
            EXPECT_EQ(c->label, m.labels[i]) << m.menu << " slot " << i;
            EXPECT_EQ(c->kind, m.kinds[i]) << c->label;
            EXPECT_EQ(c->parent, menu) << c->label;
            // Any other mix, such as a decrease without an increase, becomes -1, which equals none
            // of the wanted values and so fails the comparison.
            Acts acts = c->onSelect && !c->onDecrease && !c->onIncrease    ? Select
                        : !c->onSelect && c->onDecrease && c->onIncrease   ? Steps
                        : !c->onSelect && !c->onDecrease && !c->onIncrease ? None
                                                                           : Acts(-1);
            Acts want = c->kind == MenuItemKind::Submenu ? None
                        : c->kind == MenuItemKind::Adjust || c->kind == MenuItemKind::Choice
                            ? Steps
                            : Select;
            EXPECT_EQ(acts, want) << c->label;
        }
    }

    // What each value entry shows, and where its bar is full.
    const struct {
        std::vector<std::string> path;
        int* intValue;
        int intMax;
        float* floatValue;
        float floatMax;
    } values[] = {
        {{"Timers", "Mileage Counter"}, &Settings.counter_mileage, 0, nullptr, 1.0f},
        {{"Timers", "Performance Timer", "Start"}, nullptr, 1, &PerfTimer.startSpeed, 300.0f},
        {{"Timers", "Performance Timer", "Stop"}, nullptr, 1, &PerfTimer.stopSpeed, 300.0f},
        {{"Timers", "Performance Timer", "READY"}, &PerfTimer.enabled, 0, nullptr, 1.0f},
        {{"Timers", "Performance Timer", "Show past times"}, &showPastTimes, 0, nullptr, 1.0f},
        {{"Timers", "Performance Timer", "Run"}, &Settings.timer_run, 3, nullptr, 1.0f},
        {{"Visuals/Graphic settings", "Max speed in red"},
         &Settings.enable_max_red_speed,
         0,
         nullptr,
         1.0f},
        {{"Visuals/Graphic settings", "Night Light"},
         &Settings.enable_night_light,
         0,
         nullptr,
         1.0f},
        {{"Visuals/Graphic settings", "Hide in 1st person"},
         &Settings.enable_first_view,
         0,
         nullptr,
         1.0f},
        {{"Visuals/Graphic settings", "Scale"}, nullptr, 1, &Settings.scale, 2.0f},
        {{"Visuals/Graphic settings", "PosX"}, nullptr, 1, &Settings.posx, 1.5f},
        {{"Visuals/Graphic settings", "PosY"}, nullptr, 1, &Settings.posy, 1.5f},
        {{"Visuals/Graphic settings", "Accuracy"}, &Settings.update_hertz, 28, nullptr, 1.0f},
        {{"Display Speedo in...", "Hide speedo"}, &Settings.hideSpeedo, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Bicycle HUD"}, &Settings.enable_bicycle, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Bike HUD"}, &Settings.enable_bike, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Boat HUD"}, &Settings.enable_boat, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Car HUD"}, &Settings.enable_car, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Heli HUD"}, &Settings.enable_heli, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Plane HUD"}, &Settings.enable_plane, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Quadbike HUD"}, &Settings.enable_quadbike, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Train HUD"}, &Settings.enable_train, 0, nullptr, 1.0f},
        {{"Display Speedo in...", "Jetski HUD"}, &Settings.enable_submersible, 0, nullptr, 1.0f},
    };
    for (const auto& v : values) {
        const MenuItem* item = highlight(v.path);
        ASSERT_NE(item, nullptr);
        // Compares addresses, not numbers, so a line tied to the wrong setting fails even when
        // both settings hold the same value. Note that "Jetski HUD" is tied to enable_submersible.
        EXPECT_EQ(item->intValue, v.intValue) << item->label;
        EXPECT_EQ(item->intMax, v.intMax) << item->label;
        EXPECT_EQ(item->floatValue, v.floatValue) << item->label;
        EXPECT_FLOAT_EQ(item->floatMax, v.floatMax) << item->label;
    }
}

// A script restart builds a new tree into the root's slots; a currentMenu left in the old
// tree still works (the sanitizer build would catch a freed item here).
TEST_F(MenuModelTest, RebuildReplacesTheTreeAndKeepsTheOldOneAlive) {
    // Leaves currentMenu on the old "Visuals/Graphic settings" with "Night Light" as its line,
    // which is the state the rebuild has to survive.
    MenuItem* oldVisuals = highlight({"Visuals/Graphic settings", "Night Light"});
    ASSERT_NE(oldVisuals, nullptr);
    MenuItem* oldMenu = currentMenu;

    buildMenuTree();
    // Comparing addresses tells old from new only because the old items still exist; freed memory
    // could be handed out again at the same address.
    EXPECT_NE(rootMenu.children[3], oldMenu) << "new items in the root's slots";
    EXPECT_EQ(rootMenu.children[3]->label, "Visuals/Graphic settings");
    // A rebuild that added to the root instead of starting at slot 0 would leave a sixth entry
    // here.
    EXPECT_EQ(rootMenu.children[5], nullptr) << "the root still lists five";

    // Goes through currentMenu, so the old tree's item acts. It points at the same Settings field
    // as its replacement, and the change is both applied and saved.
    press(vkSelect);
    EXPECT_EQ(Settings.enable_night_light, 0);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "enable_night_light=0\r\n");
    press(vkBack);
    EXPECT_EQ(currentMenu, &rootMenu) << "the old tree's parent is the same root";
}
