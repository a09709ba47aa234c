// A game image for the native tests: the instruction that loads the entity pool, the pool
// variable and a pool of eight slots whose vehicle holds revolutions and gear.
//
//   TestGame game;            // plants itself as the world's image
//   scanEntityPool();
//   game.put(0x0203, 3);      // slot 2 holds generation 3
//   game.write(0x7D4, 0.5f, 3, 0x7A0);
#pragma once

#include "sim/world.h"
#include "telemetry/vehicle_memory.h"

#include <cstdint>
#include <cstring>

// The 14-byte instruction run at p, with wildcards that need not be zero.
inline void plantAt(unsigned char* p) {
    std::memcpy(p, entityPoolPattern.bytes, 14);
    p[3] = 0x11, p[4] = 0x22, p[5] = 0x33, p[6] = 0x44;
}

struct TestGame {
    alignas(16) unsigned char image[512] = {};
    unsigned char* poolVariableSlot = image + 64; // within the image, below the code
    struct {
        unsigned char* items;
        signed char* flags;
        int32_t unused;
        int32_t itemSize;
    } pool{};
    unsigned char items[8 * 32] = {};
    signed char flags[8];
    alignas(8) unsigned char vehicle[0x800] = {};

    explicit TestGame(size_t codeAt = 300) {
        std::memset(flags, 0x80, sizeof flags);
        pool = {items, flags, 0, 32};
        void* p = &pool;
        std::memcpy(poolVariableSlot, &p, sizeof p);
        unsigned char* code = image + codeAt;
        plantAt(code);
        int32_t d = static_cast<int32_t>(poolVariableSlot - (code + 7));
        std::memcpy(code + 3, &d, 4);
        plant();
    }
    ~TestGame() { simUnplantMemory(this); }
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // The world's image and readable memory; again after a world reset.
    void plant() {
        simWorld().image = image;
        simWorld().imageSize = sizeof image;
        simPlantMemory(this, sizeof *this); // all of it is the game's memory, nothing more
    }
    uintptr_t end() const { return reinterpret_cast<uintptr_t>(this) + sizeof *this; }
    void setEntity(int handle, uintptr_t entity) {
        std::memcpy(items + (handle >> 8) * 32 + 8, &entity, sizeof entity);
    }
    void put(int handle, signed char flag) {
        int slot = handle >> 8;
        flags[slot] = flag;
        unsigned char* entity = vehicle;
        std::memcpy(items + slot * 32 + 8, &entity, sizeof entity);
    }
    void write(uintptr_t offset, float rpm, int gear, uintptr_t gearAt) {
        std::memcpy(vehicle + offset, &rpm, 4);
        std::memcpy(vehicle + gearAt, &gear, 4);
    }
};
