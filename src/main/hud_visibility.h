// Whether the gauge may show on this pass. Some hiding rules also drop hudOpacity to 0 so
// that the next showing fades in from nothing. After the kind rules, the game's own screens
// hide it too: the pause menu (HudState.pauseMenu, asked before the menu), a screen faded or
// fading out, a character switch and a cutscene.
#pragma once

bool isHudVisible();
