// Drawing the gauge: the four skins and the aircraft dial.
#pragma once

void drawVantorSkin();
void drawMirelSkin();
void drawModernSkin();
void drawCustomSkin();
void drawAirspeedGauge();

// The skin that load_skin_id names (1 to 4), or nullptr for any other value.
using SkinDraw = void (*)();
SkinDraw skinForId(int loadSkinId);

extern int healthLevel; // 0 .. 4, the health bar's step; 4 at every start
