// The plugin's milliseconds from the performance counter: exact for any count and frequency
// a machine gives, so they neither overflow nor drift over a long session.
#include "platform/counter_ms.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
uint32_t exact(uint64_t count, uint64_t frequency) {
    return static_cast<uint32_t>(static_cast<unsigned __int128>(count) * 1000 / frequency);
}
} // namespace

TEST(CounterMilliseconds, ExactForEveryCounterAtAnyUptime) {
    const struct {
        const char* what;
        uint64_t frequency;
    } counters[] = {
        {"10 MHz, Windows 10 and later", 10000000},
        {"the ACPI timer", 3579545},
        {"a processor's clock", 2900000000ull},
        {"1 kHz", 1000},
    };
    const uint64_t seconds[] = {0, 1, 86400, 49 * 86400 + 60000, 400 * 86400, 100ull * 365 * 86400};
    for (const auto& c : counters)
        for (uint64_t s : seconds)
            for (uint64_t extra : {uint64_t{0}, c.frequency / 3, c.frequency - 1}) {
                const uint64_t count = s * c.frequency + extra;
                EXPECT_EQ(counterMilliseconds(count, c.frequency), exact(count, c.frequency))
                    << c.what << ", " << s << " s";
                // A second later is 1000 ms later, the 32-bit wrap included: nothing drifts.
                EXPECT_EQ(counterMilliseconds(count + c.frequency, c.frequency) -
                              counterMilliseconds(count, c.frequency),
                          1000u)
                    << c.what << ", " << s << " s";
            }
    EXPECT_EQ(counterMilliseconds(UINT64_MAX, 10000000), exact(UINT64_MAX, 10000000));
    EXPECT_EQ(counterMilliseconds(12345, 0), 0u) << "no counter";
}
