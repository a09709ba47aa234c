// The menu from a gamepad: the gates, the combo's edge, the buttons under the keys' gate,
// and what the game does not see.
#include "menu_test_support.h"

#include "host/natives.h"
#include "main/frame_update.h"

#include <algorithm>

namespace {
// Control ids as the game's natives take them. They also index simWorld().padHeld, and RB and
// dpadUp are the default pad_menu_hold and pad_menu_press.
constexpr int RB = 206, dpadUp = 188, dpadDown = 187, dpadLeft = 189, dpadRight = 190,
              buttonA = 201, buttonB = 202;

// The controls expected off while the panel is shown. The list is ascending because disabled()
// sorts, and it is compared whole, so a missing, extra or repeated id fails. RB's 206 is not among
// them.
const std::vector<int> padRows = {
    14,  15,  18,  19,  20,  21,  27,  42,  43,  45,  46,  47,  48,  51,  52,  54,  57,
    58,  70,  73,  74,  80,  85,  101, 103, 104, 105, 114, 115, 119, 120, 132, 136, 137,
    140, 141, 154, 170, 172, 173, 174, 175, 176, 177, 187, 188, 189, 190, 191, 194, 201,
    202, 215, 223, 225, 232, 233, 234, 235, 255, 258, 261, 262, 263, 264, 288, 298, 301,
    303, 307, 308, 309, 311, 312, 313, 337, 344, 345, 353, 354, 355, 356, 357};
// What goes off with dpad up (188) when it is the combo's press button.
const std::vector<int> upRow = {27, 42, 172, 188, 232, 303};
const std::vector<int> bRow = {45, 57, 80, 140, 170, 177, 194, 202, 225, 263};

// Adds pad input to the menu fixture. Tests set the held buttons, run a pass, then read from the
// recorded native calls what was asked and what was disabled.
class MenuPadTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // With the keyboard in use the pad's buttons are not read at all. Set after the base
        // set-up, so that nothing there can undo it.
        simWorld().keyboardInUse = false;
    }
    // One full pass with exactly `buttons` held on the pad.
    void padStep(std::initializer_list<int> buttons, uint32_t ms = 28) {
        // Clears the whole pad first, so a button left out of the list counts as let go. The state
        // stays after the pass, and light passes run later still see it.
        for (bool& b : simWorld().padHeld) b = false;
        for (int c : buttons) simWorld().padHeld[c] = true;
        step({}, ms);
    }
    // RB held, then dpad up pressed and let go, RB let go.
    void combo() {
        // RB goes down one pass before dpad up, so the press arrives as an edge with RB already
        // held. The last pass lets go of dpad up, which moves nothing until then.
        padStep({RB}, 250);
        padStep({RB, dpadUp});
        padStep({});
    }
    // The control id is the native's second argument. Repeats are kept.
    std::vector<int> disabled() {
        std::vector<int> off;
        for (const NativeCallRecord& n : frame().natives)
            if (n.hash == Native::disableControl) off.push_back(static_cast<int>(n.args[1]));
        std::sort(off.begin(), off.end());
        return off;
    }
    // Keeps the order of the calls. A button read is listed by its control id and other natives by
    // their hash, so one list can show the gates followed by the buttons.
    std::vector<uint64_t> askedOf(std::initializer_list<uint64_t> hashes) {
        std::vector<uint64_t> asked;
        for (const NativeCallRecord& n : frame().natives)
            if (std::find(hashes.begin(), hashes.end(), n.hash) != hashes.end())
                asked.push_back(n.hash == Native::isDisabledControlPressed ? n.args[1] : n.hash);
        return asked;
    }
};

TEST_F(MenuPadTest, TheComboOpensAndClosesOnItsEdgeWithoutAKey) {
    writeFile("ZVKgauge.ini", "[ZVKgauge]\r\n");
    loadSettings();
    padStep({RB}, 250);
    padStep({RB, dpadUp});
    EXPECT_TRUE(menuOpen) << "a file without hide_hud_key: the pad still opens the menu";
    EXPECT_EQ(lastKeyTick, simWorld().clock) << "stamped as the open key stamps";
    // Dpad up is both the combo's press and the menu's up button, yet it is read once for both:
    // seven reads, not eight.
    EXPECT_EQ(askedOf({Native::isDisabledControlPressed}),
              (std::vector<uint64_t>{RB, dpadUp, dpadDown, buttonA, buttonB, dpadLeft, dpadRight}))
        << "hold, press, then the other navigation buttons: each once";
    // Dpad up held long past the gap: it opened the menu and moves nothing until let go.
    for (int i = 0; i < 20; ++i) padStep({RB, dpadUp}, 100);
    // The held passes add up to 2000 ms, ten times the 200 ms gap, so time alone does not turn a
    // held press into a new one.
    EXPECT_TRUE(menuOpen);
    EXPECT_EQ(rootMenu.selectedIndex, 0);
    // Dpad up has to be let go for a pass before it can make a new edge.
    padStep({RB}, 250);
    padStep({RB, dpadUp});
    EXPECT_FALSE(menuOpen) << "a second press closes";
    // Sliding out takes eleven steps of 0.02, so after fifteen passes the panel no longer adds its
    // own controls.
    for (int i = 0; i < 15; ++i) padStep({dpadUp}); // the panel slides away
    EXPECT_EQ(disabled(), upRow) << "the closing press's row until it is let go";
    padStep({});
    EXPECT_TRUE(disabled().empty());
    padStep({dpadUp}, 250);
    padStep({dpadUp, RB});
    EXPECT_FALSE(menuOpen) << "RB after dpad up: no edge of the press";
}

