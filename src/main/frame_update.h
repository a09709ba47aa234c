// One pass of the frame loop: refresh HudState, run the menu, decide visibility, then fade,
// build the speed text, run the timers and the mileage, and draw the gauge.
#pragma once

#include <string>

struct HudStateRecord {
    int player;
    int ped;
    int vehicle; // below 1: none
    float speed; // metres per second
    std::string speedText;
    float rpm; // 0.2 .. 1.0, or 0 for no valid reading
};

extern HudStateRecord HudState;
extern float hudOpacity; // alpha of every gauge texture and text, 0 .. fade target

void updateFrame();
