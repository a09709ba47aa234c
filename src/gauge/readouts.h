// What the skins share: how one texture layer of the gauge is placed, where a text or a box
// of the layout goes (gauge/gauge_layout.h), the needle that follows the engine, the health
// bar's step, the gear indicator and the dark rectangles that back a text. Each skin adds
// only its layout and the order of its calls.
//
//   updateNeedle(vantorNeedle);                        // then
//   drawGaugeLayer(textures[Layer::Needle].texture, levelNeedle, needleRotation);
//   drawLayoutText(text, vantorSpeed, 255, 255, 255);
#pragma once

#include "gauge/gauge_layout.h"

#include <string>

// Draw levels, the same in every skin: a higher one lies above a lower one, whatever the
// order in which the layers are issued.
constexpr int levelBackground = 9996, levelFace = 9997, levelHealth = 9998, levelNeedle = 9999;

extern float screenAspect;   // read again by every gauge draw, before its first layer
extern float needleValue;    // smoothed revolutions x 100, shared by the skins; 0 at start
extern float needleRotation; // turns, clockwise; 0 points the needle as drawn (up)
extern int healthLevel;      // 0 .. 4, the health bar's step; 4 at every script start

// Asks the game for the screen's aspect ratio and keeps it in screenAspect, with the aspect
// factor it gives (gauge_state.h).
void readScreenAspect();
// Whether the game's answer can be a screen's aspect: a finite number from 0.5 to 8.
bool aspectOfAScreen(float aspect);
// (16/9) / aspect in single precision, exactly 1 for 16.0f / 9.0f; 1 when correction is 0
// or the aspect is no screen's.
float aspectFactorFor(float aspect, int correction);

// One layer at the gauge's place (gauge/gauge_place.h), scale x gaugeSize x the aspect factor wide,
// pivot at the image centre, alpha hudOpacity.
void drawGaugeLayer(int texture, int level, float rotation);

// Where a text goes: its centre, its top and its size. Each gauge returns its mileage text's
// from its draw, so the text follows the gauge wherever the player moves or scales it.
struct TextPlace {
    float x, y, size;
};
// A text of the layout at the gauge's place and scale on this screen.
TextPlace placeOf(const TextSpot& text);
// drawHudText of `text` there.
void drawLayoutText(const char* text, const TextSpot& spot, int r, int g, int b);
// A box of the layout there, backing a text (drawBackingRect).
void drawLayoutBox(const BoxSpot& box);
// Where the text goes when no gauge is drawn this frame: under the gauge's default place,
// moved with the gauge into the safe zone (gauge/gauge_place.h).
TextPlace fixedMileagePlace();

// Smooths needleValue towards the revolutions and maps it to needleRotation with the skin's
// turn; the needle rests while the engine is off or the reading is 0.
void updateNeedle(const NeedleTurn& turn);

// The health bar's step from the vehicle's two health values.
void updateHealthLevel();

// "P", "N", "1" .. "15", "" for a gear above 15 or one that could not be read, "1" standing
// in gear 0, "R" rolling in it. No colour code: callers put theirs in front. Worked out once
// a pass, by its first caller (the timer or the skin), and kept in HudState.gear.
const std::string& gearText();
// The engine-running and standing-still natives for HudState.vehicle, each asked once a pass
// by its first caller and kept in HudState (forgetPassAnswers starts a pass afresh).
bool engineRunning();
bool standingStill();
// The gear text behind a skin's colour code ("~r~3"), in the caller's buffer.
constexpr size_t gearLabelSize = 16;
const char* gearLabel(char (&out)[gearLabelSize], const char* colour);

// A black rectangle centred on (x, y), alpha hudOpacity x 230 truncated.
void drawBackingRect(float x, float y, float width, float height);

// The lights-on or high-beam flag of the vehicle, when the night light setting is on.
bool nightApplies();
