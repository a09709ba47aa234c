/*
 * Holds the shared frame record; forgetPassAnswers clears only the vehicle answers, resetHudState
 * everything.
 */
#include "state/hud_state.h"

// Constant-initialised: complete before any code runs at library load.
constinit HudStateRecord HudState;
float hudOpacity = 0.0f;

void forgetPassAnswers() {
    HudStateRecord& h = HudState;
    h.model = 0;
    h.isCar = h.isMotorbike = h.isQuadBike = h.isPlane = h.isHelicopter = false;
    h.engineAsked = h.engineRunning = false;
    h.stillAsked = h.standingStill = false;
    // The old gear text stays; the cleared flag marks it stale.
    h.gearAsked = false;
}

void resetHudState() {
    HudState = HudStateRecord{};
    hudOpacity = 0.0f;
}
