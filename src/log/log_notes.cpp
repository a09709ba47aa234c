#include "log/log_notes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
struct Note {
    NoteFrom from;
    char text[noteSize];
};

Note notes[noteCapacity];
int noteCount = 0;
int dropped = 0;          // lines that found the queue full, since the drop was last told
bool droppedTold = false; // once a start
} // namespace

bool addNote(NoteFrom from, const char* format, ...) {
    if (noteCount == noteCapacity) {
        ++dropped;
        return false;
    }
    Note& n = notes[noteCount++];
    n.from = from;
    va_list args;
    va_start(args, format);
    std::vsnprintf(n.text, sizeof n.text, format, args);
    va_end(args);
    return true;
}

bool takeNote(char (&out)[noteSize]) {
    if (noteCount == 0) {
        if (dropped == 0 || droppedTold) return false;
        std::snprintf(out, sizeof out,
                      "log: %d line%s dropped: a frame had more than the %d the log keeps for "
                      "it (told once a start)",
                      dropped, dropped == 1 ? " was" : "s were", noteCapacity);
        droppedTold = true;
        return true;
    }
    // The first of the earliest source; a queue of sixteen is searched faster than sorted.
    int first = 0;
    for (int i = 1; i < noteCount; ++i)
        if (notes[i].from < notes[first].from) first = i;
    std::memcpy(out, notes[first].text, sizeof out);
    std::memmove(&notes[first], &notes[first + 1], sizeof notes[0] * (noteCount - first - 1));
    --noteCount;
    return true;
}

void restartNotes() {
    noteCount = 0;
    dropped = 0;
    droppedTold = false;
}
