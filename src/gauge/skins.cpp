#include "gauge/skins.h"

int healthLevel = 4;

// FIXME: the skins' drawing is not built yet; the frame reaches each at its place.
void drawVantorSkin() {}
void drawMirelSkin() {}
void drawModernSkin() {}
void drawCustomSkin() {}
void drawAirspeedGauge() {}

SkinDraw skinForId(int loadSkinId) {
    static const SkinDraw skins[] = {drawVantorSkin, drawMirelSkin, drawModernSkin, drawCustomSkin};
    return loadSkinId >= 1 && loadSkinId <= 4 ? skins[loadSkinId - 1] : nullptr;
}
