// A long random walk over the whole menu: after every frame the settings in memory are
// exactly what loading the file gives (hideSpeedo, which lives in memory only, aside).
#include "menu_test_support.h"

#include <random>
#include <set>

using MenuPropertyTest = MenuTest;

namespace {
// Goes depth first and skips empty slots. The menu passed in is not added itself, so the root is
// not among the lines the walk must reach. A loop in the tree would make this recurse without end.
void collect(MenuItem* menu, std::set<const MenuItem*>& out) {
    for (MenuItem* c : menu->children)
        if (c) {
            out.insert(c);
            collect(c, out);
        }
}
} // namespace

TEST_F(MenuPropertyTest, MemoryAlwaysEqualsTheFile) {
    const struct {
        unsigned seed;
        const char* extraLines; // after the menu key
    } runs[] = {
        {20260101u, ""},
        // Near the step thresholds, an unknown unit and a flag of 2.
        {7u, "scale=1990\r\nposx=9990\r\nposy=99990\r\nupdate_hertz=27\r\nspeed_units=7\r\n"
             "enable_car=2\r\n"},
    };
    const int keys[] = {vkF2, vkUp, vkDown, vkSelect, vkBack, vkLeft, vkRight};
    // Matched to keys by index, so both arrays must keep the same order and length. The sum is 34:
    // Down is drawn 10 times in 34, F2 once.
    const int weights[] = {1, 8, 10, 5, 2, 4, 4};
    const uint32_t gaps[] = {0, 28, 28, 28, 150, 201, 250};
    constexpr int frames = 10000;

    for (const auto& run : runs) {
        freshStart();
        writeFile("ZVKgauge.ini", menuKeyFile + run.extraLines);
        loadSettings();
        std::mt19937 rng(run.seed);
        std::discrete_distribution<int> pickKey(std::begin(weights), std::end(weights));
        std::uniform_int_distribution<int> pickGap(0, static_cast<int>(std::size(gaps)) - 1);
        std::uniform_int_distribution<int> pickCount(0, 9);

        // Filled after freshStart, which builds a new tree, and fresh for each run, so each seed
        // must reach every line by itself.
        std::set<const MenuItem*> all, highlighted;
        collect(&rootMenu, all);
        for (int f = 0; f < frames; ++f) {
            // Mostly one key, sometimes none or two at once.
            int count = pickCount(rng);
            std::vector<int> held;
            if (count >= 1) held.push_back(keys[pickKey(rng)]);
            // The second draw may repeat the first, and then a single key is held.
            if (count == 9) held.push_back(keys[pickKey(rng)]);
            for (bool& k : simWorld().keyHeld) k = false;
            for (int vk : held) simWorld().keyHeld[vk] = true;
            simWorld().clock += gaps[pickGap(rng)];
            simBeginFrame(f);
            runMenu();

            // The copy must come before loadSettings overwrites Settings. Putting it back lets the
            // walk go on from what the menu left in memory, hideSpeedo included.
            SettingsRecord memory = Settings;
            loadSettings();
            SettingsRecord fromFile = Settings;
            Settings = memory;
            ASSERT_EQ(settingsDiff(memory, fromFile, false), "")
                << "seed " << run.seed << ", frame " << f << ", file:\n"
                << readFile("ZVKgauge.ini");
            ASSERT_TRUE(frame().errors.empty()) << frame().errors.front();
            if (menuOpen) {
                ASSERT_NE(currentMenu, nullptr);
                MenuItem* sel = childAt(*currentMenu, currentMenu->selectedIndex);
                ASSERT_NE(sel, nullptr) << "the highlight is always on a line";
                highlighted.insert(sel);
            }
        }
        // Labels of the lines never highlighted, gathered so that one failure names them all.
        // Being an EXPECT, it still lets the next seed run.
        std::string missed;
        for (const MenuItem* item : all)
            if (!highlighted.count(item)) missed += " \"" + item->label + "\"";
        EXPECT_EQ(missed, "") << "seed " << run.seed << " never reached these";
    }
}
