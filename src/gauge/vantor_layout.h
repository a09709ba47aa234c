// The Vantor layout, which the Custom skin shares with it: where the gear, the speed and
// the unit label go, and the four layers. The black boxes behind the two readouts are the
// Vantor skin's own.
#pragma once

// Needle constants of the Vantor scale (0 to 9 over about 220 degrees).
constexpr float vantorRest = 10.8f, vantorSlope = 0.006993007f, vantorOffset = 0.618f;

void drawVantorGearText();  // "~r~" and the gear, in the top box
void drawVantorSpeedText(); // the speed text, in the centre box
void drawVantorUnitLabel(); // "mph", "km/h" or "m/s" below it; nothing for another unit

// Background (the night one when night applies), scale face, needle, health bar, in this
// order, on their levels.
void drawVantorLayers(int background, int backgroundNight, int skeleton, int needle, int health);
