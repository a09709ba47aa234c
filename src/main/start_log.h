// ZVKgauge.log, beside the settings file: what the plugin found at each start, for a player
// who asks why the gauge does not show. Emptied at library load, one block per start after
// that, never a line per frame.
#pragma once

#include "settings/settings.h"

void logLibraryLoad(int imagesWritten); // after the load wrote the built-in images
// After the settings are read and the vehicle readout chosen, before the first frame.
void logScriptStart(int gameVersion);
// A hand edit of ZVKgauge.ini, taken in by whichever read found it: the file's warnings,
// the offsets when they changed (`before` holds the settings of the previous read), and the
// keys that wait for the next start or are back to the value in use.
void logSettingsReloaded(const SettingsRecord& before);
void logSettingsGone(); // missing while watched: the settings in use stay
// The end of each full pass: what it learnt that the player needs to hear, from the log's
// queue (log/log_notes.h), each line at most once a start: the first failed settings write,
// the game-memory reads that paused or stopped, the natives' answers, offsets that do not look
// right after some driving, the safe zone's size and a frame too large to draw again.
void logNotes();
