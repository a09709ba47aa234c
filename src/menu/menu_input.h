// The menu's per-frame step: the open key, the slide, the navigation keys and the panel.
// Keys are only polled; while the panel shows, the game controls they drive are disabled
// (menu_controls.h).
#pragma once

// Once a full pass, whether or not the gauge shows.
void runMenu();
// The six navigation keys, in their fixed order; only while the menu is open.
void handleMenuKeys();
