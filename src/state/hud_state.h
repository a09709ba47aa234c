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
    // The game's pause menu (its map and settings with it) is up: asked once a full pass,
    // before the menu, whether or not the gauge shows. The menu, the pad and the visibility
    // rules share the answer, and the light passes after it go by it.
    bool pauseMenu = false;

    // What a pass learns of the vehicle is asked once and kept here for the rest of the pass:
    // the game does not move between two natives of one pass, so a second question would get
    // the same answer, and each one is a call into the game.
    //
    // The model and the kind tests' answers, kept by the visibility rules, which ask them all
    // on a pass that shows (0 and false on a pass that ended before them).
    int model = 0;
    bool isCar = false, isMotorbike = false, isQuadBike = false;
    bool isPlane = false, isHelicopter = false;
    // Asked by the first step that needs them (readouts.h), false until then: the engine (the
    // timer's gear test, the needle, the gear text), the standing-still test (the timer's
    // READY, the gear text) and the gear text (the timer's reverse test, the skin).
    bool engineAsked = false, engineRunning = false;
    bool stillAsked = false, standingStill = false;
    bool gearAsked = false;
    std::string gear = std::string();
};

extern HudStateRecord HudState;
// At the start of every pass: nothing of the vehicle is known yet.
void forgetPassAnswers();
extern float hudOpacity; // alpha of every gauge texture and text, 0 .. fade target
// Both as at load. A script start keeps them.
void resetHudState();
