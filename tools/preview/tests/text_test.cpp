// Texts: size and placement from the scale and y, centring, inline colour codes, the drop
// shadow, and a text hidden under an opaque texture.
#include "preview_test_support.h"

#include "render_facts.h"

namespace {

const Rgb white{255, 255, 255}, black{0, 0, 0};

// The colour of the most covered pixels in columns [x0, x1) of a rendered text.
Rgb solidColourIn(const Rendered& r, int x0, int x1) {
    const TextMask& m = r.texts.at(0).mask;
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (m.coverageAt(x, y) >= 0.99f && m.coverageAt(x + 1, y) >= 0.99f)
                return pixel(r, x, y);
    return {-1, -1, -1};
}

TEST(Text, SizeAndBaselineFollowTheSecondScaleAndTheScreenHeight) {
    struct Case {
        int w, h;
        float scale;
    };
    for (const Case c : {Case{1920, 1080, 1.0f}, Case{1920, 1080, 0.5f}, Case{1024, 768, 1.0f},
                         Case{3840, 1080, 0.85f}}) {
        TextureStore store;
        Draw d = textDraw("H", 0.5f, 0.25f, c.scale, white);
        d.text.scaleX = 7.0f; // the first scale argument changes nothing
        Rendered r = renderTest({d}, c.w, c.h, store);
        const Box ink = r.texts[0].mask.inkBox(0.5f);
        const float capHeight = 0.033f * c.scale * c.h; // the game's, about
        const float baseline = 0.25f * c.h + facts::baselinePerScaleH * c.scale * c.h;
        EXPECT_NEAR(ink.height(), capHeight, capHeight * 0.1f + 1) << c.w << "x" << c.h;
        EXPECT_NEAR(ink.y1, baseline, 1.5f) << "the capital stands on the baseline";
        EXPECT_LT(ink.width(), capHeight) << "an H is narrower than it is high";
    }
}

TEST(Text, CentredOnXOrStartingThere) {
    TextureStore store;
    Rendered r =
        renderTest({textDraw("speed 123", 0.6f, 0.4f, 1.0f, white, true)}, 1000, 500, store);
    Box ink = r.texts[0].mask.inkBox();
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0f, 600.0f, 3.0f);
    r = renderTest({textDraw("speed 123", 0.6f, 0.4f, 1.0f, white, false)}, 1000, 500, store);
    ink = r.texts[0].mask.inkBox();
    EXPECT_NEAR(ink.x0, 600.0f, 3.0f) << "the first glyph's own small left bearing";
}

TEST(Text, InlineCodesSwitchTheColourForTheRestOfTheText) {
    struct Case {
        const char* text;
        Rgb left, right; // the colour of the first and of the last glyph
    };
    const Case cases[] = {
        {"~r~MM~g~MM", {224, 50, 50}, {114, 204, 114}},
        {"MM~b~MM", white, {93, 182, 229}},
        {"~o~MM~s~MM", {255, 133, 85}, white},
        {"~y~MM~w~MM", {240, 200, 80}, {240, 240, 240}},
        {"~h~MM~r~MM", white, {224, 50, 50}}, // another code prints nothing, changes no colour
    };
    for (const Case& c : cases) {
        TextureStore store;
        Rendered r = renderTest({textDraw(c.text, 0.5f, 0.3f, 4.0f, white)}, 800, 400, store);
        const Box ink = r.texts[0].mask.inkBox();
        EXPECT_EQ(solidColourIn(r, ink.x0, ink.x0 + 10), c.left) << c.text;
        EXPECT_EQ(solidColourIn(r, ink.x1 - 10, ink.x1), c.right) << c.text;
        // The codes take no room: the same width as the plain four letters.
        Rendered plain = renderTest({textDraw("MMMM", 0.5f, 0.3f, 4.0f, white)}, 800, 400, store);
        EXPECT_NEAR(ink.width(), plain.texts[0].mask.inkBox().width(), 1) << c.text;
    }
    // A tilde that starts no code is printed.
    std::vector<GlyphRun> glyphs = layoutText(textDraw("a~b", 0.5f, 0.5f, 1, white).text, 100, 100);
    EXPECT_EQ(glyphs.size(), 3u);
}

TEST(Text, TheAlphaOfTheColourNativeAppliesToEveryCode) {
    TextureStore store;
    Draw d = textDraw("~r~MMMM", 0.5f, 0.3f, 4.0f, white);
    d.text.a = 128;
    Rendered r = renderTest({d}, 800, 400, store);
    const Box ink = r.texts[0].mask.inkBox();
    EXPECT_EQ(solidColourIn(r, ink.x0, ink.x1), (Rgb{112, 25, 25})) << "224 x 128/255 over black";
}

TEST(Text, DropShadowOnlyWhenItsFirstArgumentIsAboveZero) {
    for (int first : {0, 20, 50}) {
        TextureStore store;
        RenderOptions o;
        o.width = 1920, o.height = 1080, o.backdrop = Backdrop::None;
        // On a grey ground, so the black shadow shows.
        Rendered r = renderFrame({rectDraw(0.5f, 0.5f, 1, 1, {128, 128, 128}),
                                  textDraw("I", 0.5f, 0.4f, 1.0f, white, true, first)},
                                 o, store);
        const TextMask& m = r.texts[0].mask;
        const Box ink = m.inkBox(0.99f);
        // Just right of the stem, a shadow's width away, in the stem's middle rows.
        const int d = facts::shadowOffsetPx(1080);
        const Rgb beside = pixel(r, ink.x1 + d - 1, (ink.y0 + ink.y1) / 2);
        if (first > 0)
            EXPECT_EQ(beside, black) << "shadow " << first;
        else
            EXPECT_EQ(beside, (Rgb{128, 128, 128})) << "no shadow";
    }
}

TEST(Text, LiesAboveARectangleIssuedAfterIt) {
    // The menu's selected line: its black text first, then the white highlight over it.
    TextureStore store;
    Rendered r = renderTest(
        {textDraw("MMMM", 0.5f, 0.3f, 4.0f, black), rectDraw(0.5f, 0.5f, 1, 1, white, 180)}, 800,
        400, store);
    const Box ink = r.texts[0].mask.inkBox();
    EXPECT_EQ(solidColourIn(r, ink.x0, ink.x1), black);
    EXPECT_EQ(pixel(r, 2, 2), (Rgb{180, 180, 180})) << "the highlight around it";
}

TEST(Text, HiddenUnderAnOpaqueTexture) {
    TextureStore store;
    store.add(
        "cover.png", makeTestImage(800, 400, [](int x, int) {
            return x < 400 ? std::array<int, 4>{0, 0, 80, 255} : std::array<int, 4>{0, 0, 0, 0};
        }));
    // The left half of the screen covered, the right half clear; the text across both.
    Rendered r = renderTest({textDraw("MMMMMMMMMMMM", 0.5f, 0.3f, 4.0f, white),
                             textureDraw("cover.png", 1, 1.0f, 0.5f, 0.5f, 0.5f, 0, 2)},
                            800, 400, store);
    const Box ink = r.texts[0].mask.inkBox();
    for (int y = ink.y0; y < ink.y1; ++y)
        for (int x = ink.x0; x < 380; ++x) ASSERT_EQ(pixel(r, x, y), (Rgb{0, 0, 80}));
    EXPECT_EQ(solidColourIn(r, 420, ink.x1), white);
}

} // namespace
