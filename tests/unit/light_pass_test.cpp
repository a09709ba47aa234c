// The frames between two full passes: the draw list that carries the last full pass's
// rectangles and texts over, and the game controls the menu keeps from the game meanwhile.
#include "menu_test_support.h"

#include "gauge/gauge_objects.h"
#include "host/draw_list.h"
#include "host/host_state.h"
#include "host/natives.h"
#include "log/log_notes.h"
#include "main/frame_update.h"

#include <algorithm>

namespace {
// What a draw passes to the game, every field: a replay must give the same bytes.
std::string drawText(const Draw& d) {
    char out[320];
    if (d.kind == DrawKind::Rect) {
        const RectDraw& r = d.rect;
        std::snprintf(out, sizeof out, "rect %a %a %a %a %d %d %d %d %d", r.x, r.y, r.width,
                      r.height, r.r, r.g, r.b, r.a, r.last);
        return out;
    }
    const TextDraw& t = d.text;
    std::snprintf(out, sizeof out,
                  "text %s|%d %a %a %d %d %d %d %a %a %d %d %d %d %d %d %d %d %d %d %d %s %a %a %d",
                  t.text.c_str(), t.font, t.scaleX, t.scaleY, t.r, t.g, t.b, t.a, t.wrapMin,
                  t.wrapMax, t.centre, t.shadow[0], t.shadow[1], t.shadow[2], t.shadow[3],
                  t.shadow[4], t.outline[0], t.outline[1], t.outline[2], t.outline[3], t.outline[4],
                  t.command.c_str(), t.x, t.y, t.last);
    return out;
}

// This frame's rectangles and texts, in order; with `all`, its textures and sounds too.
std::vector<std::string> frameDraws(bool all = false) {
    std::vector<std::string> out;
    for (const Draw& d : simFrame().draws) {
        if (d.kind == DrawKind::Rect || d.kind == DrawKind::Text)
            out.push_back(drawText(d));
        else if (all)
            out.push_back(d.kind == DrawKind::Texture ? "texture" : "sound");
    }
    return out;
}

// Where two lists of draws part, short enough for a failure's message; "" when they agree.
std::string firstDifference(const std::vector<std::string>& have,
                            const std::vector<std::string>& want) {
    size_t i = 0;
    while (i < have.size() && i < want.size() && have[i] == want[i]) ++i;
    if (i == have.size() && i == want.size()) return "";
    return std::to_string(have.size()) + " draws against " + std::to_string(want.size()) +
           ", first apart at " + std::to_string(i) + ": " + (i < have.size() ? have[i] : "(none)") +
           " against " + (i < want.size() ? want[i] : "(none)");
}

std::vector<int> disabledThisFrame() {
    std::vector<int> off;
    for (const NativeCallRecord& n : simFrame().natives)
        if (n.hash == Native::disableControl) {
            EXPECT_EQ(n.args[0], 0u) << "type 0 serves every control";
            EXPECT_EQ(n.args[2], 1u);
            off.push_back(static_cast<int>(n.args[1]));
        }
    std::sort(off.begin(), off.end());
    return off;
}

int keyboardQuestions() {
    int n = 0;
    for (const NativeCallRecord& call : simFrame().natives)
        n += call.hash == Native::usingKeyboardAndMouse;
    return n;
}
} // namespace

using LightPassTest = MenuTest;

// At capacity every entry comes back; past it the frame still draws everything, but the
// replay stops where the list filled, and the log says so once a start. A text that would
// have to be cut ends the list too.
TEST_F(LightPassTest, TheDrawListAtAndPastItsCapacity) {
    const std::string longest(drawListTextSize - 1, 'x');
    const TextLook look{0, 0.3f, 1, 2, 3, 4, {5, 6, 7, 8, 9}};
    const struct {
        const char* what;
        int rects;
        std::string text; // issued after the rectangles; "" for none
        int issued, replayed;
        bool overflow;
    } cases[] = {
        {"full to the last entry", drawListEntries - 1, longest, drawListEntries, drawListEntries,
         false},
        {"one rectangle more", drawListEntries + 1, "", drawListEntries + 1, drawListEntries, true},
        {"a text too long to copy whole", 3, longest + "y", 4, 3, true},
    };
    // The log's lines about the draw list since the last look.
    const auto toldOverflows = [] {
        int n = 0;
        char note[noteSize];
        while (takeNote(note)) n += std::string(note).starts_with("draw list: ");
        return n;
    };
    for (const auto& c : cases) {
        restartHostState(); // as at a start: the overflow told anew
        const auto pass = [&] {
            clearDrawList();
            for (int i = 0; i < c.rects; ++i) drawRect(0.01f * i, 0.5f, 0.1f, 0.1f, i, 0, 0, 255);
            if (!c.text.empty()) drawTextLine(c.text.c_str(), look, 0.5f, 0.5f);
        };
        simBeginFrame(0);
        pass();
        const std::vector<std::string> issued = frameDraws();
        EXPECT_EQ(static_cast<int>(issued.size()), c.issued) << c.what << ": the frame draws all";

        simBeginFrame(1);
        replayDrawList();
        const std::vector<std::string> replayed = frameDraws();
        ASSERT_EQ(static_cast<int>(replayed.size()), c.replayed) << c.what;
        EXPECT_TRUE(std::equal(replayed.begin(), replayed.end(), issued.begin())) << c.what;
        EXPECT_EQ(toldOverflows(), c.overflow ? 1 : 0) << c.what;
        pass();
        EXPECT_EQ(toldOverflows(), 0) << c.what << ": once a start";
    }
}

