// The pattern scan against brute force, with the buffer's ends against unreadable pages,
// and the pool walk and field reads on in-memory images.
#include "sim/test_game.h"
#include "test_support.h"

#include "main/frame_update.h"
#include "settings/settings.h"
#include "telemetry/pattern_scan.h"
#include "telemetry/vehicle_memory.h"
#include "telemetry/vehicle_readout.h"
#include "timing/perf_timer.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// The bytes come from the library itself, while the mask is spelled out again here; its 14
// characters are the length bruteForce counts on.
const unsigned char* patternBytes = entityPoolPattern.bytes;
const char* patternMask = "xxx????xxxxxxx";

// The slow reference for findPatternIn: it tries the starts from the lowest up, so the first match
// wins. The bound is p + 14 <= size and not p <= size - 14, because for buffers under 14 bytes the
// unsigned subtraction would wrap and send the loop past the end.
const unsigned char* bruteForce(const unsigned char* data, size_t size) {
    for (size_t p = 0; p + 14 <= size; ++p) {
        bool ok = true;
        for (size_t i = 0; i < 14 && ok; ++i)
            ok = patternMask[i] == '?' || data[p + i] == patternBytes[i];
        if (ok) return data + p;
    }
    return nullptr;
}

// Pages with no access on both sides of a readable region; a buffer placed flush against
// either end faults on any read past it.
class GuardedRegion {
  public:
    // Rounds the request up to whole pages, because protection works by page: with 4096-byte
    // pages, 65 bytes get one page and 4097 get two. Zero bytes would get none, which is why
    // expectSameAsBruteForce asks for one byte more than it holds.
    explicit GuardedRegion(size_t bytes) {
        page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        inner = (bytes + page - 1) / page * page;
        // The whole span is reserved without access and only the middle is then opened, so the
        // first and last page stay closed.
        base = static_cast<unsigned char*>(
            mmap(nullptr, inner + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base + page, inner, PROT_READ | PROT_WRITE);
    }
    ~GuardedRegion() { munmap(base, inner + 2 * page); }
    unsigned char* atStart() { return base + page; }
    // The last of the size bytes touches the closed page: 14 bytes in a 4096-byte page start at
    // offset 4082. For size 0 the pointer is the closed page itself, so even one read faults.
    unsigned char* flushWithEnd(size_t size) { return base + page + inner - size; }

  private:
    size_t page, inner;
    unsigned char* base;
};

std::vector<unsigned char> codeBytes() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Both placements, both answers compared with brute force.
void expectSameAsBruteForce(const std::vector<unsigned char>& content, const char* what) {
    GuardedRegion region(content.size() + 1);
    // At the start, a read before the buffer faults; flush with the end, a read after it does. The
    // second placement catches a scan that loads past the last byte even when its answer is right.
    for (unsigned char* at : {region.atStart(), region.flushWithEnd(content.size())}) {
        // An empty vector may hand out a null data pointer, which memcpy must not be given even
        // for a length of zero.
        if (!content.empty()) std::memcpy(at, content.data(), content.size());
        const unsigned char* want = bruteForce(at, content.size());
        const unsigned char* got = findPatternIn(at, content.size(), patternBytes, patternMask);
        ASSERT_EQ(got, want) << what << ", size " << content.size();
    }
}
} // namespace

