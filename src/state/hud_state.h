// The per-frame state every part of the gauge reads: what the frame update learnt of the
// player and the vehicle on this pass, and how opaque the gauge is. Written by the frame
// update (and hudOpacity also by the visibility rules); read by the skins, the timers,
// the mileage counter and the drawing primitives.
#pragma once

#include <string>

struct HudStateRecord {
    int player = 0;
    int ped = 0;
    int vehicle = 0;    // below 1: none
    float speed = 0.0f; // metres per second
    std::string speedText;
    float rpm = 0.0f; // 0.2 .. 1.0, or 0 for no valid reading
    // The engine native's answer on this pass, kept where the needle or the gear asked it
    // (false on a pass that did not ask), so that nothing else needs to ask again.
    bool engineRunning = false;
};

extern HudStateRecord HudState;
extern float hudOpacity; // alpha of every gauge texture and text, 0 .. fade target
