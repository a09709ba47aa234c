// A host that answers each native from a fixed table and records nothing, so that a bench
// measures the plugin's own work and not the simulated world's bookkeeping. It shows one
// visible car: Vantor conditions, engine running, lights off, undamaged.
//
// While recording, every host call is kept, so that the same calls can be replayed back to
// back through the same interface: the cost of the natives alone.
#pragma once

#include <cstdint>
#include <vector>

struct HostCall {
    enum Kind { Native, Texture, GameVersion } kind;
    uint64_t hash;
    std::vector<uint64_t> args; // for a texture: the sixteen arguments, floats as their bits
};

void bareHostRecord(std::vector<HostCall>* into); // nullptr stops recording
// The player on a gamepad with RB held, not on the keyboard.
void bareHostOnPad(bool pad);
void bareHostReplay(const std::vector<HostCall>& calls);
