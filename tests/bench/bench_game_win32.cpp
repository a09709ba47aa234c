// Under Wine the game is this program's own image: the instruction that loads the pool in
// its code (bench_pool_code.S), the pool variable, the pool and the vehicle in its data.
#include "bench_game.h"

#include "telemetry/vehicle_memory.h"

#include <cstdint>
#include <cstring>

const char* const frameBenchName = "frame_wine";

namespace {
struct EntityPool {
    unsigned char* items;
    signed char* flags;
    int32_t unused;
    int32_t itemSize;
};
unsigned char items[8 * 24];
signed char flags[8];
EntityPool pool{items, flags, 0, 24};
alignas(8) unsigned char vehicle[0x800];
} // namespace

extern "C" {
EntityPool* benchPoolVariable; // the instruction's target
}

void plantBenchGame() {
    benchPoolVariable = &pool;
    std::memset(flags, 0x80, sizeof flags);
    flags[2] = 3;
    unsigned char* entity = vehicle;
    std::memcpy(items + 2 * 24 + 8, &entity, sizeof entity);
    const float rpm = 0.6f;
    const int gear = 3;
    std::memcpy(vehicle + rpmOffset(4), &rpm, 4);
    std::memcpy(vehicle + gearOffset(4), &gear, 4);
}

void advanceBenchClock() {}