// The busiest frame there is fits: the menu open on "Display Speedo in..." (its most
// lines), the past times board with a screen of rows and more records than the screen
// holds, the timer's two lines and the mileage beside the gauge. Its light passes draw the
// same rectangles and texts byte for byte, and no texture and no sound; among them every
// text and box of the gauge and the mileage, which the frame draws after the board: the
// frame is the same frame without the board, with the board's title, bar and rows put in.
TEST_F(LightPassTest, TheBusiestFrameFitsAndComesBackWhole) {
    // One full pass from a fresh start; its rectangles and texts.
    const auto scene = [&](int records, int show) {
        freshStart();
        writeFile("ZVKgauge.ini", menuKeyFile + "counter_mileage=1\r\n");
        loadSettings();
        simWorld().speed = 30.0f;
        simWorld().stopped = false;
        highlight({"Display Speedo in...", "Jetski HUD"});
        for (int i = 0; i < records; ++i) recordRun(5.04f + i, 0.0f, 100.0f);
        showPastTimes = show;
        PerfTimer.enabled = 1;
        constructGaugeObjects();
        simBeginFrame(0);
        updateFrame();
        return frameDraws();
    };
    const int screenRows = 23; // y 0.32 to 0.98
    for (int records : {24, 100}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        const std::vector<std::string> withoutBoard = scene(records, 0);
        const std::vector<std::string> full = scene(records, 1);
        EXPECT_EQ(drawListSize(), static_cast<int>(full.size()));
        EXPECT_LE(full.size(), static_cast<size_t>(drawListEntries)) << "nothing left out";
        EXPECT_NE(frameDraws(true).size(), full.size()) << "the full pass draws textures";

        const auto title = std::find_if(full.begin(), full.end(), [](const std::string& d) {
            return d.starts_with("text ~b~Past times board|");
        });
        ASSERT_NE(title, full.end());
        const auto boardEnd = title + std::min<ptrdiff_t>(2 + screenRows, full.end() - title);
        std::vector<std::string> rest(full.begin(), title);
        rest.insert(rest.end(), boardEnd, full.end());
        EXPECT_EQ(firstDifference(rest, withoutBoard), "")
            << "the board's title, bar and a screen of rows, no more";
        // After the board: the gauge's gear and speed, each on its box, its unit, the mileage.
        std::vector<std::string> gaugeTexts;
        int gaugeBoxes = 0;
        for (auto d = boardEnd; d != full.end(); ++d)
            if (d->starts_with("text "))
                gaugeTexts.push_back(d->substr(5, d->find('|') - 5));
            else
                ++gaugeBoxes;
        EXPECT_EQ(gaugeTexts, (std::vector<std::string>{"~r~", "108", "km/h", "0.00 km"}));
        EXPECT_EQ(gaugeBoxes, 2);
        EXPECT_EQ(full.size(), 59u) << "the busiest frame's entries, of " << drawListEntries;

        for (int i = 1; i <= 3; ++i) {
            simBeginFrame(i);
            replayFrame();
            EXPECT_EQ(firstDifference(frameDraws(true), full), "") << "light pass " << i;
            for (const NativeCallRecord& n : simFrame().natives)
                EXPECT_NE(n.hash, Native::playerId) << "a light pass reads no game state";
        }
    }
}

