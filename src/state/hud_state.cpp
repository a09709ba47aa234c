#include "state/hud_state.h"

// Constant-initialised: complete before any code runs at library load.
constinit HudStateRecord HudState;
float hudOpacity = 0.0f;
