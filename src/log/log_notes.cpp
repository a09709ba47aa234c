#include "log/log_notes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
struct Note {
    NoteFrom from;
    char text[noteSize];
};

// The log room's state: the queue, and what it dropped.
struct LogState {
    Note notes[noteCapacity] = {};
    int noteCount = 0;
    int dropped = 0;          // lines that found the queue full, since the drop was last told
    bool droppedTold = false; // once a start
};
constinit LogState logState;
} // namespace

bool addNote(NoteFrom from, const char* format, ...) {
    if (logState.noteCount == noteCapacity) {
        ++logState.dropped;
        return false;
    }
    Note& n = logState.notes[logState.noteCount++];
    n.from = from;
    va_list args;
    va_start(args, format);
    std::vsnprintf(n.text, sizeof n.text, format, args);
    va_end(args);
    return true;
}

bool takeNote(char (&out)[noteSize]) {
    if (logState.noteCount == 0) {
        if (logState.dropped == 0 || logState.droppedTold) return false;
        std::snprintf(out, sizeof out,
                      "log: %d line%s dropped: a frame had more than the %d the log keeps for "
                      "it (told once a start)",
                      logState.dropped, logState.dropped == 1 ? " was" : "s were", noteCapacity);
        logState.droppedTold = true;
        return true;
    }
    // The first of the earliest source; a queue of sixteen is searched faster than sorted.
    int first = 0;
    for (int i = 1; i < logState.noteCount; ++i)
        if (logState.notes[i].from < logState.notes[first].from) first = i;
    std::memcpy(out, logState.notes[first].text, sizeof out);
    std::memmove(&logState.notes[first], &logState.notes[first + 1],
                 sizeof logState.notes[0] * (logState.noteCount - first - 1));
    --logState.noteCount;
    return true;
}

void restartNotes() { logState = LogState{}; }
