// The rectangles and texts of the last full pass, kept so that the frames between two full
// passes can draw them again: the game shows a rectangle or a text only in the frame that
// asks for it, so a gauge drawn every second to fifth frame flickers.
//
// The drawing primitives (draw.cpp) add every rectangle and text line they issue, with every
// argument and a copy of the characters. Fixed size, so a frame allocates nothing: room for
// the largest frame there is, 59 entries. The menu open on its most lines takes 26 (on
// "Display Speedo in..." 13 texts and 13 rectangles; Visuals, with the most rectangles, 11
// and 15), the timer 2, the past times board 25 (its title, its bar and the 23 rows the
// screen holds: it issues none below), and the gauge 6 (ZVK:Vantor's gear, speed, unit and
// mileage and two boxes; the other gauges draw fewer). A frame that issues more replays
// only the entries that fit, and a text longer than its entry ends the list there too.
#pragma once

#include "host/draw.h"

#include <cstddef>

constexpr int drawListEntries = 72;
constexpr size_t drawListTextSize = 96; // with the NUL: a menu line's buffer

// A full pass starts a new list, so a gauge that hides or a menu that closes replays nothing.
void clearDrawList();
// Issues the listed draws again, with the same arguments in the same order; adds nothing.
void replayDrawList();
int drawListSize();
// A full pass that issues more than the list holds tells the log (log/log_notes.h), once a
// start (host/host_state.h).

// For draw.cpp: the entries as they are issued.
void listRect(float x, float y, float width, float height, int r, int g, int b, int a);
void listText(const char* text, const TextLook& look, float x, float y);
