/*
 * Records a pass's draws in hostState and issues them again on request. clearDrawList empties the
 * list, listRect and listText fill slots from nextEntry, and replayDrawList sends them back
 * through the same primitives that list them.
 */
#include "host/draw_list.h"

#include "host/host_state.h"
#include "log/log_notes.h"

#include <cstring>

constinit HostState hostState;

namespace {
void overflow() {
    // Stays set until clearDrawList, so a later draw that would fit is refused too and the list
    // has no gaps.
    hostState.full = true;
    if (hostState.noted) return;
    hostState.noted = true;
    addNote(NoteFrom::DrawList,
            "draw list: this frame drew more than its %d rectangles and texts (or a text of %zu "
            "characters or more): the frames between updates show only the first ones",
            drawListEntries, drawListTextSize);
}

// Does not claim the slot: the caller raises used once it is filled, so a text refused for its
// length leaves no entry.
ListedDraw* nextEntry() {
    if (hostState.replaying || hostState.full) return nullptr;
    if (hostState.used == drawListEntries) {
        overflow();
        return nullptr;
    }
    return &hostState.entries[hostState.used];
}
} // namespace

void clearDrawList() {
    hostState.used = 0;
    hostState.full = false;
}

void listRect(float x, float y, float width, float height, int r, int g, int b, int a) {
    ListedDraw* e = nextEntry();
    if (!e) return;
    e->text = false;
    e->x = x;
    e->y = y;
    e->width = width;
    e->height = height;
    e->r = r;
    e->g = g;
    e->b = b;
    e->a = a;
    ++hostState.used;
}

void listText(const char* text, const TextLook& look, float x, float y) {
    ListedDraw* e = nextEntry();
    if (!e) return;
    const size_t length = std::strlen(text);
    // 95 characters still fit, with the NUL as the 96th byte.
    if (length >= drawListTextSize) { // cut, it would no longer be the same text
        overflow();
        return;
    }
    e->text = true;
    e->x = x;
    e->y = y;
    e->look = look;
    std::memcpy(e->chars, text, length + 1);
    ++hostState.used;
}

void replayDrawList() {
    // Without this the primitives would append to the list while the loop runs towards used.
    hostState.replaying = true;
    for (int i = 0; i < hostState.used; ++i) {
        const ListedDraw& e = hostState.entries[i];
        if (e.text)
            drawTextLine(e.chars, e.look, e.x, e.y);
        else
            drawRect(e.x, e.y, e.width, e.height, e.r, e.g, e.b, e.a);
    }
    hostState.replaying = false;
}

int drawListSize() { return hostState.used; }

void restartHostState() {
    hostState.noted = false;
    restartSprites();
}

void resetHostState() { hostState = HostState{}; }
