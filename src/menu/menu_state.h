// The menu room's own state, beside the globals the rest of the plugin reads (menu_model.h):
// what the pad read on the last full pass, what the keyboard's controls need, and the trees
// an earlier start built.
#pragma once

#include "menu/menu_model.h"

// The pad (menu_pad.cpp). The buttons read on this full pass, each once.
constexpr int mostPadReads = 9;
struct MenuPadState {
    int readControls[mostPadReads] = {};
    bool readDown[mostPadReads] = {};
    int readCount = 0;
    bool reading = false;      // the last full pass passed the gates
    bool firstRead = false;    // this full pass reads after passes that did not
    bool holdDown = false;     // as last read, on any pass
    bool pressDown = false;    // as last read on a full pass
    bool pressIgnored = false; // the combo's press, until it is released
    int closingButton = -1;
};

// The keyboard's controls (menu_controls.cpp).
struct MenuControlsState {
    bool panelShown = false;
    bool keyboardInUse = false; // the last answer, asked on a full pass
    bool keyboardAsked = false; // on this full pass, by the pad's gates
    int heldBackKey = 0; // the back key that closed the menu, until it is seen up; 0 for none
};

// The trees an earlier script start built (menu_tree.cpp). Items are never freed; keeping the
// old trees listed here also shows leak checkers that they are kept on purpose.
struct RetiredTree {
    MenuItem* children[menuSlots];
    RetiredTree* next;
};

struct MenuState {
    MenuPadState pad;
    MenuControlsState controls;
    RetiredTree* retiredTrees = nullptr; // kept by every reset: the items live to the end
};
extern MenuState menuState;

// Everything as at load, but the retired trees: the menu shut, the tree's highlight at its
// top, the pad and the keys as never read.
void resetMenuState();
