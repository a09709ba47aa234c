// Every key of ZVKgauge.ini, once, in the order loadSettings reads them, which the start log's
// warnings follow too. Not a header of its own: a user defines
//
//   #define ZVK_SETTING(key, type, atLoad, missing, reads, check, log) ...
//   #include "settings/settings_table.h"
//   #undef ZVK_SETTING
//
// and takes the columns it needs:
//   key      the key in the file, and the field of Settings it loads into
//   type     the field's type: int, float (a stored integer times a factor) or SettingText
//   atLoad   the field from library load until the first read; only hideSpeedo and, for an
//            unknown unit, speedFactor are ever seen before it, as the file is read first
//   missing  what a missing or blank key reads as: the default a player gets
//   reads    how the stored value becomes the field (settings.h): asRead(), scaled(factor,
//            meaning), clamped(low, high), menuKey(), padHold(), padPress(), upTo(most), onlyOne(),
//            asText()
//   check    what the start log warns of (settings_check.cpp): effect(rule), over(most,
//            "what a larger value does"), noEffect, or ownLines for a key whose lines come
//            from elsewhere (the memory offsets)
//   log      where the start log's settings lines show the field (start_log.cpp):
//            logged(line, place, "label=format"), or notLogged
//
// settings.h expands it into the record, the key list and each key's field, settings.cpp into
// loadSettings and each key's default, settings_check.cpp into the warnings' rules and
// start_log.cpp into the settings lines.

// clang-format off

// The keys of the first release.
ZVK_SETTING(speed_units,          int,   0,     1,    asRead(),
            over(2, "an unknown unit: no unit label, the mileage in miles, and the speed at "
                    "the previous unit's factor (0 at the first start, so it shows 0)"),
            logged(1, 3, "speed_units=%d"))
ZVK_SETTING(enable_first_view,    int,   0,     0,    asRead(), noEffect,
            logged(3, 4, "first_view=%d"))
ZVK_SETTING(wait_for_car_name,    int,   0,     0,    asRead(), noEffect,
            logged(3, 5, "wait_for_car_name=%d"))
// The fade target: 0.8 for a stored 80.
ZVK_SETTING(transparency_percent, float, 0.0f,  80,   scaled(0.01f, " (opacity %.2f)"),
            effect(transparencyEffect), logged(2, 4, "transparency=%.2f"))
// 0 names no key: the menu opens on the pad only.
ZVK_SETTING(hide_hud_key,         int,   0,     0,    asRead(),
            over(254, "no key has that code: the menu cannot open"),
            logged(1, 1, "hide_hud_key=%d"))
// The gauge's centre, in fractions of the screen.
ZVK_SETTING(posx,                 float, 0.85f, 8500, scaled(0.0001f, " (%.4f of the screen)"),
            effect(positionEffect), logged(2, 2, "posx=%.4f"))
ZVK_SETTING(posy,                 float, 0.85f, 8500, scaled(0.0001f, " (%.4f of the screen)"),
            effect(positionEffect), logged(2, 3, "posy=%.4f"))
ZVK_SETTING(scale,                float, 1.0f,  1000, scaled(0.001f, " (scale %.3f)"),
            effect(scaleEffect), logged(2, 1, "scale=%.3f"))
ZVK_SETTING(enable_night_light,   int,   0,     1,    asRead(), noEffect,
            logged(3, 1, "night_light=%d"))
ZVK_SETTING(load_skin_id,         int,   0,     1,    asRead(), effect(skinEffect),
            logged(1, 2, "load_skin_id=%d"))
ZVK_SETTING(enable_max_red_speed, int,   0,     1,    asRead(), noEffect,
            logged(3, 2, "max_red_speed=%d"))
ZVK_SETTING(update_hertz,         int,   0,     0,    clamped(0, 28), effect(hertzEffect),
            logged(1, 5, "update_hertz=%d"))
ZVK_SETTING(counter_mileage,      int,   0,     0,    asRead(), noEffect,
            logged(3, 3, "counter_mileage=%d"))
ZVK_SETTING(font,                 int,   0,     0,    asRead(), effect(fontEffect),
            logged(1, 4, "font=%d"))
// The kinds of vehicle the gauge shows for (main/hud_visibility.cpp).
ZVK_SETTING(enable_bicycle,       int,   1,     1,    asRead(), noEffect,
            logged(4, 1, "bicycle=%d"))
ZVK_SETTING(enable_bike,          int,   1,     1,    asRead(), noEffect,
            logged(4, 2, "bike=%d"))
ZVK_SETTING(enable_boat,          int,   1,     1,    asRead(), noEffect,
            logged(4, 3, "boat=%d"))
ZVK_SETTING(enable_car,           int,   1,     1,    asRead(), noEffect,
            logged(4, 4, "car=%d"))
ZVK_SETTING(enable_heli,          int,   1,     1,    asRead(), noEffect,
            logged(4, 5, "heli=%d"))
ZVK_SETTING(enable_plane,         int,   1,     1,    asRead(), noEffect,
            logged(4, 6, "plane=%d"))
