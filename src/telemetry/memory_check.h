// Whether the vehicle-memory offsets fit the running game, judged from the driving itself.
//
// The offsets the plugin knows are those of the game's earliest releases. On a build that
// moved a field the needle rests or the gear shows nothing, and the screen alone cannot tell
// a player why. So the memory path adds up the time of the full passes that drive a car,
// motorbike or quad bike with the engine running above 5 m/s and that read the field (each
// pass's time since the previous full pass, at most 100 ms, so a pause or a clock jump
// counts as one short step). Once that passes 10 s in a start, a field none of whose reads
// looked like itself (revolutions 0.2 to 1.0, a gear 1 to 15 as the gauge shows it) gets one
// line in the log, naming the offset read and the key that moves it. A field read at another
// offset (a reload moved it) is checked afresh there, time and line. Where the pattern was
// not found nothing is read at all: after 10 s of driving the log says that instead.
//
// The frame's own answers feed it (HudState's kind and engine answers, the frame's reads), so
// it asks the game nothing.
//
//   startMemoryCheck({patternFound, buildHasNatives});   // a memory start
//   checkMemoryPass({tickCount(), driving, rpmRead, rpm, rpmAt, gearRead, gear, gearAt});
//
// Its lines go to the log's queue (log/log_notes.h): at most two a pass, and two a start for
// each offset read.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemoryCheckStart {
    bool patternFound = false;
    // The readout rule found a build with the natives, so memory is read only because
    // vehicle_readout=1 says so and vehicle_readout=2 is safe to suggest. Elsewhere that
    // advice would make the script host stop the game.
    bool buildHasNatives = false;
};

// What one full pass saw.
struct MemoryCheckPass {
    uint32_t now = 0;     // tickCount() of the pass
    bool driving = false; // a car, motorbike or quad bike, engine running, above 5 m/s
    bool rpmRead = false; // the field was read on this pass (a 0 alone cannot tell)
    float rpm = 0.0f;
    uintptr_t rpmOffset = 0; // where it was read, for the log
    bool gearRead = false;
    int gear = 0;
    uintptr_t gearOffset = 0;
};

// At each start on the memory path: the count begins anew.
void startMemoryCheck(const MemoryCheckStart& start);
// At a start on the natives path, and for the tests: no check runs, nothing is pending.
void stopMemoryCheck();
void checkMemoryPass(const MemoryCheckPass& pass);
