/*
 * Draws each sprite at once and notes its arguments in hostState's list for the running pass.
 * finishSprites compares that list with the one from the pass before, blanks what is missing, then
 * makes the new list the old one. It must therefore follow the pass's last drawSprite.
 */
#include "host/sprites.h"

#include "host/host.h"
#include "host/host_state.h"

namespace {
// The host tells sprites apart by id and index alone.
bool same(const Sprite& a, const Sprite& b) { return a.id == b.id && a.index == b.index; }

void draw(const Sprite& s, float alpha) {
    drawTexture(s.id, s.index, s.level, s.time, s.sizeX, s.sizeY, s.centreX, s.centreY, s.posX,
                s.posY, s.rotation, s.aspect, 1.0f, 1.0f, 1.0f, alpha);
}

bool drawnThisPass(const Sprite& s) {
    for (int i = 0; i < hostState.thisCount; ++i)
        if (same(hostState.thisPass[i], s)) return true;
    return false;
}
} // namespace

void drawSprite(int id, int index, int level, int time, float sizeX, float sizeY, float centreX,
                float centreY, float posX, float posY, float rotation, float aspect, float alpha) {
    // Alpha stays out of the record, so finishSprites can repeat the same draw with 0.
    const Sprite s{id,      index,   level, time, sizeX,    sizeY,
                   centreX, centreY, posX,  posY, rotation, aspect};
    draw(s, alpha);
    // A second draw of one sprite in a pass replaces the first, as on screen.
    for (int i = 0; i < hostState.thisCount; ++i)
        if (same(hostState.thisPass[i], s)) {
            hostState.thisPass[i] = s;
            return;
        }
    if (hostState.thisCount < mostSpritesAPass) hostState.thisPass[hostState.thisCount++] = s;
}

void finishSprites() {
    // If the last pass drew A and B and this one only A, B alone is blanked; B is then in neither
    // list, so it is blanked just once.
    for (int i = 0; i < hostState.lastCount; ++i)
        if (!drawnThisPass(hostState.lastPass[i])) draw(hostState.lastPass[i], 0.0f);
    for (int i = 0; i < hostState.thisCount; ++i) hostState.lastPass[i] = hostState.thisPass[i];
    hostState.lastCount = hostState.thisCount;
    hostState.thisCount = 0;
}

int spritesKept() { return hostState.lastCount; }

// Clearing the counts is enough, as the loops here read no entry at or past them.
void restartSprites() { hostState.lastCount = hostState.thisCount = 0; }
