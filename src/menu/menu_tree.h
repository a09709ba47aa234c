// The whole menu below rootMenu, built at every script start.
#pragma once

// Hangs a new tree into rootMenu's slots. The items of an earlier tree stay allocated, so a
// currentMenu still pointing into it keeps working.
void buildMenuTree();
