// The host room's state: what the last full pass drew, kept for the passes after it. The
// rectangles and texts the light passes draw again (draw_list.cpp) and the sprites a pass
// takes off when the next no longer draws them (sprites.cpp). Fixed arrays, so a pass
// allocates nothing.
#pragma once

#include "host/draw.h"
#include "host/draw_list.h"
#include "host/sprites.h"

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

struct Sprite {
    int id, index, level, time;
    float sizeX, sizeY, centreX, centreY, posX, posY, rotation, aspect;
};

struct HostState {
    // The draw list
    ListedDraw entries[drawListEntries] = {};
    int used = 0;
    bool full = false;      // this pass issued something that did not fit
    bool noted = false;     // the log has named an overflow this start
    bool replaying = false; // the replay's own draws are not listed again
    // The sprites
    Sprite lastPass[mostSpritesAPass] = {};
    int lastCount = 0;
    Sprite thisPass[mostSpritesAPass] = {};
    int thisCount = 0;
};
extern HostState hostState;

// Script start: the overflow told anew, and no sprite of the last session kept (the host
// deleted its textures, and their ids may come again). The list itself stays: the first
// pass of the start is full and starts a new one.
void restartHostState();
// Everything as at load.
void resetHostState();
