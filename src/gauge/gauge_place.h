// Where the gauge sits on this pass. With safe_zone=1 its place (posx, posy) maps into the
// game's safe zone, as the game keeps its own HUD inside it when the player makes the
// display setting "Safezone Size" smaller; with the key missing or 0 it is the place the
// settings hold. Every layer, text and box of the gauge, and the mileage text, is drawn
// relative to it, so they move together and keep their offsets from the place.
//
//   updateGaugePlace(tickCount()); // once a full pass, before anything of the gauge draws
//   drawLayoutText(text, vantorSpeed, 255, 255, 255); // at gaugeState.place
#pragma once

#include <cstdint>

struct GaugePlace {
    float x, y;
};

// With safe_zone=1, asks the game's safe-zone size on the first full pass of a start and
// then once a second; sets the gauge's place (gauge_state.h) from posx and posy either way. The log
// hears the first answer of a start, and once a start an answer that is no size (log/log_notes.h).
void updateGaugePlace(uint32_t now);
// The size as the gauge takes the game's answer: a number from 0.8 to 1.0 as it is, anything
// else (not a number, or no setting the game has) as 1.0, the screen's edges.
float safeZoneSizeFor(float answer);
// (posx, posy) inside a safe zone of `size`: m = (1 - size) / 2 on each side, and the place
// at m + pos x (1 - 2m), in single precision.
GaugePlace placeInSafeZone(float posx, float posy, float size);
// The shift from the settings' place to the gauge's: what a text placed at a fixed point
// of the screen on the gauge's behalf moves by.
float gaugeShiftX();
float gaugeShiftY();

// Script start: the next full pass asks again, and its line is told anew.
void resetGaugePlace();