TEST(PatternScan, AgreesWithBruteForceOnPlacedMatches) {
    std::mt19937 rng(7);
    const struct {
        const char* what;
        size_t size;
        std::vector<size_t> plants; // -1 from the end: size - 14
        bool cutAtEnd;
    } cases[] = {
        {"at offset 0", 64, {0}, false},
        {"at the very last position", 64, {50}, false},
        {"two matches, the first wins", 200, {120, 30}, false},
        {"in a block's last lane", 100, {15}, false},
        {"crossing a block", 100, {26}, false},
        {"cut off by the end", 40, {}, true},
        {"exactly the pattern", 14, {0}, false},
        {"shorter than the pattern", 13, {}, false},
        {"empty", 0, {}, false},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> buf(c.size);
        for (auto& b : buf) b = static_cast<unsigned char>(rng());
        for (size_t at : c.plants) plantAt(buf.data() + at);
        // Only the first 10 of the 14 bytes fit, at offsets 30 to 39 of the 40-byte buffer. A scan
        // that follows this start without checking the room left reads into the closed page in the
        // flush placement.
        if (c.cutAtEnd) std::memcpy(buf.data() + c.size - 10, patternBytes, 10);
        expectSameAsBruteForce(buf, c.what);
        if (!c.plants.empty()) {
            size_t first = *std::min_element(c.plants.begin(), c.plants.end());
            EXPECT_EQ(findPatternIn(buf.data(), buf.size(), patternBytes, patternMask),
                      buf.data() + first)
                << c.what;
        }
    }
}

// A partial match broken by a byte that starts the real one: 4C 4C 8B 0D ... must find
// the match at the second 4C.
TEST(PatternScan, FindsAMatchInsideABrokenPartialMatch) {
    // The false start at lead fails on its second byte, so the scan may not skip what it has
    // already compared. The matches lie at offsets 1, 6, 17 and 32; for the last, a 16-byte
    // boundary separates the false start from the real one.
    for (size_t lead : {0, 5, 16, 31}) {
        std::vector<unsigned char> buf(64, 0x90);
        buf[lead] = 0x4C;
        plantAt(buf.data() + lead + 1);
        expectSameAsBruteForce(buf, "overlap");
        EXPECT_EQ(findPatternIn(buf.data(), buf.size(), patternBytes, patternMask),
                  buf.data() + lead + 1);
    }
    // A longer false start: the first eight bytes, then the real thing from its own start.
    std::vector<unsigned char> buf(80, 0x90);
    // The false start fills offsets 3 to 10 and the match begins at 11, the first byte after it.
    std::memcpy(buf.data() + 3, patternBytes, 8);
    plantAt(buf.data() + 11);
    EXPECT_EQ(findPatternIn(buf.data(), buf.size(), patternBytes, patternMask), buf.data() + 11);
}

TEST(PatternScan, AgreesWithBruteForceOnRandomAndCodeBuffers) {
    std::mt19937 rng(99);
    std::vector<unsigned char> code = codeBytes();
    // Sizes below reach 299, so this also keeps code.size() - size above zero for the modulo that
    // picks the slice.
    ASSERT_GT(code.size(), 4096u);
    for (int round = 0; round < 400; ++round) {
        size_t size = rng() % 300;
        std::vector<unsigned char> buf(size);
        if (round % 2) {
            size_t from = rng() % (code.size() - size);
            std::copy(code.begin() + from, code.begin() + from + size, buf.begin());
        } else {
            // A small alphabet of the pattern's own bytes makes near misses frequent.
            for (auto& b : buf) b = patternBytes[rng() % 14];
        }
        // A buffer has size - 13 possible starts: 14 bytes have one, offset 0. The size check must
        // come first, since at 13 the modulo would divide by zero and below that the subtraction
        // would wrap.
        if (size >= 14 && rng() % 3 == 0) plantAt(buf.data() + rng() % (size - 13));
        expectSameAsBruteForce(buf, round % 2 ? "code" : "pattern alphabet");
    }
}

// ---- The pool walk ----------------------------------------------------------------------

using VehicleMemoryTest = WorldTest;

// The pool variable lies below the instruction at image + 300, so its displacement is negative and
// must be widened with its sign. Taken as unsigned 32 bits it would point almost 4 GiB too high.
TEST_F(VehicleMemoryTest, NegativeDisplacementResolvesBelowTheInstruction) {
    TestGame game;
    scanEntityPool();
    EXPECT_EQ(entityPoolPattern.address, game.poolVariableSlot);
    EXPECT_LT(entityPoolPattern.address, game.image + 300);
}

