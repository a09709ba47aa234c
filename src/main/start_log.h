// ZVKgauge.log, beside the settings file: what the plugin found at each start, for a player
// who asks why the gauge does not show. Emptied at library load, one block per start after
// that, never a line per frame.
#pragma once

void logLibraryLoad(); // after the objects of the load are built
// After the settings are read and the vehicle readout chosen, before the first frame.
void logScriptStart(int gameVersion);
// What a frame learnt that the player needs to hear, each at most once a start: the first
// failed settings write, and the game-memory reads that paused or stopped.
void logNotes();
