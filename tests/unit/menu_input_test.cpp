// The open key, the slide and the navigation keys, frame by frame.
#include "menu_test_support.h"

using MenuInputTest = MenuTest;

TEST_F(MenuInputTest, WithoutAMenuKeyNothingOpensAndNoKeyActs) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\n");
    loadSettings();
    for (int vk = 0; vk < 256; ++vk) simWorld().keyHeld[vk] = true;
    for (int i = 0; i < 20; ++i) {
        simWorld().clock += 250;
        simBeginFrame(i);
        runMenu();
        EXPECT_TRUE(frame().draws.empty()) << "frame " << i;
    }
    EXPECT_FALSE(menuOpen);
    EXPECT_EQ(lastKeyTick, 0u);
    EXPECT_FLOAT_EQ(menuSlide, 0.2f);
}

// The offset steps by 0.02 in double precision, stored as float; sliding in snaps to 0
// below 0.002, sliding out stops at exactly 0.2 and draws no more.
TEST_F(MenuInputTest, SlideFrameByFrame) {
    // Exact: float arithmetic would give 0.12000002 on the fourth frame.
    const float in[] = {0.180000007f, 0.160000011f,    0.140000015f,  0.120000012f,
                        0.100000009f, 0.0800000057f,   0.0600000061f, 0.0400000066f,
                        0.020000007f, 7.00354574e-09f, 0.0f,          0.0f};
    press(vkF2);
    EXPECT_TRUE(menuOpen);
    EXPECT_EQ(currentMenu, &rootMenu);
    for (size_t i = 0; i < std::size(in); ++i) {
        if (i > 0) step();
        EXPECT_EQ(menuSlide, in[i]) << "frame " << i << " of sliding in";
        auto rects = drawsOf(DrawKind::Rect);
        ASSERT_FALSE(rects.empty());
        EXPECT_FLOAT_EQ(rects[0]->rect.x, static_cast<float>(0.075 - in[i]));
    }

    // Out from fully shown: drawn at every offset below 0.2 (the eleventh lies past it, off
    // screen), then held at 0.2 with nothing drawn.
    const float out[] = {0.0199999996f, 0.0399999991f, 0.0599999987f, 0.0799999982f,
                         0.100000001f,  0.120000005f,  0.140000001f,  0.159999996f,
                         0.179999992f,  0.199999988f,  0.219999984f};
    press(vkF2);
    EXPECT_FALSE(menuOpen);
    EXPECT_EQ(currentMenu, &rootMenu);
    for (size_t i = 0; i < std::size(out); ++i) {
        if (i > 0) step();
        EXPECT_EQ(menuSlide, out[i]) << "frame " << i << " of sliding out";
        EXPECT_FALSE(drawsOf(DrawKind::Rect).empty()) << "frame " << i;
    }
    for (int i = 0; i < 3; ++i) {
        step();
        EXPECT_EQ(menuSlide, 0.2f);
        EXPECT_TRUE(frame().draws.empty());
    }
}

TEST_F(MenuInputTest, KeysWhileSlidingOutAreNotRead) {
    open();
    press(vkF2);
    step({vkDown}, 250);
    EXPECT_EQ(rootMenu.selectedIndex, 0);
    EXPECT_EQ(soundCount(), 0);
    // Opening again mid-slide starts from where the panel is.
    float offset = menuSlide;
    press(vkF2);
    EXPECT_TRUE(menuOpen);
    EXPECT_FLOAT_EQ(menuSlide, static_cast<float>(offset - 0.02));
}

// The gap: a key counts when more than 200 ms have passed since the last open, up, down,
// select or back; held keys repeat at that pace; left and right never move it.
TEST_F(MenuInputTest, KeyGate) {
    open();
    highlight({"Display Speedo in...", "Hide speedo"});

    // Held down at 28 ms a frame: fires on frames 0, 8 and 16 (224 ms apart).
    std::vector<int> moved;
    int last = currentMenu->selectedIndex;
    for (int i = 0; i < 20; ++i) {
        step({vkDown}, i == 0 ? 250 : 28);
        if (currentMenu->selectedIndex != last) moved.push_back(i);
        last = currentMenu->selectedIndex;
    }
    EXPECT_EQ(moved, (std::vector<int>{0, 8, 16}));

    // Exactly 200 ms is not enough; 201 is.
    step({vkDown}, 200 - (simWorld().clock - lastKeyTick));
    EXPECT_EQ(currentMenu->selectedIndex, 3);
    step({vkDown}, 1);
    EXPECT_EQ(currentMenu->selectedIndex, 4);

    // Two keys in one frame: up fires first and closes the gate for down.
    step({vkUp, vkDown}, 250);
    EXPECT_EQ(currentMenu->selectedIndex, 3);
    EXPECT_EQ(soundCount(), 1);
}

