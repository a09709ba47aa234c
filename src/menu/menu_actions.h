// What the menu's entries do. Every setting that lives in the file is changed by writing
// its key and reading the whole file back, so memory always equals the file; the timer,
// the board and "Hide speedo" change memory only.
//
// An action that saves only writes the key: the reload that follows sets memory, so none
// sets a field beforehand. Entries that save a setting keep its key in `MenuItem::setting`.
#pragma once

#include <cstdint>

struct MenuItem;

// ---- Saved to the file ---------------------------------------------------------------

void chooseSkin(int skinId);
// A Skins entry: the skin of the table that the item's label names.
void chooseSkinOf(MenuItem* item);
// A line of "Custom skins": the skin folder the item names by its place, as custom_skin with
// load_skin_id=4.
void chooseSkinFolder(MenuItem* item);
void chooseKmph(); // Start 0 and Stop 100, then the unit
void chooseMph();  // the unit, then Start 0 and Stop 60
void chooseMetresPerSecond();
// A toggle of the file: 1 when it was 0, else 0, saved as "1" or "0" under item->setting.
void flipAndSave(MenuItem* item);
// Flips counter_mileage and starts the count again from where the ped stands.
void toggleMileageCounter();

// "Scale", "PosX" and "PosY" step the integer stored under item->setting, read with the
// key's own default so that the first step moves from where the gauge is. 50 or less
// stepping down becomes 0; the key's upper end or more stepping up starts again at 0.
uint32_t fileStep(uint32_t stored, bool increase, uint32_t upper);
void stepStoredDown(MenuItem* item);
void stepStoredUp(MenuItem* item);

void stepAccuracy(int delta); // update_hertz within 0..28, from the value in memory
void stepTimerRun(int delta); // timer_run round its three run types, from the value in memory;
                              // an armed timer re-arms with the new one
void saveDefaultPlacement();  // scale 1000, posy 8500, posx 8500, update_hertz 28

// ---- Memory only -----------------------------------------------------------------------

void flipInMemory(MenuItem* item); // the int the toggle shows: 1 when it was 0, else 0
void stepStartSpeed(float delta);  // 0 .. 500, held at both ends
void stepStopSpeed(float delta);   // 0 .. 500, and past 500 back to 0