// The gates in order, each stopping the rest; a skip leaves no edge behind. The pause menu
// is the pass's own question, asked once before the menu whatever the pad's gates say.
TEST_F(MenuPadTest, TheGatesAndASkipMakeNoFalsePress) {
    const auto keyboard = Native::usingKeyboardAndMouse, pause = Native::pauseMenuActive;
    const struct {
        const char* what;
        std::string file;
        bool keyboardInUse, pauseMenu;
        std::vector<uint64_t> asked;
        // False in the last row because the combo has already opened the menu there, so the true
        // press closes it.
        bool openAtLast; // after the gates open and a true press
    } cases[] = {
        {"the pad off", "pad_menu=0\r\n", false, false, {pause}, false},
        {"the pause menu up", "", false, true, {pause}, true},
        {"the keyboard in use", "", true, false, {pause, keyboard}, true},
        {"every gate open",
         "",
         false,
         false,
         {pause, keyboard, RB, dpadUp, dpadDown, buttonA, buttonB, dpadLeft, dpadRight},
         false},
    };
    for (const auto& c : cases) {
        freshStart();
        writeFile("ZVKgauge.ini", menuKeyFile + c.file);
        loadSettings();
        simWorld().keyboardInUse = c.keyboardInUse;
        simWorld().pauseMenu = c.pauseMenu;
        padStep({RB}, 250);
        padStep({RB, dpadUp});
        EXPECT_EQ(askedOf({keyboard, pause, Native::isDisabledControlPressed}), c.asked) << c.what;
        // The gates account for at most two questions, pause and keyboard; a longer list means
        // that the buttons were read and the combo seen.
        const bool opened = c.asked.size() > 2;
        EXPECT_EQ(menuOpen, opened) << c.what;
        // The gate opens with the combo already down: the first reading pass only looks.
        simWorld().keyboardInUse = simWorld().pauseMenu = false;
        padStep({RB, dpadUp});
        EXPECT_EQ(menuOpen, opened) << c.what << ": no false press after a skip";
        // Lets go of dpad up alone, so the next pass holds a real edge. With pad_menu=0 even that
        // does nothing, since the setting stays off when the other gates open.
        padStep({RB});
        padStep({RB, dpadUp});
        EXPECT_EQ(menuOpen, c.openAtLast) << c.what << ": a true press acts";
    }
}

TEST_F(MenuPadTest, ButtonsShareTheKeysGate) {
    combo();
    padStep({dpadDown}, 250);
    EXPECT_EQ(rootMenu.selectedIndex, 1);
    // 100 ms after the last move is too soon; the 150 ms of the next pass make it 250, which is
    // past the 200 ms gap.
    padStep({dpadDown}, 100);
    EXPECT_EQ(rootMenu.selectedIndex, 1) << "within the gap";
    padStep({dpadDown}, 150);
    EXPECT_EQ(rootMenu.selectedIndex, 2) << "a held dpad repeats like a held key";
    // Key and button on the same frame: one step.
    for (bool& b : simWorld().padHeld) b = false;
    // Set by hand because padStep passes no keys, and this frame needs both. Whichever source
    // counts, the shared gate allows one move, from 2 to 3.
    simWorld().padHeld[dpadDown] = true;
    step({vkDown}, 250);
    EXPECT_EQ(rootMenu.selectedIndex, 3);
    padStep({dpadUp}, 250);
    EXPECT_EQ(rootMenu.selectedIndex, 2);
    padStep({buttonA}, 250);
    EXPECT_NE(currentMenu, &rootMenu) << "A selects a submenu";
    padStep({buttonB}, 250);
    EXPECT_EQ(currentMenu, &rootMenu) << "B goes back";
    padStep({buttonB}, 250);
    EXPECT_FALSE(menuOpen) << "B at the top closes";
    for (int i = 0; i < 15; ++i) {
        padStep({buttonB});
        EXPECT_TRUE(std::includes(disabled().begin(), disabled().end(), bRow.begin(), bRow.end()))
            << "B's row until it is let go, pass " << i;
    }
    padStep({});
    EXPECT_TRUE(disabled().empty());
}