TEST_F(VehicleMemoryTest, ReadsByBuild) {
    // The cases pin the switch between the two pairs of offsets: 3 still reads the first, 4
    // already the second, and the outlying -1, 0 and 20 fall to the nearer side.
    const struct {
        int build;
        uintptr_t rpmAt, gearAt;
    } cases[] = {{3, 0x7C8, 0x792},
                 {4, 0x7D4, 0x7A0},
                 {-1, 0x7C8, 0x792},
                 {0, 0x7C8, 0x792},
                 {20, 0x7D4, 0x7A0}};
    for (const auto& c : cases) {
        TestGame game;
        scanEntityPool();
        // In a handle the low byte is the generation and the rest is the slot: 0x0203 is slot 2,
        // generation 3, and the slot's flag must be 3 for the handle to count.
        game.put(0x0203, 3);
        game.write(c.rpmAt, 0.55f, 4, c.gearAt);
        simWorld().gameBuild = c.build;
        HudState.vehicle = 0x0203;
        EXPECT_FLOAT_EQ(readVehicleRpm().value, 0.55f) << "build " << c.build;
        EXPECT_EQ(readVehicleGear().value, 4) << "build " << c.build;
        EXPECT_TRUE(readVehicleGear().read) << "build " << c.build;
    }
}

TEST_F(VehicleMemoryTest, UnreadableSlotsReadZero) {
    // The second case is why comparing generations is not enough: handle 0x0283 and flag 0x83
    // agree in the low byte, but a flag with its top bit set must be refused all the same. In the
    // first, flag 4 does not match generation 3.
    const struct {
        const char* why;
        int handle;
        signed char flag;
    } cases[] = {{"stale generation", 0x0203, 4},
                 {"flag top bit set, same generation", 0x0283, static_cast<signed char>(0x83)},
                 {"free slot", 0x0203, static_cast<signed char>(0x80)}};
    for (const auto& c : cases) {
        TestGame game;
        scanEntityPool();
        game.put(c.handle, c.flag);
        game.write(0x7D4, 0.9f, 3, 0x7A0);
        HudState.vehicle = c.handle;
        EXPECT_EQ(entityAddress(c.handle), 0u) << c.why;
        EXPECT_EQ(readVehicleRpm().value, 0.0f) << c.why;
        EXPECT_EQ(readVehicleGear().value, 0) << c.why;
        EXPECT_FALSE(readVehicleRpm().read) << c.why;
        EXPECT_FALSE(readVehicleGear().read) << c.why << ": no gear, not gear 0";
    }
}

