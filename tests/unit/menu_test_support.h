// Shared by the menu tests: a fresh menu, timer, board and mileage on top of the world
// fixture, a settings file that names F2 as the menu key, and keys pressed frame by frame
// the way a player presses them.
#pragma once

#include "test_support.h"

#include "menu/menu.h"
#include "settings/settings.h"
#include "timing/mileage.h"
#include "timing/past_times.h"
#include "timing/perf_timer.h"

#include <initializer_list>
#include <string>
#include <vector>

constexpr int vkF2 = 0x71;
constexpr int vkUp = numpad8, vkDown = numpad2, vkSelect = numpad5, vkBack = numpad0,
              vkLeft = numpad4, vkRight = numpad6;
// Every line of the file the fixture starts from; expected files begin with it.
inline const std::string menuKeyFile = "[ZVKgauge]\r\nhide_hud_key=113\r\n";

class MenuTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        freshStart();
    }
    // A new tree, the menu shut, the timer, board and mileage as at start, and the settings
    // from a file that names only the menu key.
    void freshStart() {
        resetPluginStateForTest();
        buildMenuTree();
        writeFile("ZVKgauge.ini", menuKeyFile);
        loadSettings();
    }

    // One frame of runMenu with exactly `keys` held, the clock first moved on by `ms`.
    void step(std::initializer_list<int> keys = {}, uint32_t ms = 28) {
        for (bool& k : simWorld().keyHeld) k = false;
        for (int vk : keys) simWorld().keyHeld[vk] = true;
        simWorld().clock += ms;
        simBeginFrame(frameNumber++);
        runMenu();
    }
    // One press, well clear of the last one.
    void press(int vk) { step({vk}, 250); }
    // Opens the menu and lets the panel slide fully in.
    void open() {
        press(vkF2);
        for (int i = 0; i < 12; ++i) step();
    }
    // Shows the menu that holds `path`'s last entry with that entry highlighted, as walking
    // there with the keys would; the menu is open and fully in.
    MenuItem* highlight(const std::vector<std::string>& path) {
        if (!menuOpen) open();
        MenuItem* menu = &rootMenu;
        MenuItem* item = nullptr;
        for (size_t depth = 0; depth < path.size(); ++depth) {
            item = nullptr;
            for (int i = 0; i < menuSlots && menu->children[i]; ++i)
                if (menu->children[i]->label == path[depth]) {
                    item = menu->children[i];
                    menu->selectedIndex = i;
                }
            if (!item) {
                ADD_FAILURE() << "no entry " << path[depth];
                return nullptr;
            }
            if (depth + 1 < path.size()) menu = item;
        }
        currentMenu = menu;
        return item;
    }
    int soundCount() {
        int n = 0;
        for (const Draw& d : frame().draws) n += d.kind == DrawKind::Sound;
        return n;
    }
    std::vector<const Draw*> drawsOf(DrawKind kind) {
        std::vector<const Draw*> out;
        for (const Draw& d : frame().draws)
            if (d.kind == kind) out.push_back(&d);
        return out;
    }

    int frameNumber = 0;
};

// The names of the Settings fields that differ, "" when none; hideSpeedo only when asked.
inline std::string settingsDiff(const SettingsRecord& a, const SettingsRecord& b,
                                bool withHideSpeedo = true) {
    static_assert(sizeof(SettingsRecord) == 34 * 4, "a new Settings field needs its line here");
    const struct {
        const char* name;
        int SettingsRecord::*field;
    } ints[] = {
        {"speed_units", &SettingsRecord::speed_units},
        {"enable_first_view", &SettingsRecord::enable_first_view},
        {"wait_for_car_name", &SettingsRecord::wait_for_car_name},
        {"hide_hud_key", &SettingsRecord::hide_hud_key},
        {"enable_night_light", &SettingsRecord::enable_night_light},
        {"load_skin_id", &SettingsRecord::load_skin_id},
        {"enable_max_red_speed", &SettingsRecord::enable_max_red_speed},
        {"update_hertz", &SettingsRecord::update_hertz},
        {"counter_mileage", &SettingsRecord::counter_mileage},
        {"font", &SettingsRecord::font},
        {"enable_bicycle", &SettingsRecord::enable_bicycle},
        {"enable_bike", &SettingsRecord::enable_bike},
        {"enable_boat", &SettingsRecord::enable_boat},
        {"enable_car", &SettingsRecord::enable_car},
        {"enable_heli", &SettingsRecord::enable_heli},
        {"enable_plane", &SettingsRecord::enable_plane},
        {"enable_quadbike", &SettingsRecord::enable_quadbike},
        {"enable_train", &SettingsRecord::enable_train},
        {"enable_submersible", &SettingsRecord::enable_submersible},
        {"menu_up_key", &SettingsRecord::menu_up_key},
        {"menu_down_key", &SettingsRecord::menu_down_key},
        {"menu_select_key", &SettingsRecord::menu_select_key},
        {"menu_back_key", &SettingsRecord::menu_back_key},
        {"menu_left_key", &SettingsRecord::menu_left_key},
        {"menu_right_key", &SettingsRecord::menu_right_key},
        {"rpm_offset", &SettingsRecord::rpm_offset},
        {"gear_offset", &SettingsRecord::gear_offset},
        {"aspect_correction", &SettingsRecord::aspect_correction},
        {"hideSpeedo", &SettingsRecord::hideSpeedo},
    };
    const struct {
        const char* name;
        float SettingsRecord::*field;
    } floats[] = {
        {"transparency_percent", &SettingsRecord::transparency_percent},
        {"posx", &SettingsRecord::posx},
        {"posy", &SettingsRecord::posy},
        {"scale", &SettingsRecord::scale},
        {"speedFactor", &SettingsRecord::speedFactor},
    };
    std::string diff;
    for (const auto& f : ints) {
        if (!withHideSpeedo && f.field == &SettingsRecord::hideSpeedo) continue;
        if (a.*f.field != b.*f.field)
            diff += std::string(f.name) + " " + std::to_string(a.*f.field) + " vs " +
                    std::to_string(b.*f.field) + "; ";
    }
    for (const auto& f : floats)
        if (a.*f.field != b.*f.field)
            diff += std::string(f.name) + " " + std::to_string(a.*f.field) + " vs " +
                    std::to_string(b.*f.field) + "; ";
    return diff;
}