TEST_F(MenuInputTest, GateSurvivesTheTickWrap) {
    open();
    lastKeyTick = 0xFFFFFFA0u;
    simWorld().clock = 0x00000050u; // 176 ms later
    step({vkDown}, 0);
    EXPECT_EQ(rootMenu.selectedIndex, 0);
    step({vkDown}, 0x20); // 208 ms later
    EXPECT_EQ(rootMenu.selectedIndex, 1);
    EXPECT_EQ(lastKeyTick, 0x70u);
}

TEST_F(MenuInputTest, LeftAndRightRepeatEveryFrameAndLeaveTheGate) {
    MenuItem* accuracy = highlight({"Visuals/Graphic settings", "Accuracy"});
    ASSERT_NE(accuracy, nullptr);
    uint32_t gate = lastKeyTick;
    for (int i = 0; i < 5; ++i) step({vkRight}, i == 0 ? 250 : 28);
    EXPECT_EQ(Settings.update_hertz, 5) << "one step a frame";
    EXPECT_EQ(lastKeyTick, gate);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "update_hertz=5\r\n");

    // Not until 200 ms after an up or down.
    press(vkDown);
    press(vkUp);
    for (int i = 0; i < 8; ++i) step({vkRight});
    EXPECT_EQ(Settings.update_hertz, 6) << "only the frame at 224 ms counts";

    // Both held on an Adjust item: both act, decrease first (Scale at 2000 stays 2000).
    highlight({"Visuals/Graphic settings", "Scale"});
    writeFile("ZVKgauge.ini", menuKeyFile + "scale=2000\r\n");
    step({vkLeft, vkRight}, 250);
    EXPECT_EQ(soundCount(), 2);
    EXPECT_EQ(readFile("ZVKgauge.ini"), menuKeyFile + "scale=2000\r\n");
    EXPECT_FLOAT_EQ(Settings.scale, 2.0f);
}

TEST_F(MenuInputTest, UpAndDownWrap) {
    open();
    press(vkUp);
    EXPECT_EQ(rootMenu.selectedIndex, 4) << "from the first line to the last of five";
    press(vkDown);
    EXPECT_EQ(rootMenu.selectedIndex, 0);

    highlight({"Display Speedo in...", "Jetski HUD"});
    press(vkDown);
    EXPECT_EQ(currentMenu->selectedIndex, 0) << "ten lines: slot 9 wraps to 0";
    press(vkUp);
    EXPECT_EQ(currentMenu->selectedIndex, 9);

    MenuItem single("single", nullptr, MenuItemKind::Submenu, nullptr, nullptr, nullptr, nullptr,
                    0);
    MenuItem only("only", &single, MenuItemKind::Submenu, nullptr, nullptr, nullptr, nullptr, 0);
    attachChild(single, &only);
    currentMenu = &single;
    press(vkUp);
    EXPECT_EQ(single.selectedIndex, 0);
    press(vkDown);
    EXPECT_EQ(single.selectedIndex, 0);
    currentMenu = &rootMenu;
}

TEST_F(MenuInputTest, EnterBackCloseAndReopen) {
    open();
    press(vkDown);
    press(vkDown); // "Timers"
    press(vkSelect);
    ASSERT_EQ(currentMenu->label, "Timers");
    press(vkSelect); // "Performance Timer" is a submenu
    ASSERT_EQ(currentMenu->label, "Performance Timer");
    press(vkDown);
    press(vkSelect); // "Stop" is an Adjust item: only the sound
    EXPECT_EQ(currentMenu->label, "Performance Timer");
    EXPECT_EQ(soundCount(), 1);
    press(vkLeft); // decrease never sets the gate; no other effect than the step
    EXPECT_FLOAT_EQ(PerfTimer.stopSpeed, 27.2778f);

    press(vkBack);
    EXPECT_EQ(currentMenu->label, "Timers");
    EXPECT_EQ(currentMenu->selectedIndex, 0) << "still on the submenu just left";
    press(vkLeft); // left on a submenu line: the sound, nothing else
    EXPECT_EQ(soundCount(), 1);
    press(vkBack);
    press(vkBack);
    EXPECT_FALSE(menuOpen) << "back at the root closes";
    EXPECT_EQ(currentMenu, &rootMenu);
    ASSERT_FALSE(drawsOf(DrawKind::Rect).empty()) << "the closing frame still draws the panel";
    EXPECT_FLOAT_EQ(drawsOf(DrawKind::Rect)[0]->rect.x, 0.075f);

    open();
    EXPECT_EQ(currentMenu, &rootMenu) << "opening always starts at the root";
    EXPECT_EQ(rootMenu.selectedIndex, 2) << "each menu keeps its line";
    EXPECT_EQ(rootMenu.children[2]->children[0]->selectedIndex, 1);

    // The open key held down toggles again each time the gap has passed.
    std::vector<bool> states;
    for (int i = 0; i < 17; ++i) {
        step({vkF2}, i == 0 ? 250 : 28);
        states.push_back(menuOpen);
    }
    EXPECT_FALSE(states[0]);
    EXPECT_FALSE(states[7]);
    EXPECT_TRUE(states[8]);
    EXPECT_FALSE(states[16]);
}

