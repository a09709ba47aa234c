// The menu's per-frame step: the open key, the slide, the navigation keys and the panel.
// Keys are only polled; the game still receives every one of them.
#pragma once

// Once a frame, whether or not the gauge shows.
void runMenu();
// The six navigation keys, in their fixed order; only while the menu is open.
void handleMenuKeys();
