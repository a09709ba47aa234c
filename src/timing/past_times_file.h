// ZVKgauge_times.csv beside the settings file, with save_past_times=1: every recorded run is
// appended to it as one line (timing/times_csv.h), and at start it is read for the personal
// bests, the fastest time of each vehicle over each run. The plugin only ever appends: the
// file is never rewritten or truncated, and deleting it is the player's way to clear it.
//
//   readPastTimesFile();             // script start
//   keepRunInFile(record);           // each recorded run: its line, and the best line
//   drawHudText(bestLineText(), ...) // "best 5.102s" or "new best", "" for none
#pragma once

#include "timing/past_times.h"
#include "timing/times_csv.h"
#include "timing/vehicle_name.h"

#include <cstddef>

constexpr const char* pastTimesFilePath = ".\\ZVKgauge_times.csv";

// The bests kept: one per vehicle (its label, the same in every language) and run. A file
// with more pairs keeps the first 512 it names; a run of a pair beyond them shows no best
// line, and the log says so once.
constexpr size_t bestsMost = 512;
struct BestTime {
    char label[vehicleLabelSize];
    char run[runTextSize];
    int ms; // the fastest, in milliseconds
};

// The file's state for this start, all in one place.
struct PastTimesFileState {
    bool read = false;        // this start has read the file (or found none)
    bool startsNew = false;   // no file, or an empty one: the first line written brings the header
    bool endsCut = false;     // its last line has no end: the next line written starts anew
    bool writeFailed = false; // a line could not be written this start (said once)
    int skipped = 0;          // lines that are not a run
    bool cutLast = false;     // the last line was cut off, a crash while writing it
    bool readFailed = false;  // the file is there but could not be read
    BestTime bests[bestsMost];
    size_t bestCount = 0;
    bool bestsFull = false; // a pair found no room
    // The line under the time for the run just recorded: "best 12.34s" or "new best".
    char bestLine[16] = "";
    unsigned notesDue = 0; // what the log has yet to hear, one bit a note (log/log_notes.h)
};
extern PastTimesFileState PastTimesFile;

// At script start, and at the start of readPastTimesFile: nothing read, no note due.
void resetPastTimesFile();
// At script start with save_past_times=1 (later, at the first run recorded with it): the
// whole file, in pieces, for its bests. A missing file is an empty history. What went wrong
// goes to the log's queue, once a start each: the file could not be read or written, lines
// that are not runs, a cut-off last line, a full table of bests.
void readPastTimesFile();
// After a run is recorded with save_past_times=1: its line appended in one write, and the
// best line set from the bests before it. A file that cannot be written leaves the board
// as it is without the key.
void keepRunInFile(const PastTime& record);
// A new arming shows no best line until its run is recorded.
void clearBestLine();
const char* bestLineText();