// The optional navigation keys replace the keypad's, role by role.
TEST_F(MenuInputTest, RemappedKeysDriveTheMenu) {
    writeFile("ZVKgauge.ini", menuKeyFile +
                                  "menu_up_key=38\r\nmenu_down_key=40\r\nmenu_select_key=13\r\n"
                                  "menu_back_key=8\r\nmenu_left_key=37\r\nmenu_right_key=39\r\n");
    loadSettings();
    open();
    press(vkDown);
    EXPECT_EQ(rootMenu.selectedIndex, 0) << "the keypad no longer moves";
    press(38); // up wraps to "Display Speedo in..."
    press(40); // down back to "Skins"
    press(38);
    press(38); // "Visuals/Graphic settings"
    press(13);
    ASSERT_EQ(currentMenu->label, "Visuals/Graphic settings");
    press(38); // wraps to "Accuracy"
    press(39);
    press(39);
    press(37);
    EXPECT_EQ(Settings.update_hertz, 1);
    press(8);
    EXPECT_EQ(currentMenu, &rootMenu);
    press(8);
    EXPECT_FALSE(menuOpen);
    EXPECT_EQ(readFile("ZVKgauge.ini").find("update_hertz=1\r\n") != std::string::npos, true);
}

// GetAsyncKeyState sees keys pressed in any program: while another program's window is in
// front, no key opens the menu, moves it or changes a setting; back in the game they work.
TEST_F(MenuInputTest, KeysCountOnlyWhileTheGameIsInFront) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nhide_hud_key=113\r\n");
    loadSettings();
    const std::string file = readFile("ZVKgauge.ini");
    simWorld().gameInFront = false;
    press(vkF2);
    EXPECT_FALSE(menuOpen) << "F2 in a browser";
    simWorld().gameInFront = true;
    open();
    ASSERT_TRUE(menuOpen);
    highlight({"Visuals/Graphic settings", "Scale"});
    simWorld().gameInFront = false;
    for (int vk : {numpad6, numpad4, numpad5, numpad0, numpad2, numpad8}) {
        press(vk);
        EXPECT_EQ(soundCount(), 0) << vk;
    }
    EXPECT_TRUE(menuOpen);
    EXPECT_EQ(readFile("ZVKgauge.ini"), file) << "nothing written";
    simWorld().gameInFront = true;
    press(numpad6);
    EXPECT_EQ(soundCount(), 1);
    EXPECT_NE(readFile("ZVKgauge.ini"), file) << "the step is saved";
}

// Behind the game's pause menu the menu stands still: no key reads, nothing drawn and no
// control disabled, so the pause menu gets every key; the open key does nothing. It keeps
// its line, its menu and its slide, mid-slide too, and goes on from there afterwards.
TEST_F(MenuInputTest, TheMenuStandsStillBehindThePauseMenu) {
    writeFile("ZVKgauge.ini", menuKeyFile + "menu_back_key=8\r\n");
    loadSettings();
    press(vkF2);
    step();
    step(); // sliding in, two frames from shut
    const float slide = menuSlide;
    ASSERT_GT(slide, 0.1f);
    highlight({"Visuals/Graphic settings", "Scale"});
    const MenuItem* menu = currentMenu;
    const int line = currentMenu->selectedIndex;
    const std::string file = readFile("ZVKgauge.ini");

    simWorld().pauseMenu = true;
    for (int vk : {numpad8, numpad2, numpad6, numpad4, numpad5, 8, vkF2}) {
        press(vk);
        EXPECT_TRUE(frame().draws.empty()) << vk << ": no panel, no sound";
        EXPECT_TRUE(nativeHashes() == std::vector<uint64_t>{Native::pauseMenuActive})
            << vk << ": asks nothing else, disables nothing";
    }
    EXPECT_TRUE(menuOpen) << "the open key did nothing";
    EXPECT_EQ(currentMenu, menu);
    EXPECT_EQ(currentMenu->selectedIndex, line);
    EXPECT_EQ(menuSlide, slide);
    EXPECT_EQ(readFile("ZVKgauge.ini"), file) << "nothing saved";

    simWorld().pauseMenu = false;
    step();
    EXPECT_FLOAT_EQ(menuSlide, static_cast<float>(slide - 0.02)) << "the slide goes on";
    EXPECT_FALSE(drawsOf(DrawKind::Rect).empty()) << "the panel is back";
    press(numpad6);
    EXPECT_EQ(soundCount(), 1) << "the keys work again, on the same line";
    EXPECT_NE(readFile("ZVKgauge.ini"), file);
}
