// What the menu's entries do. Every setting that lives in the file is changed by writing
// its key and reading the whole file back, so memory always equals the file; the timer,
// the board and "Hide speedo" change memory only.
#pragma once

#include <cstdint>

// ---- Saved to the file ---------------------------------------------------------------

void chooseSkin(int skinId);
void chooseKmph(); // Start 0 and Stop 100, then the unit
void chooseMph();  // the unit, then Start 0 and Stop 60
void chooseMetresPerSecond();
// 1 when it was 0, else 0; saved as "1" or "0".
void flipAndSave(const char* key, int& flag);
// Flips counter_mileage and starts the count again from where the ped stands.
void toggleMileageCounter();

// "Scale", "PosX" and "PosY" step the integer stored in the file, read with the key's own
// default so that the first step moves from where the gauge is. 50 or less stepping down
// becomes 0; `upper` or more stepping up starts again at 0.
uint32_t fileStep(uint32_t stored, bool increase, uint32_t upper);
void stepStoredSetting(const char* key, int missingDefault, uint32_t upper, bool increase);

void stepAccuracy(int delta); // update_hertz within 0..28, from the value in memory
void saveDefaultPlacement();  // scale 1000, posy 8500, posx 8500, update_hertz 28

// ---- Memory only -----------------------------------------------------------------------

void flipInMemory(int& flag);
void stepStartSpeed(float delta); // 0 .. 500, held at both ends
void stepStopSpeed(float delta);  // 0 .. 500, and past 500 back to 0
