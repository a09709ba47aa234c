// Natively the world is the game: its image and its planted memory.
#include "bench_game.h"

#include "sim/test_game.h"
#include "sim/world.h"

const char* const frameBenchName = "frame";

void plantBenchGame() {
    static TestGame game;
    game.put(0x0203, 3);
    game.write(rpmOffset(4), 0.6f, 3, gearOffset(4));
}

// The wait of the default update rate: a look at the settings file every 36th frame, as in
// the game.
void advanceBenchClock() { simWorld().clock += 28; }
