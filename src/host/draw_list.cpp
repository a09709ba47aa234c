#include "host/draw_list.h"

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
bool full;       // this pass issued something that did not fit
bool overflowed; // a pass overflowed since the note was last taken
bool noted;      // ... and the log has named it this start
bool replaying;  // the replay's own draws are not listed again

ListedDraw* nextEntry() {
    if (replaying || full) return nullptr;
    if (used == drawListEntries) {
        full = overflowed = true;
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
        full = overflowed = true;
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

bool takeDrawListOverflow() {
    if (!overflowed || noted) return false;
    noted = true;
    return true;
}

void restartDrawListNote() { overflowed = noted = false; }
