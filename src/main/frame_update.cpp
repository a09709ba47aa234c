#include "main/frame_update.h"

HudStateRecord HudState;
float hudOpacity = 0.0f;

void updateFrame() {}
