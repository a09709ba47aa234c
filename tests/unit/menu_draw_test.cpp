// The panel: every rectangle and text in drawing order, the line texts of each kind and
// the value bars.
#include "menu_test_support.h"

#include "menu/menu_draw.h"
#include "state/hud_state.h"
#include "timing/perf_timer.h"

#include "zvk_version.h"

namespace {
// One expected draw: a rectangle (centre, size, colour) or a text (position, scale, shade).
struct Want {
    DrawKind kind;
    std::string text;
    float x, y, a, b; // rect: width, height; text: scale, unused
    // Blue is "bl" because "b" already holds the height.
    int r, g, bl, alpha;
};
Want rect(float x, float y, float w, float h, int r, int g, int b, int a) {
    return {DrawKind::Rect, "", x, y, w, h, r, g, b, a};
}
// One shade fills red, green and blue, and alpha stays 255. Shade 0 gives the black text of the
// selected line, 255 the white of the others.
Want text(const std::string& t, float x, float y, float scale, int shade = 255) {
    return {DrawKind::Text, t, x, y, scale, 0, shade, shade, shade, 255};
}

class MenuDrawTest : public MenuTest {
  protected:
    // Sets the menu state directly instead of pressing keys. The slide moves the panel left: its
    // centre is 0.075 - slide, so 0.1 puts it at -0.025. A new frame starts before drawing, so the
    // exact draw counts in the tests cover this panel alone, even when a test draws twice.
    void drawAt(MenuItem* menu, int selected, float slide = 0.0f) {
        currentMenu = menu;
        menu->selectedIndex = selected;
        menuSlide = slide;
        simBeginFrame(0);
        drawMenu();
    }
    // Compares draw by draw in order, since a later draw covers an earlier one: a right rectangle
    // in the wrong place in the list fails too.
    void expectDraws(const std::vector<Want>& want) {
        const auto& draws = frame().draws;
        // The loop indexes both lists by the same i, so a differing count has to end the check
        // here. ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(draws.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const Draw& d = draws[i];
            const Want& w = want[i];
            // The kind decides whether d.rect or d.text is read below, so a mismatch stops the
            // comparison before the wrong one is used.
            ASSERT_EQ(d.kind, w.kind) << "draw " << i;
            if (d.kind == DrawKind::Rect) {
                EXPECT_FLOAT_EQ(d.rect.x, w.x) << "draw " << i;
                EXPECT_FLOAT_EQ(d.rect.y, w.y) << "draw " << i;
                EXPECT_FLOAT_EQ(d.rect.width, w.a) << "draw " << i;
                EXPECT_FLOAT_EQ(d.rect.height, w.b) << "draw " << i;
                EXPECT_EQ(std::vector<int>({d.rect.r, d.rect.g, d.rect.b, d.rect.a}),
                          std::vector<int>({w.r, w.g, w.bl, w.alpha}))
                    << "draw " << i;
                continue;
            }
            const TextDraw& t = d.text;
            EXPECT_EQ(t.text, w.text) << "draw " << i;
            EXPECT_FLOAT_EQ(t.x, w.x) << w.text;
            EXPECT_FLOAT_EQ(t.y, w.y) << w.text;
            // A text has one expected scale, kept in "a", and both axes must match it.
            EXPECT_FLOAT_EQ(t.scaleX, w.a) << w.text;
            EXPECT_FLOAT_EQ(t.scaleY, w.a) << w.text;
            EXPECT_EQ(std::vector<int>({t.r, t.g, t.b, t.a}),
                      std::vector<int>({w.r, w.g, w.bl, w.alpha}))
                << w.text;
            // The menu's own style: font 0, no fade, the menu shadow.
            EXPECT_EQ(t.font, 0) << w.text;
            EXPECT_EQ(std::vector<int>(t.shadow, t.shadow + 5), std::vector<int>({50, 0, 0, 0, 0}));
            EXPECT_EQ(std::vector<int>(t.outline, t.outline + 5),
                      std::vector<int>({1, 0, 0, 0, 205}));
            EXPECT_FLOAT_EQ(t.wrapMin, 0.0f);
            EXPECT_FLOAT_EQ(t.wrapMax, 1.0f);
            EXPECT_EQ(t.centre, 1);
            EXPECT_EQ(t.command, "STRING");
        }
        EXPECT_TRUE(frame().errors.empty());
    }
};

