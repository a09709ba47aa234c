// The menu from a gamepad. The game reports its pad through frontend controls, which still
// read through the "disabled" natives while a plugin disables them, so the plugin can take
// the buttons it uses away from the game and keep reading them itself.
//
// The pad is read only when pad_menu is on, the pause menu is down (the pass's answer) and
// the keyboard is not in use; a pass after passes that did not read sets each button's state
// and acts on none.
#pragma once

// Full pass, after the open key and before the menu's keys: the gates, the hold and press
// buttons (the combo's press opens or closes the menu) and, while the menu is open, the six
// navigation buttons.
void readPadMenu();
// Whether the pad button `control` was read down on this full pass and may act: never on
// the first reading pass, nor the press button from the combo until it is released.
bool padButtonDown(int control);
// A pad button closed the menu: its controls stay disabled until it is released.
void padClosedMenu(int control);
// The last full pass read the pad: the panel, when shown, shows on the pad.
bool padInUse();
// Every pass: the disables. A light pass reads the hold button again first.
void disablePadControls(bool lightPass);

void resetMenuPad(); // a fresh start's state, for the tests
