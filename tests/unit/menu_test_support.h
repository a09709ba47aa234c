// Shared by the menu tests: a fresh menu, timer, board and mileage on top of the world
// fixture, a settings file that names F2 as the menu key, and keys pressed frame by frame
// the way a player presses them.
#pragma once

#include "test_support.h"

#include "host/natives.h"
#include "menu/menu.h"
#include "settings/settings.h"
#include "state/hud_state.h"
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
        resetForLoad();
        buildMenuTree();
        writeFile("ZVKgauge.ini", menuKeyFile);
        loadSettings();
    }

    // One frame of runMenu with exactly `keys` held, the clock first moved on by `ms`; the
    // pause menu asked before it, as the full pass asks it.
    void step(std::initializer_list<int> keys = {}, uint32_t ms = 28) {
        for (bool& k : simWorld().keyHeld) k = false;
        for (int vk : keys) simWorld().keyHeld[vk] = true;
        simWorld().clock += ms;
        simBeginFrame(frameNumber++);
        HudState.pauseMenu = callNative<int>(Native::pauseMenuActive) != 0;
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

// A field's value in a diff.
inline std::string settingText(int v) { return std::to_string(v); }
inline std::string settingText(float v) { return std::to_string(v); }
inline std::string settingText(const SettingText& v) { return '"' + std::string(v.view()) + '"'; }
inline bool sameSetting(int a, int b) { return a == b; }
inline bool sameSetting(float a, float b) { return a == b; }
inline bool sameSetting(const SettingText& a, const SettingText& b) { return a.view() == b.view(); }

// The names of the Settings fields that differ, "" when none; hideSpeedo only when asked.
inline std::string settingsDiff(const SettingsRecord& a, const SettingsRecord& b,
                                bool withHideSpeedo = true) {
    std::string diff;
    const auto compare = [&](const char* name, const auto& x, const auto& y) {
        if (!sameSetting(x, y))
            diff += std::string(name) + " " + settingText(x) + " vs " + settingText(y) + "; ";
    };
    // The file's fields from the plugin's own table, and the two that only memory holds.
    static_assert(sizeof(SettingsRecord) == 0
#define ZVK_SETTING(key, type, ...) +sizeof(type)
#include "settings/settings_table.h"
#undef ZVK_SETTING
                                                + sizeof(int) + sizeof(float),
                  "a field of Settings that only memory holds needs its place below");
#define ZVK_SETTING(key, ...) compare(#key, a.key, b.key);
#include "settings/settings_table.h"
#undef ZVK_SETTING
    if (withHideSpeedo) compare("hideSpeedo", a.hideSpeedo, b.hideSpeedo);
    compare("speedFactor", a.speedFactor, b.speedFactor);
    return diff;
}