// A pointer of the walk that leads to memory the game never mapped reads as no vehicle,
// whichever step it is, and nothing faults.
TEST_F(VehicleMemoryTest, UnreadableMemoryReadsZero) {
    // An address in the lowest page, which Linux normally leaves unmapped. It reaches the spoil
    // functions as an argument because only lambdas without captures convert to the plain function
    // pointer in the table.
    const uintptr_t nowhere = 0x10;
    const struct {
        const char* why;
        int handle;
        void (*spoil)(TestGame& game, uintptr_t nowhere);
    } cases[] = {
        {"the pool variable leads nowhere", 0x0203,
         [](TestGame& g, uintptr_t n) { std::memcpy(g.poolVariableSlot, &n, sizeof n); }},
        {"the slot flags lead nowhere", 0x0203,
         [](TestGame& g, uintptr_t n) { g.pool.flags = reinterpret_cast<signed char*>(n); }},
        {"a slot far beyond the pool", 0x7FFFFF03, [](TestGame&, uintptr_t) {}},
        {"a slot far below the pool", INT_MIN + 3, [](TestGame&, uintptr_t) {}},
        {"the item storage leads nowhere", 0x0203,
         [](TestGame& g, uintptr_t n) { g.pool.items = reinterpret_cast<unsigned char*>(n); }},
        {"the entity leads nowhere", 0x0203,
         [](TestGame& g, uintptr_t n) { g.setEntity(0x0203, n); }},
        // The gear's four bytes straddle the end; the revolutions lie past it.
        {"the fields run past the readable memory", 0x0203,
         [](TestGame& g, uintptr_t) { g.setEntity(0x0203, g.end() - 0x7A0 - 2); }},
    };
    for (const auto& c : cases) {
        TestGame game;
        scanEntityPool();
        game.put(0x0203, 3);
        game.write(0x7D4, 0.9f, 3, 0x7A0);
        // Both far handles end in generation 3. With slot 0 carrying flag 3 as well, a walk that
        // pulled an out-of-range slot back to 0 would find a matching generation and be caught.
        if (c.handle != 0x0203) game.flags[0] = 3; // any readable flag must not matter
        // Spoiled only after the scan, so the pattern is found and the failure comes from the
        // walk. In the last case the gear starts 2 bytes before the end and the revolutions, 0x34
        // higher, start 0x32 bytes past it.
        c.spoil(game, nowhere);
        HudState.vehicle = c.handle;
        EXPECT_EQ(readVehicleRpm().value, 0.0f) << c.why;
        EXPECT_EQ(readVehicleGear().value, 0) << c.why;
        EXPECT_FALSE(readVehicleRpm().read) << c.why;
        EXPECT_FALSE(readVehicleGear().read) << c.why << ": no gear, not gear 0";
        if (c.handle < 1) continue; // on foot: the pass ends before any reading
        simWorld().vehicle = c.handle;
        HudState.rpm = 0.5f;
        simBeginFrame(0);
        updateFrame();
        EXPECT_EQ(HudState.rpm, 0.0f) << c.why << ": the needle rests";
    }
}

TEST_F(VehicleMemoryTest, NoPatternReadsZero) {
    TestGame game;
    // Overwrites the first byte of the planted instruction, which the mask compares exactly, so no
    // match is left.
    game.image[300] = 0x90; // break the instruction
    scanEntityPool();
    EXPECT_EQ(entityPoolPattern.address, nullptr);
    game.put(0x0203, 3);
    HudState.vehicle = 0x0203;
    EXPECT_EQ(readVehicleRpm().value, 0.0f);
    EXPECT_FALSE(readVehicleGear().read);
}

TEST_F(VehicleMemoryTest, FrameKeepsOnlyPlausibleRevolutions) {
    // Both ends of 0.2 to 1.0 are kept. NaN compares false with any bound, so a check that only
    // rejects what is below 0.2 or above 1.0 would let it through; the value must be shown to lie
    // inside the range.
    const struct {
        float reading, kept;
    } cases[] = {{0.19f, 0.0f}, {1.01f, 0.0f}, {0.2f, 0.2f}, {1.0f, 1.0f},
                 {0.6f, 0.6f},  {NAN, 0.0f},   {-0.5f, 0.0f}};
    for (const auto& c : cases) {
        TestGame game;
        scanEntityPool();
        game.put(0x0203, 3);
        game.write(0x7D4, c.reading, 2, 0x7A0);
        simBeginFrame(0);
        updateFrame();
        EXPECT_FLOAT_EQ(HudState.rpm, c.kept) << c.reading;
    }
}

