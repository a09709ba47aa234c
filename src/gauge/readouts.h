// What the skins share: how one texture layer of the gauge is placed, the needle that
// follows the engine, the health bar's step, the gear indicator and the dark rectangles
// that back a text. Each skin adds only its constants and the order of its calls.
//
//   updateNeedle(10.8f, 0.006993007f, 0.618f);        // then
//   drawGaugeLayer(vantorSkin.needle, levelNeedle, needleRotation);
#pragma once

#include <string>

// Draw levels, the same in every skin: a higher one lies above a lower one, whatever the
// order in which the layers are issued.
constexpr int levelBackground = 9996, levelFace = 9997, levelHealth = 9998, levelNeedle = 9999;

extern float screenAspect;   // read again by every gauge draw, before its first layer
extern float needleValue;    // smoothed revolutions x 100, shared by the skins; 0 at start
extern float needleRotation; // turns, clockwise; 0 points the needle as drawn (up)
extern int healthLevel;      // 0 .. 4, the health bar's step; 4 at every script start

// Asks the game for the screen's aspect ratio and keeps it in screenAspect.
void readScreenAspect();

// One layer at the gauge centre (posx, posy), scale x 0.17 wide, pivot at the image
// centre, alpha hudOpacity.
void drawGaugeLayer(int texture, int level, float rotation);

// Smooths needleValue towards the revolutions and maps it to needleRotation; the needle
// rests at `rest` while the engine is off or the reading is 0.
void updateNeedle(float rest, float slope, float offset);

// The health bar's step from the vehicle's two health values.
void updateHealthLevel();

// "P", "N", "1" .. "15", "" for a gear above 15, "1" standing in gear 0, "R" rolling in it.
// No colour code: callers put theirs in front.
std::string gearText();

// A black rectangle centred on (x, y), alpha hudOpacity x 230 truncated.
void drawBackingRect(float x, float y, float width, float height);

// The lights-on or high-beam flag of the vehicle, when the night light setting is on.
bool nightApplies();
