#include "host/sprites.h"

#include "host/host.h"

namespace {
struct Sprite {
    int id, index, level, time;
    float sizeX, sizeY, centreX, centreY, posX, posY, rotation, aspect;
};

// Fixed arrays, so a pass allocates nothing.
Sprite lastPass[mostSpritesAPass];
int lastCount;
Sprite thisPass[mostSpritesAPass];
int thisCount;

// The host tells sprites apart by id and index alone.
bool same(const Sprite& a, const Sprite& b) { return a.id == b.id && a.index == b.index; }

void draw(const Sprite& s, float alpha) {
    drawTexture(s.id, s.index, s.level, s.time, s.sizeX, s.sizeY, s.centreX, s.centreY, s.posX,
                s.posY, s.rotation, s.aspect, 1.0f, 1.0f, 1.0f, alpha);
}

bool drawnThisPass(const Sprite& s) {
    for (int i = 0; i < thisCount; ++i)
        if (same(thisPass[i], s)) return true;
    return false;
}
} // namespace

void drawSprite(int id, int index, int level, int time, float sizeX, float sizeY, float centreX,
                float centreY, float posX, float posY, float rotation, float aspect, float alpha) {
    const Sprite s{id,      index,   level, time, sizeX,    sizeY,
                   centreX, centreY, posX,  posY, rotation, aspect};
    draw(s, alpha);
    // A second draw of one sprite in a pass replaces the first, as on screen.
    for (int i = 0; i < thisCount; ++i)
        if (same(thisPass[i], s)) {
            thisPass[i] = s;
            return;
        }
    if (thisCount < mostSpritesAPass) thisPass[thisCount++] = s;
}

void finishSprites() {
    for (int i = 0; i < lastCount; ++i)
        if (!drawnThisPass(lastPass[i])) draw(lastPass[i], 0.0f);
    for (int i = 0; i < thisCount; ++i) lastPass[i] = thisPass[i];
    lastCount = thisCount;
    thisCount = 0;
}

int spritesKept() { return lastCount; }

void restartSprites() { lastCount = thisCount = 0; }