// The five draws above the lines: the title box with its two texts, then the menu's name box with
// its text. The version macro is joined to the literal at compile time, so a new version needs no
// change here.
std::vector<Want> header(float x, const std::string& title) {
    return {rect(x, 0.1f, 0.15f, 0.085f, 30, 30, 100, 220),
            text("ZVK:Speedometer", x, 0.088f, 0.4f),
            text("by QORA v" ZVK_VERSION, x, 0.1285f, 0.16f),
            rect(x, 0.166f, 0.15f, 0.0425f, 10, 10, 50, 200), text(title, x, 0.155f, 0.35f)};
}
Want background(float x, int n) {
    return rect(x, 0.16625f + 0.0425f * n, 0.15f, 0.0425f, 0, 0, 0, 180);
}
Want highlightBar(float x, float y) { return rect(x, y, 0.15f, 0.0425f, 255, 255, 255, 180); }
} // namespace

// Fully shown, first line selected; the gauge's fade and font do not reach the menu.
TEST_F(MenuDrawTest, RootPanel) {
    hudOpacity = 0.0f;
    Settings.font = 4;
    drawAt(&rootMenu, 0);
    std::vector<Want> want = header(0.075f, "Main Menu");
    const char* labels[] = {"Skins", "Units", "Timers", "Visuals/Graphic settings",
                            "Display Speedo in..."};
    for (int n = 1; n <= 5; ++n) {
        // Each line's text comes before its own background, and expectDraws holds the menu to that
        // order.
        want.push_back(text(labels[n - 1], 0.075f, 0.158f + 0.0425f * n, 0.32f, n == 1 ? 0 : 255));
        want.push_back(background(0.075f, n));
    }
    want.push_back(highlightBar(0.075f, 0.2087f)); // 0.1662 + 0.0425, over line 1 at 0.20875
    expectDraws(want);
}

// Ten lines, the fourth selected, the panel half slid in: every line at its place.
TEST_F(MenuDrawTest, TenLinePanel) {
    // Submenus are reached by position, so reordering the root menu's entries breaks these
    // lookups.
    MenuItem* display = rootMenu.children[4];
    Settings.enable_boat = 2; // any value but 1 reads OFF
    drawAt(display, 3, 0.1f);
    const float x = -0.025f;
    const struct {
        const char* text;
        float textY, backgroundY;
    } lines[] = {
        {"Hide speedo: ~r~ OFF", 0.2005f, 0.20875f}, {"Bicycle HUD: ~g~ ON", 0.243f, 0.25125f},
        {"Bike HUD: ~g~ ON", 0.2855f, 0.29375f},     {"Boat HUD: ~r~ OFF", 0.328f, 0.33625f},
        {"Car HUD: ~g~ ON", 0.3705f, 0.37875f},      {"Heli HUD: ~g~ ON", 0.413f, 0.42125f},
        {"Plane HUD: ~g~ ON", 0.4555f, 0.46375f},    {"Quadbike HUD: ~g~ ON", 0.498f, 0.50625f},
        {"Train HUD: ~g~ ON", 0.5405f, 0.54875f},    {"Jetski HUD: ~g~ ON", 0.583f, 0.59125f},
    };
    std::vector<Want> want = header(x, "Display Speedo in...");
    for (int i = 0; i < 10; ++i) {
        want.push_back(text(lines[i].text, x, lines[i].textY, 0.32f, i == 3 ? 0 : 255));
        want.push_back(rect(x, lines[i].backgroundY, 0.15f, 0.0425f, 0, 0, 0, 180));
    }
    want.push_back(highlightBar(x, 0.3362f));
    expectDraws(want);
}

