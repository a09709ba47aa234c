// What a script start resets and what the library had at its load, each room's state from
// its own reset, in one fixed order.
//
//   resetForScriptStart(); // scriptMain, once the menu tree and the textures are made
//   resetForLoad();        // the tests, before each one
#pragma once

// What every entry into scriptMain resets: the pad as never read, "Hide speedo" off and the
// settings read from the file, the timer's entries for the unit read (not the run), the
// health bar full, the safe zone asked afresh, the first pass full, no sprite or overflow of
// the last session, and the log's queue empty. A start keeps the run, the board, the
// mileage's total, HudState, hudOpacity, the needle, the menu (menuOpen, where it stands)
// and the file's stamp as this start's read takes it.
void resetForScriptStart();

// Everything as the library had it at load, the settings then read from the file as a start
// reads them: the record whole, then resetForScriptStart, then every other room's state.
// No handler of a hand edit runs (the script's start sets it).
void resetForLoad();
