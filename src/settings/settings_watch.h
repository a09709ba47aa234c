// Hand edits of ZVKgauge.ini while the game runs (alt-tab, edit, back). The file's last
// write and size are looked at on the first full pass and then once a second; an edit is
// applied once its stamp has held still for one more look, so a file still being written
// is never read half-written.
//
// Whichever read finds an edit first takes it in, with its effects, once: the watch's, or
// a menu save's or the timer's arming (loadSettings), when the edit lands while the watch
// waits. loadSettings knows it by the stamp: one other than the file's as the plugin last
// knew it. The plugin's own writes never look like an edit: a write over the file as the
// plugin knows it leaves the file known.
#pragma once

#include <cstddef>
#include <cstdint>

// What one full pass should do about the file.
enum class SettingsFileCheck {
    Same,   // nothing to do, or a look is not due yet
    Reload, // edited and still since the last look: read it again
    Gone,   // missing (or a folder) at two looks in a row: keep the settings in use; once
};

// The full pass's look; asks the file only when 1000 ms have passed since the last look by
// tickCount(), and never allocates.
SettingsFileCheck checkSettingsFile();
// loadSettings, just before its reads: the file as it is read now, and whether that is an
// edit the plugin has not taken in. The first read of a start is none.
bool takeSettingsStamp();
// A write of the plugin's own, around it: whether the file is the one the plugin knows,
// and after the write, that it still is.
bool settingsFileKnown();
void rememberSettingsStamp();
// Script start and the tests' reset: the next full pass looks first, nothing pending, and
// the keys below taken from the file as this start reads them.
void resetSettingsWatch();

// Keys whose choice is made once per start, so an edit of them waits for the next start:
// the log says so when a reload finds a value other than the one the last read found.
constexpr const char* startOnlyKeys[] = {"vehicle_readout"};
constexpr size_t startOnlyKeyCount = sizeof startOnlyKeys / sizeof startOnlyKeys[0];
// After a reload, key number `index` against the last read and the value this start uses:
// unchanged since the last read, another value than the one in use (for the next start),
// or the value in use again. `value` is the file's.
enum class StartOnlyChange { Same, NextStart, BackInUse };
StartOnlyChange startOnlyKeyChange(size_t index, uint32_t& value);
