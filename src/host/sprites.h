// The sprites a full pass draws, and those it no longer draws taken off at once.
//
// The host keeps a sprite (texture id, index) on screen for its `time` after its last draw
// and replaces it at once when the same id and index is drawn again. The gauge's texts and
// boxes are gone in the frame that no longer draws them, so a gauge that hides would leave
// its art up for about 100 ms with empty windows, and a layer that gives way to another (a
// skin switch, a car to an aircraft, night to day, a Custom image that no longer loads)
// would lie under the new one as long. So each sprite of the last full pass that this pass
// does not draw again is drawn once more, with the arguments it last had, at alpha 0.
//
//   drawSprite(texture, 0, level, 100, size, size, 0.5f, 0.5f, x, y, rotation, aspect, a);
//   ...
//   finishSprites(); // at the end of every full pass, whatever ended it
#pragma once

// The most sprites a pass draws: ZVK:Vantor's and Custom's background, face, needle and health
// bar (ZVK:Mirel, Modern and the airspeed dial draw two). A sprite past these is drawn but not
// kept, and would stay its time when it is no longer drawn.
constexpr int mostSpritesAPass = 4;

// drawTexture in white, kept for this pass.
void drawSprite(int id, int index, int level, int time, float sizeX, float sizeY, float centreX,
                float centreY, float posX, float posY, float rotation, float aspect, float alpha);
// The last full pass's sprites that this one did not draw, at alpha 0; this pass's become the
// last.
void finishSprites();
int spritesKept(); // of the last finished pass
// Script start: the host deleted the last session's textures, and their ids may come again.
void restartSprites();