// While the panel shows on the keyboard, every pass disables the controls the navigation
// keys drive; the keypad's axes for both keys of a pair. The device is asked once a full
// pass while the panel shows, never otherwise, and a pad player loses no control.
TEST_F(LightPassTest, TheMenuKeysControlsAreDisabledWhileThePanelShows) {
    const std::vector<int> keypad = {107, 108, 109, 110, 111, 112, 123, 124, 125, 126, 127, 128};
    const std::vector<int> arrows = {18,  27,  172, 173, 174, 175, 176, 177, 187,
                                     188, 189, 190, 191, 194, 201, 202, 215};
    const struct {
        const char* what;
        std::string keys; // the file's navigation keys
        bool keyboard;
        std::vector<int> disabled;
    } cases[] = {
        {"the keypad", "", true, keypad},
        {"the arrows, Enter and Backspace",
         "menu_up_key=38\r\nmenu_down_key=40\r\nmenu_select_key=13\r\nmenu_back_key=8\r\n"
         "menu_left_key=37\r\nmenu_right_key=39\r\n",
         true, arrows},
        {"letters",
         "menu_up_key=87\r\nmenu_down_key=83\r\nmenu_select_key=69\r\n"
         "menu_back_key=81\r\nmenu_left_key=65\r\nmenu_right_key=68\r\n",
         true,
         {}},
        // The pad's gates ask on every full pass; with the pad off only while the panel
        // shows. A pad in use disables its own rows (menu_pad_test.cpp), not the keys'.
        {"the keypad, the pad off", "pad_menu=0\r\n", true, keypad},
        {"a pad in use, the pad off", "pad_menu=0\r\n", false, {}},
    };
    for (const auto& c : cases) {
        freshStart();
        writeFile("ZVKgauge.ini", menuKeyFile + c.keys);
        loadSettings();
        simWorld().keyboardInUse = c.keyboard;
        step();
        const bool padOff = !c.keys.empty() && c.keys.starts_with("pad_menu=0");
        EXPECT_EQ(keyboardQuestions(), padOff ? 0 : 1)
            << c.what << ": with the menu shut, asked only for the pad";
        EXPECT_TRUE(disabledThisFrame().empty()) << c.what;
        press(vkF2);
        EXPECT_EQ(keyboardQuestions(), 1) << c.what;
        EXPECT_EQ(disabledThisFrame(), c.disabled) << c.what << ": the full pass";
        simBeginFrame(99);
        disableMenuControls(); // a light pass's share
        EXPECT_EQ(disabledThisFrame(), c.disabled) << c.what << ": a light pass";
        EXPECT_EQ(keyboardQuestions(), 0) << c.what << ": a light pass asks nothing";
    }
}

// The back key that closes the menu at the top keeps its own controls from the game until a
// full pass sees it up, also after the panel has slid away; then nothing is disabled.
TEST_F(LightPassTest, BackClosingTheMenuHoldsItsControlsUntilReleased) {
    writeFile("ZVKgauge.ini", menuKeyFile + "menu_back_key=8\r\n");
    loadSettings();
    open();
    step({8}, 250);
    EXPECT_FALSE(menuOpen);
    for (int i = 0; i < 15; ++i) step({8});
    EXPECT_FALSE(menuPanelShown()) << "slid away";
    EXPECT_EQ(disabledThisFrame(), (std::vector<int>{177, 194, 202}));
    step();
    EXPECT_TRUE(disabledThisFrame().empty()) << "seen up";
    step({8}, 250);
    EXPECT_TRUE(disabledThisFrame().empty()) << "Backspace with the menu shut is the game's";
}

// Behind the pause menu a light pass goes by the last full pass: it draws nothing and
// disables nothing, with the panel open on the keyboard or the pad, or the back key that
// closed it still held. The game's pause menu needs those controls.
TEST_F(LightPassTest, BehindThePauseMenuALightPassDrawsAndDisablesNothing) {
    const struct {
        const char* what;
        bool keyboard;
        bool backHeld; // the menu closed with back and the key still down
    } cases[] = {
        {"the panel on the keyboard", true, false},
        {"the panel on the pad", false, false},
        {"the back key that closed it", true, true},
    };
    for (const auto& c : cases) {
        freshStart();
        writeFile("ZVKgauge.ini", menuKeyFile + "menu_back_key=8\r\n");
        loadSettings();
        simWorld().keyboardInUse = c.keyboard;
        simWorld().pauseMenu = false;
        simWorld().speed = 20.0f;
        constructGaugeObjects();
        open();
        if (c.backHeld) step({8}, 250);
        simBeginFrame(50);
        updateFrame();
        simBeginFrame(51);
        replayFrame();
        EXPECT_FALSE(disabledThisFrame().empty()) << c.what << ": before the pause menu";

        simWorld().pauseMenu = true;
        simBeginFrame(52);
        updateFrame();
        EXPECT_TRUE(frameDraws().empty()) << c.what << ": the full pass draws no text or box";
        EXPECT_TRUE(disabledThisFrame().empty()) << c.what;
        for (int i = 53; i < 56; ++i) {
            simBeginFrame(i);
            replayFrame();
            EXPECT_TRUE(simFrame().draws.empty()) << c.what << ": light pass " << i;
            EXPECT_TRUE(simFrame().natives.empty()) << c.what << ": light pass " << i;
        }
    }
}
