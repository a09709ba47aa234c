// The in-game menu: its root item, the tree hung below it, and the per-frame run.
#pragma once

extern bool menuOpen; // the menu panel is open

void constructRootMenu(); // "Main Menu", built while the library loads
void buildMenuTree();     // every entry below the root, at script start
void runMenu();           // keys, slide and drawing for this frame
