// What the game does not see while the menu is in use: the controls that the navigation keys
// drive with the game's default bindings (the keypad flies a plane and steers a submarine,
// the arrows, Enter and Backspace work the phone) are disabled while the panel shows. The
// game drops a disable after one frame, so it is made on every frame, full pass or light.
#pragma once

// runMenu's own answer, on each full pass: whether it drew the panel (open, or still sliding
// out). Light passes draw the same panel again, so they go by the last full pass's answer.
void noteMenuPanel(bool drawn);
bool menuPanelShown();

// Back closed the menu at the top: its controls stay disabled until a full pass sees the
// key up, so the press that closed the menu does not reach the game.
void holdBackKeyControls();

// The pad's gates asked whether the keyboard is in use on this full pass.
void noteKeyboardInUse(bool inUse);
// Full pass, after the menu's keys and drawing: asks whether the keyboard is in use (while
// the panel shows, unless the pad asked) and lets go of a released back key.
void updateMenuControls();
// Every pass: the disables, while the panel shows on the keyboard.
void disableMenuControls();

// Whether the plugin knows which game controls the key `vk` drives (a key it knows to drive
// none, keypad 2 and 0, counts as known). A letter, say, disables nothing.
bool menuKeyKnown(int vk);
