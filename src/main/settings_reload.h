// A hand edit of ZVKgauge.ini applied while the game runs; see settings/settings_watch.h.
#pragma once

// Once in each full pass, before the menu and the gauge: reloads an edited file, tells a
// file that is gone, and otherwise costs a look at the clock (a look at the file's stamp
// once a second).
void watchSettingsFile();
