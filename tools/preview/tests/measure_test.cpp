// Measuring where texts fall against the art, and comparing pictures for the golden test.
#include "compare.h"
#include "measure.h"
#include "preview_test_support.h"

namespace {

// An opaque 100 x 100 frame with a clear window x 30..70, y 40..60.
Image frameWithWindow() {
    return makeTestImage(100, 100, [](int x, int y) {
        const bool window = x >= 30 && x < 70 && y >= 40 && y < 60;
        return window ? std::array<int, 4>{0, 0, 0, 0} : std::array<int, 4>{40, 40, 40, 255};
    });
}

TEST(Measure, TextInACutOutShowsWholeWithItsRoomOnEachSide) {
    TextureStore store;
    store.add("frame.png", frameWithWindow());
    // The art fills a 400 x 400 screen 1:1 x 4; the window is x 120..280, y 160..240.
    Rendered r = renderTest({textDraw("88", 0.5f, 0.458f, 1.0f, {255, 255, 255}),
                             textureDraw("frame.png", 1, 1, 1, 0.5f, 0.5f)},
                            400, 400, store);
    std::vector<TextPlacementReport> m = measureTexts(r);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(m[0].shows, 1.0f, 0.01f);
    ASSERT_TRUE(m[0].inCutOut);
    ASSERT_TRUE(m[0].enclosed);
    EXPECT_EQ(m[0].cutOut.x0, 120);
    EXPECT_EQ(m[0].cutOut.x1, 280);
    EXPECT_EQ(m[0].cutOut.y0, 160);
    EXPECT_EQ(m[0].cutOut.y1, 240);
    EXPECT_TRUE(m[0].onArt);
    EXPECT_NEAR(m[0].artX0, m[0].ink.x0 / 4.0f, 0.01f) << "in the art's own pixels";
    EXPECT_NE(describeMeasurements(m).find("room left"), std::string::npos);
}

TEST(Measure, TextUnderTheArtOrInTheOpen) {
    TextureStore store;
    store.add("frame.png", frameWithWindow());
    // The art shown 200 pixels wide at (200, 280): x 100..300, y 180..380.
    Rendered r = renderTest({textDraw("88", 0.5f, 0.1f, 1.0f, {255, 255, 255}),
                             textureDraw("frame.png", 1, 0.5f, 0.5f, 0.5f, 0.7f),
                             textDraw("88", 0.5f, 0.5f, 1.0f, {255, 255, 255})},
                            400, 400, store);
    std::vector<TextPlacementReport> m = measureTexts(r);
    ASSERT_EQ(m.size(), 2u);
    // Above the art: nothing covers it, and no art encloses it.
    EXPECT_NEAR(m[0].shows, 1.0f, 0.01f);
    EXPECT_FALSE(m[0].onArt);
    // The second sits on the frame's opaque rim: hidden, and no cut-out.
    EXPECT_LT(m[1].shows, 0.05f);
    EXPECT_FALSE(m[1].inCutOut);
}

TEST(Measure, NamesEachTextAsThePlayerReadsIt) {
    struct Case {
        const char* drawn;
        const char* printed;
    };
    const Case cases[] = {
        {"~r~4", "4"},                // the gear at the red line
        {"~b~12.4~s~ km", "12.4 km"}, // codes anywhere
        {"~h~~r~216", "216"},         // one after another
        {"1~n~2", "1 2"},             // a line break reads as a space
        {"a~b", "a~b"},               // a tilde that starts no code prints
        {"~x y~", "~x y~"},           // nor does one around a space
        {"km/h", "km/h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plainText(c.drawn), c.printed) << c.drawn;
        TextureStore store;
        Rendered r =
            renderTest({textDraw(c.drawn, 0.5f, 0.3f, 1.0f, {255, 255, 255})}, 400, 400, store);
        const std::string line = describeMeasurements(measureTexts(r));
        EXPECT_EQ(line.rfind("\"" + std::string(c.printed) + "\": ink", 0), 0u) << line;
    }
}

// A needle square of 100 x 100 with an opaque bar from the top edge to the pivot, in
// `colour`.
Image needleBar(std::array<int, 4> colour) {
    return makeTestImage(100, 100, [=](int x, int y) {
        return x >= 44 && x < 56 && y < 50 ? colour : std::array<int, 4>{0, 0, 0, 0};
    });
}

TEST(Measure, SweepFindsWhereTheNeedleHidesATextAndHowItStandsOut) {
    struct Case {
        const char* what;
        std::array<int, 4> needle;
        float rest, full;  // turns
        bool crosses;      // the text lies on the travel
        float least, most; // the contrast expected
    };
    // The text sits straight below the pivot, where the needle points at half a turn; over
    // black a white needle stands out 21:1, a black one not at all.
    const Case cases[] = {
        {"white, down to the text", {255, 255, 255, 255}, 0.0f, 0.5f, true, 20.0f, 21.1f},
        {"white, over the top only", {255, 255, 255, 255}, -0.25f, 0.25f, false, 20.0f, 21.1f},
        {"black", {0, 0, 0, 255}, -0.25f, 0.25f, false, 1.0f, 1.01f},
    };
    for (const Case& c : cases) {
        TextureStore store;
        store.add("needle.png", needleBar(c.needle));
        RenderOptions options;
        options.width = options.height = 400;
        options.backdrop = Backdrop::None;
        const std::vector<Draw> draws = {textDraw("88", 0.5f, 0.62f, 1.0f, {255, 255, 255}),
                                         textureDraw("needle.png", 9999, 1, 1, 0.5f, 0.5f, 0.3f)};
        const NeedleSweep s = sweepNeedle(draws, 9999, {c.rest, c.full, 10}, options, store);
        ASSERT_TRUE(s.hasNeedle) << c.what;
        EXPECT_EQ(s.positions, 11) << c.what << ": both ends and nine between";
        ASSERT_EQ(s.worstShows.size(), 1u) << c.what;
        EXPECT_NEAR(s.withoutNeedle[0], 1.0f, 0.01f) << c.what;
        if (c.crosses) {
            EXPECT_LT(s.worstShows[0], 0.9f) << c.what;
            EXPECT_FLOAT_EQ(s.worstAt[0], 1.0f) << c.what << ": at the end of the travel";
        } else {
            EXPECT_NEAR(s.worstShows[0], 1.0f, 0.01f) << c.what;
        }
        EXPECT_GE(s.contrast, c.least) << c.what;
        EXPECT_LE(s.contrast, c.most) << c.what;
        EXPECT_NE(describeSweep(s).find("needle contrast"), std::string::npos) << c.what;
    }
}

TEST(Compare, CountsAndLocatesPixelsBeyondTheTolerance) {
    Image a = makeImage(10, 10, 3), b = makeImage(10, 10, 3);
    b.at(3, 4)[1] = 8;   // within a tolerance of 8
    b.at(7, 2)[0] = 9;   // beyond
    b.at(8, 6)[2] = 200; // beyond, the worst
    Difference d = compareImages(a, b, 8);
    EXPECT_EQ(d.differing, 2);
    EXPECT_EQ(d.worst, 200);
    EXPECT_EQ(d.worstX, 8);
    EXPECT_EQ(d.worstY, 6);
    EXPECT_EQ(d.where.x0, 7);
    EXPECT_EQ(d.where.x1, 9);
    EXPECT_EQ(d.where.y0, 2);
    EXPECT_EQ(d.where.y1, 7);
    EXPECT_TRUE(closeEnough(d, 0.02));
    EXPECT_FALSE(closeEnough(d, 0.01));
    EXPECT_NE(describeDifference(d, 8).find("within x 7..8 y 2..6"), std::string::npos)
        << describeDifference(d, 8);
    EXPECT_EQ(differenceMap(a, b, 8).at(8, 6)[0], 255);
    EXPECT_FALSE(compareImages(a, makeImage(10, 11, 3), 8).sameSize);
}

} // namespace