// Adjust lines carry a bar whose left edge stays at X - 0.065 and which grows rightwards,
// past the panel when the value passes its maximum.
TEST_F(MenuDrawTest, AdjustLinesAndTheirBars) {
    MenuItem* visuals = rootMenu.children[3];
    Settings.update_hertz = 14;
    drawAt(visuals, 3); // "Scale" selected
    std::vector<Want> want = header(0.075f, "Visuals/Graphic settings");
    const struct {
        const char* text;
        // Full width is 0.13, scaled by value over maximum: Accuracy at 14 of 28 gives 0.065, and
        // PosX at 0.85 of 1.5 gives 0.07367.
        float barWidth; // < 0: no bar
    } lines[] = {
        {"Max speed in red: ~g~ ON", -1},
        {"Night Light: ~g~ ON", -1},
        {"Hide in 1st person: ~r~ OFF", -1},
        {"Scale: <<1.000000>>", 0.065f},
        {"PosX: <<0.850000>>", 0.0736666667f},
        {"PosY: <<0.850000>>", 0.0736666667f},
        {"Set to Default", -1},
        {"Accuracy: <<14>>", 0.065f},
    };
    for (int n = 1; n <= 8; ++n) {
        want.push_back(
            text(lines[n - 1].text, 0.075f, 0.158f + 0.0425f * n, 0.32f, n == 4 ? 0 : 255));
        want.push_back(background(0.075f, n));
        float w = lines[n - 1].barWidth;
        if (w < 0) continue;
        // Rectangles are placed by their centre, so the centre shifts with the width to hold the
        // left edge. For w = 0.065 it is 0.0425, and 0.0425 - 0.0325 = 0.01, the same edge as for
        // any other width.
        float barX = 0.075f - (0.13f - w) * 0.5f;
        // The bar follows its line's text and background; only the selected line's bar takes the
        // brighter colour.
        want.push_back(n == 4 ? rect(barX, 0.172f + 0.0425f * n, w, 0.02f, 255, 100, 100, 255)
                              : rect(barX, 0.172f + 0.0425f * n, w, 0.02f, 90, 120, 180, 205));
    }
    want.push_back(highlightBar(0.075f, 0.3362f));
    expectDraws(want);

    // Start 500 against its maximum 300 reaches past the panel; 0 draws a bar of no width.
    // The six lines' backgrounds, and bars for the two Adjust lines only: the Run line has
    // none.
    PerfTimer.startSpeed = 500.0f;
    PerfTimer.stopSpeed = 0.0f;
    drawAt(rootMenu.children[2]->children[0], 4);
    auto rects = drawsOf(DrawKind::Rect);
    // Two header boxes, six backgrounds, two bars and the highlight make 11. Each bar follows its
    // own background, so Start's is at index 3 and Stop's at 5. The count must hold before those
    // are indexed.
    ASSERT_EQ(rects.size(), 2u + 6 + 2 + 1);
    EXPECT_FLOAT_EQ(rects[3]->rect.width, 0.216666667f);
    // Left edge 0.01 plus half the width. The right edge lands near 0.2267, beyond the panel's at
    // 0.15.
    EXPECT_FLOAT_EQ(rects[3]->rect.x, 0.075f - 0.065f + 0.216666667f / 2);
    EXPECT_FLOAT_EQ(rects[5]->rect.width, 0.0f);
    EXPECT_FLOAT_EQ(rects[5]->rect.x, 0.01f);
}

TEST_F(MenuDrawTest, LineTextOfEachKind) {
    // A Choice line over timer_run's names.
    int runs[] = {0, 2, 3, -1};
    // The item keeps a pointer into runs, so runs must outlive the items built here. Of its
    // values, only 0 to 2 have names.
    auto runLine = [&runs](int i) {
        MenuItem item("Run", nullptr, MenuItemKind::Choice, nullptr, nullptr, nullptr, &runs[i], 3);
        item.valueNames = timerRunNames;
        return item;
    };
    // The three toggle items all point at this one flag, so each case carries its own flagValue.
    int flag = 0;
    int hertz = -3;
    float value = 27.7778f;
    const struct {
        MenuItem item;
        int flagValue;
        const char* text;
    } cases[] = {
        {MenuItem("Units", nullptr, MenuItemKind::Submenu, nullptr, nullptr, nullptr, nullptr, 0),
         0, "Units"},
        {MenuItem("Modern", nullptr, MenuItemKind::Action, nullptr, nullptr, nullptr, nullptr, 0),
         0, "Modern"},
        {MenuItem("Night Light", nullptr, MenuItemKind::Toggle, nullptr, nullptr, nullptr, &flag,
                  0),
         1, "Night Light: ~g~ ON"},
        {MenuItem("Night Light", nullptr, MenuItemKind::Toggle, nullptr, nullptr, nullptr, &flag,
                  0),
         0, "Night Light: ~r~ OFF"},
        {MenuItem("Night Light", nullptr, MenuItemKind::Toggle, nullptr, nullptr, nullptr, &flag,
                  0),
         2, "Night Light: ~r~ OFF"},
        {MenuItem("Accuracy", nullptr, MenuItemKind::Adjust, nullptr, nullptr, nullptr, &hertz, 28),
         0, "Accuracy: <<-3>>"},
        {MenuItem("Stop", nullptr, nullptr, nullptr, &value, 300.0f), 0, "Stop: <<27.777800>>"},
        {runLine(0), 0, "Run: <<Speed>>"},
        {runLine(1), 0, "Run: <<1/4 mile>>"},
        {runLine(2), 0, "Run: <<3>>"}, // a value with no name shows its number
        {runLine(3), 0, "Run: <<-1>>"},
    };
    for (const auto& c : cases) {
        // Must be set before the text is made, because the line reads the flag through the item's
        // pointer at that moment.
        flag = c.flagValue;
        char line[menuLineSize];
        EXPECT_EQ(std::string(menuLineText(c.item, line)), c.text);
    }
}