// rpm_offset and gear_offset move the reads only when they name 1 to 0x3FFF; anything else,
// a missing key included, reads exactly as without them.
TEST_F(VehicleMemoryTest, PlayerOffsetsOverrideTheBuildTable) {
    // Each key is judged alone: 0x600 with no gear key moves the revolutions and leaves the gear
    // at 0x7A0. 0 and 0x4000 are the nearest values outside the range on either side, and both
    // fall back to the build's offsets.
    const struct {
        int rpmStored, gearStored; // -1: no key
        uintptr_t rpmAt, gearAt;
    } cases[] = {
        {-1, -1, 0x7D4, 0x7A0},    {0, 0, 0x7D4, 0x7A0},           {0x500, 0x540, 0x500, 0x540},
        {1, 0x3FF, 1, 0x3FF},      {0x4000, 0x4000, 0x7D4, 0x7A0}, {-5, 70000, 0x7D4, 0x7A0},
        {0x600, -1, 0x600, 0x7A0},
    };
    for (const auto& c : cases) {
        TestGame game;
        scanEntityPool();
        game.put(0x0203, 3);
        game.write(c.rpmAt, 0.55f, 4, c.gearAt);
        HudState.vehicle = 0x0203;
        Settings.rpm_offset = c.rpmStored;
        Settings.gear_offset = c.gearStored;
        EXPECT_FLOAT_EQ(readVehicleRpm().value, 0.55f) << c.rpmStored;
        EXPECT_EQ(readVehicleGear().value, 4) << c.gearStored;
    }
}

// A frame walks the pool at most once and reads each address at most once, whatever draws
// the gear (the skins, the deceleration timer) and whether aircraft skip the revolutions.
TEST_F(VehicleMemoryTest, OneWalkAFrameWhateverTheSkinAndTimer) {
    TestGame game;
    scanEntityPool();
    game.put(0x0203, 3);
    game.write(0x7D4, 0.6f, 3, 0x7A0);
    simWorld().speed = 20.0f;
    simWorld().stopped = false;
    // A walk has to read the pool variable to reach the pool, so the reads at this address count
    // the walks.
    const auto variable = reinterpret_cast<uintptr_t>(game.poolVariableSlot);
    const struct {
        const char* timer;
        int enabled;
        float start, stop;
        TimerPhase phase;
    } timers[] = {
        {"off", 0, 0, 100, TimerPhase::Set},
        {"accelerating, set", 1, 0, 400, TimerPhase::Set},
        {"accelerating, running", 1, 0, 400, TimerPhase::Running},
        {"decelerating, running (asks the gear)", 1, 400, 1, TimerPhase::Running},
        {"done", 1, 0, 100, TimerPhase::Done},
    };
    for (unsigned kinds : {unsigned{KindCar}, unsigned{KindPlane}})
        for (int skin = 0; skin <= unknownSkinId; ++skin)
            for (const auto& t : timers) {
                simWorld().kinds = kinds;
                Settings.load_skin_id = skin;
                PerfTimer.enabled = t.enabled;
                PerfTimer.startSpeed = t.start;
                PerfTimer.stopSpeed = t.stop;
                PerfTimer.phase = t.phase;
                // Start and current tick are equal, so a timer put straight into Running has no
                // time behind it.
                PerfTimer.startTick = PerfTimer.nowTick = simWorld().clock;
                simBeginFrame(0);
                updateFrame();
                const FrameRecord& f = frame();
                const std::string what = std::string(kinds == KindCar ? "car" : "plane") +
                                         ", skin " + std::to_string(skin) + ", timer " + t.timer;
                ASSERT_LE(f.memoryReadCount, 16) << what;
                int variableReads = 0;
                for (int i = 0; i < f.memoryReadCount; ++i) {
                    variableReads += f.memoryReads[i] == variable;
                    for (int j = 0; j < i; ++j)
                        EXPECT_NE(f.memoryReads[i], f.memoryReads[j]) << what << ": read twice";
                }
                // A car always reads the revolutions; a plane walks only for the gear.
                EXPECT_EQ(variableReads, kinds == KindCar ? 1 : f.memoryReadCount ? 1 : 0) << what;
                EXPECT_EQ(f.gameVersionCalls, variableReads) << what << ": one build a walk";
                EXPECT_LE(f.memoryReadCount, 6) << what << ": variable, header, flag, item, fields";
                if (kinds == KindCar) {
                    EXPECT_FLOAT_EQ(HudState.rpm, 0.6f) << what;
                }
            }
}
