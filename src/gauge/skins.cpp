/*
 * Picks a draw function by id: 1 takes skins[0], 4 takes skins[3].
 */
#include "gauge/skins.h"

SkinDraw skinForId(int loadSkinId) {
    static const SkinDraw skins[] = {drawVantorSkin, drawMirelSkin, drawModernSkin, drawCustomSkin};
    return loadSkinId >= 1 && loadSkinId <= 4 ? skins[loadSkinId - 1] : nullptr;
}
