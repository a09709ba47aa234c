// Milliseconds from a performance counter: `count` ticks at `frequency` ticks a second, as
// QueryPerformanceCounter and QueryPerformanceFrequency give them.
//
//   uint32_t now = counterMilliseconds(count, frequency); // modulo 2^32, like every tick
//
// From the count itself, never summed from differences, so nothing drifts over a session;
// whole seconds and the rest apart, so no product leaves 64 bits for any count and any
// frequency below 1.8e16 (real ones are 10 MHz, a few MHz or a processor's clock).
#pragma once

#include <cstdint>

inline uint32_t counterMilliseconds(uint64_t count, uint64_t frequency) {
    if (frequency == 0) return 0; // no counter: never on Windows XP and later
    const uint64_t ms = count / frequency * 1000 + count % frequency * 1000 / frequency;
    return static_cast<uint32_t>(ms);
}
