// The lines a pass learns for ZVKgauge.log: one queue that every room adds to and the frame
// update empties at the end of each full pass. Fixed in size, so a pass allocates nothing.
//
//   addNote(NoteFrom::Memory, "vehicle memory: the %s failed", name); // printf-like
//   char line[noteSize];
//   while (takeNote(line)) ...                                         // in NoteFrom's order
//
// The way out gives the lines by their source, in NoteFrom's order, and each source's in the
// order they came: a pass's lines stand in the log as they always have. A line that finds the
// queue full is dropped and counted; the way out says so once a start, after the rest.
#pragma once

#include <cstddef>

// Where a line comes from, in the order the log writes a pass's lines.
enum class NoteFrom {
    SettingsWrite, // the first failed write of the settings file
    Memory,        // reads of game memory that paused or stopped
    Readout,       // the natives' answers, for players to report
    MemoryCheck,   // offsets that do not look right after some driving
    GaugePlace,    // the safe zone's size
    PastTimes,     // the history file of past times
    DrawList,      // a frame larger than the light passes can draw again
    SkinFolders,   // a folder skin loaded, or a custom_skin that names none
};

constexpr size_t noteSize = 256; // a line of the log holds 255 characters
// The worst pass adds 33: a failed write, a memory line (one failure at most: a failure pauses
// every read), two of the natives' answers (the gear and the lowest revolutions), two of the
// offsets' check, the safe zone's and the draw list's; the history file's five (read at the
// first run recorded after save_past_times was switched on); and a folder skin's load (a line
// for each of its nine images refused, eight of its skin.ini's and one for the rest, the
// unknown custom_skin's and its summary). The script's start can add the history's and a
// folder skin's together before its first full pass. Room for some more.
constexpr int noteCapacity = 48;

// Queues one line, cut to noteSize - 1 characters; false when the queue is full (the line is
// dropped and counted).
__attribute__((format(gnu_printf, 2, 3))) bool addNote(NoteFrom from, const char* format, ...);
// The next line, or after the last one the line that says how many were dropped (once a
// start); false when there is none.
bool takeNote(char (&out)[noteSize]);
// Script start: nothing queued, nothing dropped, the drop told anew.
void restartNotes();
