// Drawing the gauge: the four skins and the aircraft dial, each once per visible frame.
// They read the gauge objects' texture ids and the shared readouts, and keep no state.
#pragma once

void drawVantorSkin();
void drawMirelSkin();
void drawModernSkin();
void drawCustomSkin();
void drawAirspeedGauge();

// The skin that load_skin_id names (1 to 4), or nullptr for any other value.
using SkinDraw = void (*)();
SkinDraw skinForId(int loadSkinId);