ZVK_SETTING(enable_quadbike,      int,   1,     1,    asRead(), noEffect,
            logged(4, 7, "quadbike=%d"))
ZVK_SETTING(enable_train,         int,   1,     1,    asRead(), noEffect,
            logged(4, 8, "train=%d"))
ZVK_SETTING(enable_submersible,   int,   1,     1,    asRead(), noEffect,
            logged(4, 9, "submersible=%d"))

// Virtual-key codes of the menu's navigation, for keyboards without a keypad: a stored 1..254
// is taken, a missing key or any other value keeps the keypad's code.
ZVK_SETTING(menu_up_key,          int,   numpad8, numpad8, menuKey(), effect(navigationKeyEffect),
            logged(5, 1, "up %d"))
ZVK_SETTING(menu_down_key,        int,   numpad2, numpad2, menuKey(), effect(navigationKeyEffect),
            logged(5, 2, "down %d"))
ZVK_SETTING(menu_select_key,      int,   numpad5, numpad5, menuKey(), effect(navigationKeyEffect),
            logged(5, 3, "select %d"))
ZVK_SETTING(menu_back_key,        int,   numpad0, numpad0, menuKey(), effect(navigationKeyEffect),
            logged(5, 4, "back %d"))
ZVK_SETTING(menu_left_key,        int,   numpad4, numpad4, menuKey(), effect(navigationKeyEffect),
            logged(5, 5, "left %d"))
ZVK_SETTING(menu_right_key,       int,   numpad6, numpad6, menuKey(), effect(navigationKeyEffect),
            logged(5, 6, "right %d"))

// Field offsets in vehicle memory that a player can set after a game update (offsetOverride).
// -1, which no file value gives, tells a missing key from a refused one.
ZVK_SETTING(rpm_offset,           int,   -1,    -1,   asRead(), ownLines, notLogged)
ZVK_SETTING(gear_offset,          int,   -1,    -1,   asRead(), ownLines, notLogged)
// Nonzero: the gauge keeps its 16:9 shape and size on every screen (its aspect factor,
// gauge/gauge_state.h). 0: its widths follow the screen's, as they used to.
ZVK_SETTING(aspect_correction,    int,   1,     1,    asRead(), noEffect, notLogged)
// Where the revolutions and the gear come from (telemetry/vehicle_readout.h): 0 (and any
// unknown value) by the game's build, 1 vehicle memory, 2 the game's natives.
ZVK_SETTING(vehicle_readout,      int,   0,     0,    asRead(),
            over(2, "an unknown source: chosen by the game's build (0 by the build, 1 vehicle "
                    "memory, 2 the game's natives)"),
            notLogged)
// The menu from a gamepad, as frontend control indices: with the hold button down, the press
// button opens and closes it. pad_menu 0 is off, anything else on; on when the key is missing,
// so a gamepad opens the menu out of the box.
ZVK_SETTING(pad_menu,             int,   1,     1,    asRead(),
            over(1, "the pad opens the menu (1 on, 0 off)"), notLogged)
ZVK_SETTING(pad_menu_hold,        int,   padHoldDefault, padHoldDefault, padHold(),
            over(360, "no control has that index (0 to 360): RB (206) is held"), notLogged)
// Its rule spans the two keys: padPressWarning, after the others.
ZVK_SETTING(pad_menu_press,       int,   padPressDefault, padPressDefault, padPress(), noEffect,
            notLogged)
// 1: the gauge's place maps into the game's safe zone (gauge/gauge_place.h). Only 1 turns it
// on: a mistyped value keeps the gauge where it always was.
ZVK_SETTING(safe_zone,            int,   0,     0,    onlyOne(),
            over(1, "read as 0: the gauge's place is a fraction of the whole screen (1 maps it "
                    "into the game's safe zone)"),
            notLogged)
// The performance timer's run (timing/perf_timer.h): 0 between Start and Stop, 1 the eighth
// mile, 2 the quarter mile. Any other value times between Start and Stop, as a file without
// the key does.
ZVK_SETTING(timer_run,            int,   0,     0,    upTo(2),
            over(2, "read as 0: runs are timed between Start and Stop (1 the eighth mile, 2 "
                    "the quarter mile)"),
            notLogged)
// 1: every recorded run is also appended to ZVKgauge_times.csv beside this file, which is read
// at start for the personal bests (timing/past_times_file.h). Only 1 writes the file: a
// mistyped value keeps the board in memory, as it always was.
ZVK_SETTING(save_past_times,      int,   0,     0,    onlyOne(),
            over(1, "read as 0: the past times are kept in memory only (1 also writes them to "
                    "ZVKgauge_times.csv)"),
            notLogged)
// With load_skin_id=4, the folder in custom_ZVKgauge whose skin is drawn (gauge/skin_folders.h);
// empty for the Custom skin's own files at the top of the folder.
ZVK_SETTING(custom_skin,          SettingText, {}, "", asText(), noEffect, notLogged)

// clang-format on
