#include "host/draw_list.h"

#include "log/log_notes.h"

#include <cstring>

namespace {
struct ListedDraw {
    bool text;
    float x, y;
    // A rectangle's
    float width, height;
    int r, g, b, a;
    // A text's
    TextLook look;
    char chars[drawListTextSize];
};

ListedDraw entries[drawListEntries];
int used;
bool full;      // this pass issued something that did not fit
bool noted;     // the log has named an overflow this start
bool replaying; // the replay's own draws are not listed again

void overflow() {
    full = true;
    if (noted) return;
    noted = true;
    addNote(NoteFrom::DrawList,
            "draw list: this frame drew more than its %d rectangles and texts (or a text of %zu "
            "characters or more): the frames between updates show only the first ones",
            drawListEntries, drawListTextSize);
}

ListedDraw* nextEntry() {
    if (replaying || full) return nullptr;
    if (used == drawListEntries) {
        overflow();
        return nullptr;
    }
    return &entries[used];
}
} // namespace

void clearDrawList() {
    used = 0;
    full = false;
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
    ++used;
}

void listText(const char* text, const TextLook& look, float x, float y) {
    ListedDraw* e = nextEntry();
    if (!e) return;
    const size_t length = std::strlen(text);
    if (length >= drawListTextSize) { // cut, it would no longer be the same text
        overflow();
        return;
    }
    e->text = true;
    e->x = x;
    e->y = y;
    e->look = look;
    std::memcpy(e->chars, text, length + 1);
    ++used;
}

void replayDrawList() {
    replaying = true;
    for (int i = 0; i < used; ++i) {
        const ListedDraw& e = entries[i];
        if (e.text)
            drawTextLine(e.chars, e.look, e.x, e.y);
        else
            drawRect(e.x, e.y, e.width, e.height, e.r, e.g, e.b, e.a);
    }
    replaying = false;
}

int drawListSize() { return used; }

void restartDrawListNote() { noted = false; }
