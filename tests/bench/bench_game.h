// The game the frame bench draws: the code pattern and an entity pool whose vehicle (handle
// 0x0203, build 4) turns at 0.6 in gear 3, planted where the plugin's scan and reads find
// them on this build. The scan is left to the bench.
#pragma once

void plantBenchGame();
// Moves the plugin's clock on by a frame's worth or more, so that the frames measured include
// the once-a-second look at the settings file. Under Wine the real clock moves by itself.
void advanceBenchClock();
extern const char* const frameBenchName; // the name on the bench's last line
