// ZVKgauge.log, beside the settings file: what the plugin found at each start, for a player
// who asks why the gauge does not show. Emptied at library load, one block per start after
// that, never a line per frame.
#pragma once

void logLibraryLoad(); // after the objects of the load are built
void logScriptStart(); // after the settings are read, before the first frame
// The first failed settings write of this start, once; nothing on every other frame.
void logFailedSettingWrite();
// One line added to the latest block, for what the plugin learns while it runs; the caller
// writes each kind at most once per start.
void logNote(const char* text);
