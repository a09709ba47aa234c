// The sprites a full pass draws: the host keeps a sprite up for its time after its last draw,
// so each one the last pass drew and this one does not is drawn again at alpha 0, at once.
#include "test_support.h"

#include "host/sprites.h"
#include "settings/settings.h"
#include "state/hud_state.h"

#include <functional>
#include <string>
#include <vector>

namespace {
// One sprite of a pass, told apart by its id; the rest of its arguments follow from it.
void drawLayer(int id, float x) {
    drawSprite(id, 0, 9996 + id % 4, 100, 0.17f, 0.17f, 0.5f, 0.5f, x, 0.85f, 0.01f * id,
               16.0f / 9.0f, 0.8f);
}

// This frame's texture draws as "id@x alpha", in order.
std::vector<std::string> textureDraws() {
    std::vector<std::string> out;
    for (const Draw& d : simFrame().draws) {
        if (d.kind != DrawKind::Texture) continue;
        const TextureDraw& t = d.texture;
        char text[64];
        std::snprintf(text, sizeof text, "%d@%g %g", t.id, t.posX, t.a);
        out.push_back(text);
        EXPECT_EQ(t.level, 9996 + t.id % 4) << "its last arguments";
        EXPECT_FLOAT_EQ(t.rotation, 0.01f * t.id);
        EXPECT_FLOAT_EQ(t.sizeX, 0.17f);
        EXPECT_EQ(t.r + t.g + t.b, 3.0f);
    }
    return out;
}

using SpritesTest = WorldTest;
} // namespace

TEST_F(SpritesTest, TheLastPassesSpritesNotDrawnAgainGoAtAlphaZero) {
    const struct {
        const char* what;
        std::vector<int> last, now; // ids drawn by the last pass and this one
        int kept;                   // of the last pass
        std::vector<std::string> drawn;
    } cases[] = {
        {"a gauge that hides", {1, 2, 3, 4}, {}, 4, {"1@0.8 0", "2@0.8 0", "3@0.8 0", "4@0.8 0"}},
        {"another skin",
         {1, 2, 3, 4},
         {5, 6},
         4,
         {"5@0.9 0.8", "6@0.9 0.8", "1@0.8 0", "2@0.8 0", "3@0.8 0", "4@0.8 0"}},
        {"night to day",
         {9, 2, 3, 4},
         {1, 2, 3, 4},
         4,
         {"1@0.9 0.8", "2@0.9 0.8", "3@0.9 0.8", "4@0.9 0.8", "9@0.8 0"}},
        {"a layer no longer drawn",
         {1, 2, 3, 4},
         {1, 3, 4},
         4,
         {"1@0.9 0.8", "3@0.9 0.8", "4@0.9 0.8", "2@0.8 0"}},
        {"the same layers, moved",
         {1, 2, 3, 4},
         {1, 2, 3, 4},
         4,
         {"1@0.9 0.8", "2@0.9 0.8", "3@0.9 0.8", "4@0.9 0.8"}},
        {"one layer drawn twice: one sprite", {1, 1}, {}, 1, {"1@0.8 0"}},
    };
    for (const auto& c : cases) {
        restartSprites();
        for (int id : c.last) drawLayer(id, 0.8f);
        finishSprites();
        EXPECT_EQ(spritesKept(), c.kept) << c.what;
        simBeginFrame(1);
        for (int id : c.now) drawLayer(id, 0.9f);
        finishSprites();
        EXPECT_EQ(textureDraws(), c.drawn) << c.what;
        simBeginFrame(2);
        finishSprites();
        EXPECT_EQ(textureDraws().size(), c.now.size())
            << c.what << ": the next pass takes this one's";
    }
}

// A script start forgets the last session's sprites: the host deleted its textures, and a
// new texture may get one of their ids. The list holds the most a pass draws.
TEST_F(SpritesTest, AStartForgetsThemAndAPassKeepsItsMost) {
    for (int id = 1; id <= mostSpritesAPass + 1; ++id) drawLayer(id, 0.8f);
    finishSprites();
    EXPECT_EQ(spritesKept(), mostSpritesAPass) << "one past the most is drawn, not kept";
    restartSprites();
    simBeginFrame(1);
    finishSprites();
    EXPECT_TRUE(textureDraws().empty());
}

// Through the script's own loop: on the first full pass after any change, no sprite of the
// pass before is on screen, whether the gauge hid or drew other layers; the pass before had
// its four up.
TEST_F(SpritesTest, NoSpriteOfTheLastPassStaysUpAfterAnyChange) {
    const struct {
        const char* what;
        std::function<void()> change;
        bool hides;
    } cases[] = {
        {"leaving the car", [] { simWorld().pedInVehicle = false; }, true},
        {"the vehicle gone", [] { simWorld().vehicleExists = false; }, true},
        {"first person, hidden there",
         [] {
             simWorld().viewMode = 4;
             Settings.enable_first_view = 1;
         },
         true},
        {"Hide speedo", [] { Settings.hideSpeedo = 1; }, true},
        {"cars hidden", [] { Settings.enable_car = 0; }, true},
        {"the pause menu", [] { simWorld().pauseMenu = true; }, true},
        {"a fade", [] { simWorld().screenFadingOut = true; }, true},
        {"a character switch", [] { simWorld().playerSwitch = true; }, true},
        {"a cutscene", [] { simWorld().cutscene = true; }, true},
        {"ZVK:Vantor to ZVK:Mirel", [] { Settings.load_skin_id = 2; }, false},
        {"a car to a plane", [] { simWorld().kinds = KindPlane; }, false},
        {"night to day", [] { simWorld().lights = false; }, false},
    };
    for (const auto& c : cases) {
        simReset();
        resetForLoad();
        writeFile("ZVKgauge.ini", "[ZVKgauge]\r\nenable_night_light=1\r\n");
        simWorld().speed = 10.0f;
        simWorld().lights = true;
        int frame = 0;
        std::vector<SpriteOnScreen> before, after;
        std::vector<int> drawnAfter;
        runScriptFrames(4, [&] {
            if (frame == 2) {
                before = simFrame().onScreen;
                c.change();
            }
            if (frame == 3) {
                after = simFrame().onScreen;
                for (const Draw& d : simFrame().draws)
                    if (d.kind == DrawKind::Texture && d.texture.a > 0.0f)
                        drawnAfter.push_back(d.texture.id);
            }
            simBeginFrame(++frame);
        });
        EXPECT_EQ(before.size(), 4u) << c.what;
        EXPECT_EQ(after.empty(), c.hides) << c.what;
        for (const SpriteOnScreen& s : after)
            EXPECT_NE(std::find(drawnAfter.begin(), drawnAfter.end(), s.id), drawnAfter.end())
                << c.what << ": " << s.path << " of the pass before";
        EXPECT_EQ(after.size(), drawnAfter.size()) << c.what;
    }
}
