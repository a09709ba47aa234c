#include "menu/menu.h"

bool menuOpen = false;

// FIXME: the menu model, input and tree are not built yet; these keep their places in the
// start-up order and the frame so that nothing moves when they arrive.
void constructRootMenu() {}
void buildMenuTree() {}
void runMenu() {}