TEST_F(MenuPadTest, LeftAndRightChangeAValue) {
    combo();
    highlight({"Visuals/Graphic settings", "Scale"});
    // One step is 20 in the file's thousandths: 1000 to 1020, and the next press takes it back.
    padStep({dpadRight}, 250);
    EXPECT_NE(readFile("ZVKgauge.ini").find("scale=1020\r\n"), std::string::npos);
    padStep({dpadLeft}, 250);
    EXPECT_NE(readFile("ZVKgauge.ini").find("scale=1000\r\n"), std::string::npos);
}

// What the game does not see, on full passes and light ones.
TEST_F(MenuPadTest, DisablesOnEveryPass) {
    const struct {
        const char* what;
        std::string file;
        // heldRB is the row of the press button, not of RB, while the menu is shut. A press button
        // found in no row, such as 330, goes off alone.
        std::vector<int> heldRB, panel;
    } cases[] = {
        {"the default pair", "", upRow, padRows},
        {"a press outside the rows", "pad_menu_press=330\r\n", {330}, padRows},
        {"a press in LB's row",
         "pad_menu_press=37\r\n",
         {37, 38, 68, 89, 117, 133, 152, 185, 205, 226, 299, 315, 346},
         padRows},
    };
    for (const auto& c : cases) {
        freshStart();
        writeFile("ZVKgauge.ini", menuKeyFile + c.file);
        loadSettings();
        simWorld().keyboardInUse = false;
        padStep({});
        EXPECT_TRUE(disabled().empty()) << c.what;
        padStep({RB}, 250);
        EXPECT_EQ(disabled(), c.heldRB) << c.what << ": RB held";
        // replayFrame is the light pass. It is called by hand, after a new frame is begun, because
        // padStep would run a full one.
        simBeginFrame(frameNumber++);
        replayFrame();
        EXPECT_EQ(disabled(), c.heldRB) << c.what << ": a light pass, RB still held";
        // Changed directly, so that no full pass runs in between and the light pass has to notice
        // the release itself.
        simWorld().padHeld[RB] = false;
        simBeginFrame(frameNumber++);
        replayFrame();
        EXPECT_TRUE(disabled().empty()) << c.what << ": a light pass reads RB let go";
        padStep({RB});
        // Takes the press button from the loaded settings, so the same steps serve all the pairs
        // in the table.
        padStep({RB, Settings.pad_menu_press});
        ASSERT_TRUE(menuOpen) << c.what;
        // With both buttons let go, what is still disabled comes from the panel alone.
        padStep({});
        std::vector<int> panel = c.panel;
        EXPECT_EQ(disabled(), panel) << c.what << ": the panel on the pad";
        simBeginFrame(frameNumber++);
        replayFrame();
        EXPECT_EQ(disabled(), panel) << c.what << ": the panel, a light pass";
    }
}

// Ids from 0 to 360 are accepted; others fall back to 206 for hold and 188 for press. A press
// equal to the hold falls back too, and takes 187 if the hold is 188: with hold=188 and
// press=5000, the press first becomes 188, collides, and ends as 187.
TEST_F(MenuPadTest, LoadSettingsFallsBack) {
    const struct {
        std::string file;
        int hold, press;
    } cases[] = {
        {"", 206, 188},
        {"pad_menu_hold=205\r\npad_menu_press=201\r\n", 205, 201},
        {"pad_menu_hold=0\r\npad_menu_press=360\r\n", 0, 360},
        {"pad_menu_hold=361\r\n", 206, 188},
        {"pad_menu_hold=-1\r\npad_menu_press=-1\r\n", 206, 188},
        {"pad_menu_press=206\r\n", 206, 188},
        {"pad_menu_hold=188\r\n", 188, 187},
        {"pad_menu_hold=188\r\npad_menu_press=5000\r\n", 188, 187},
        {"pad_menu_hold=187\r\npad_menu_press=187\r\n", 187, 188},
    };
    for (const auto& c : cases) {
        // There is no fresh start between cases, so a fallback must overwrite what the last case
        // left: after 0 and 360, the next file has to bring back 206 and 188.
        writeFile("ZVKgauge.ini", "[ZVKgauge]\r\n" + c.file);
        loadSettings();
        EXPECT_EQ(Settings.pad_menu_hold, c.hold) << c.file;
        EXPECT_EQ(Settings.pad_menu_press, c.press) << c.file;
        EXPECT_EQ(Settings.pad_menu, 1) << "on when missing";
    }
}
} // namespace
