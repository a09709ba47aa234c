// Textures: where they land, how big, turned how, in which order and how opaque.
#include "preview_test_support.h"

#include <chrono>
#include <filesystem>

namespace {

const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};

// Red, green on top; blue, white below.
Image quadrants(int w, int h) {
    return makeTestImage(w, h, [w, h](int x, int y) -> std::array<int, 4> {
        const bool right = x >= w / 2, bottom = y >= h / 2;
        if (!bottom)
            return right ? std::array<int, 4>{0, 255, 0, 255} : std::array<int, 4>{255, 0, 0, 255};
        return right ? std::array<int, 4>{255, 255, 255, 255} : std::array<int, 4>{0, 0, 255, 255};
    });
}

// The colour of each pixel as a letter, row by row: R G B W, . for black, ? otherwise.
std::string letters(const Rendered& r) {
    std::string out;
    for (int y = 0; y < r.canvas.height; ++y) {
        for (int x = 0; x < r.canvas.width; ++x) {
            const Rgb p = pixel(r, x, y);
            out += p == black   ? '.'
                   : p == red   ? 'R'
                   : p == green ? 'G'
                   : p == blue  ? 'B'
                   : p == white ? 'W'
                                : '?';
        }
        out += '\n';
    }
    return out;
}

TEST(Texture, PlacementSizeAndQuarterTurns) {
    struct Case {
        const char* what;
        int w, h;
        float sizeX, sizeY, posX, posY, rotation, aspect, centreX, centreY;
        const char* expected;
    };
    const Case cases[] = {
        {"pivot at the image centre lands on the position", 8, 4, 0.25f, 0.5f, 0.5f, 0.5f, 0, 1,
         0.5f, 0.5f, "........\n...RG...\n...BW...\n........\n"},
        {"a corner pivot puts the image's top left there", 8, 4, 0.25f, 0.5f, 0.25f, 0.25f, 0, 1, 0,
         0, "........\n..RG....\n..BW....\n........\n"},
        {"height is sizeY x aspect x H: the same size gives a square on a wide screen", 8, 4, 0.25f,
         0.25f, 0.5f, 0.5f, 0, 2, 0.5f, 0.5f, "........\n...RG...\n...BW...\n........\n"},
        {"width is sizeX x W: a wide image on a 4 x 2 pixel patch", 8, 4, 0.5f, 0.5f, 0.5f, 0.5f, 0,
         1, 0.5f, 0.5f, "........\n..RRGG..\n..BBWW..\n........\n"},
        {"a quarter turn is clockwise", 8, 4, 0.25f, 0.5f, 0.5f, 0.5f, 0.25f, 1, 0.5f, 0.5f,
         "........\n...BR...\n...WG...\n........\n"},
        {"three quarters", 8, 4, 0.25f, 0.5f, 0.5f, 0.5f, 0.75f, 1, 0.5f, 0.5f,
         "........\n...GW...\n...RB...\n........\n"},
        {"a whole turn and a quarter is a quarter", 8, 4, 0.25f, 0.5f, 0.5f, 0.5f, 1.25f, 1, 0.5f,
         0.5f, "........\n...BR...\n...WG...\n........\n"},
        {"turned about a corner pivot", 8, 4, 0.25f, 0.5f, 0.5f, 0.25f, 0.25f, 1, 0, 0,
         "........\n..BR....\n..WG....\n........\n"},
    };
    for (const Case& c : cases) {
        TextureStore store;
        // A 2 x 2 picture, or 4 x 2 where the request is twice as wide: shown 1:1.
        store.add("q.png", c.sizeX == 0.5f ? quadrants(4, 2) : quadrants(2, 2));
        Draw d = textureDraw("q.png", 1, c.sizeX, c.sizeY, c.posX, c.posY, c.rotation, c.aspect);
        d.texture.centreX = c.centreX, d.texture.centreY = c.centreY;
        EXPECT_EQ(letters(renderTest({d}, c.w, c.h, store)), c.expected) << c.what;
    }
}

// Plain opaque squares, as many pixels a side as they are shown.
Image plain(int side, std::array<int, 4> c) {
    return makeTestImage(side, side, [c](int, int) { return c; });
}

TEST(Texture, HigherLevelLiesAboveWhateverTheOrderOfRequests) {
    TextureStore store;
    store.add("red.png", plain(2, {255, 0, 0, 255}));
    store.add("blue.png", plain(4, {0, 0, 255, 255}));
    // Red on 9999 asked first, blue on 9996 after it: red shows where they overlap.
    Rendered r = renderTest({textureDraw("red.png", 9999, 0.5f, 0.5f, 0.5f, 0.5f),
                             textureDraw("blue.png", 9996, 1.0f, 1.0f, 0.5f, 0.5f)},
                            4, 4, store);
    EXPECT_EQ(letters(r), "BBBB\nBRRB\nBRRB\nBBBB\n");
    // Equal levels: the later request lies above.
    r = renderTest({textureDraw("red.png", 5, 0.5f, 0.5f, 0.5f, 0.5f),
                    textureDraw("blue.png", 5, 1.0f, 1.0f, 0.5f, 0.5f)},
                   4, 4, store);
    EXPECT_EQ(letters(r), "BBBB\nBBBB\nBBBB\nBBBB\n");
}

TEST(Texture, LiesAboveRectanglesAndTextsOfTheSameFrame) {
    TextureStore store;
    store.add("red.png", plain(2, {255, 0, 0, 255}));
    // The texture first, the rectangle after it: the rectangle still lies below.
    Rendered r = renderTest(
        {textureDraw("red.png", 1, 0.5f, 0.5f, 0.5f, 0.5f), rectDraw(0.5f, 0.5f, 1.0f, 1.0f, blue)},
        4, 4, store);
    EXPECT_EQ(letters(r), "BBBB\nBRRB\nBRRB\nBBBB\n");
}

TEST(Texture, OpacityMultipliesTheImagesOwnAlpha) {
    struct Case {
        int imageAlpha;
        float drawAlpha;
        int expected; // red channel over black
    };
    const Case cases[] = {{255, 1.0f, 255}, {255, 0.5f, 128}, {128, 1.0f, 128},
                          {128, 0.5f, 64},  {255, 0.0f, 0},   {0, 1.0f, 0}};
    for (const Case& c : cases) {
        TextureStore store;
        store.add("t.png", plain(2, {255, 0, 0, c.imageAlpha}));
        Rendered r =
            renderTest({textureDraw("t.png", 1, 1, 1, 0.5f, 0.5f, 0, 1, c.drawAlpha)}, 2, 2, store);
        EXPECT_NEAR(pixel(r, 0, 0)[0], c.expected, 1)
            << "image alpha " << c.imageAlpha << ", drawn at " << c.drawAlpha;
    }
    // Colour multiplies too: a white image drawn (0, 1, 0) is green.
    TextureStore store;
    store.add("w.png", plain(2, {255, 255, 255, 255}));
    Draw d = textureDraw("w.png", 1, 1, 1, 0.5f, 0.5f);
    d.texture.r = 0, d.texture.b = 0;
    EXPECT_EQ(pixel(renderTest({d}, 2, 2, store), 1, 1), green);
}

TEST(Texture, FineStrokesSurviveAStrongDownscale) {
    // A one-pixel white line in a 400-pixel image shown 40 pixels wide: sampling the full
    // image at the screen's pixel spacing would step over it; scaled down first, its light
    // spreads over the pixel it falls in.
    TextureStore store;
    store.add("line.png", makeTestImage(400, 400, [](int x, int) {
                  return x == 203 ? std::array<int, 4>{255, 255, 255, 255}
                                  : std::array<int, 4>{0, 0, 0, 0};
              }));
    Rendered r = renderTest({textureDraw("line.png", 1, 1, 1, 0.5f, 0.5f)}, 40, 40, store);
    for (int y : {5, 20, 35}) {
        int sum = 0;
        for (int x = 0; x < 40; ++x) sum += pixel(r, x, y)[0];
        EXPECT_NEAR(sum, 255 / 10, 6) << "row " << y << ": the line's light, a tenth of it";
    }
}

TEST(Texture, AFileThatCannotBeReadIsLeftOutWithAWarning) {
    TextureStore store;
    Rendered r = renderTest({textureDraw("/no/such/file.png", 1, 1, 1, 0.5f, 0.5f)}, 2, 2, store);
    EXPECT_EQ(pixel(r, 0, 0), black);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("/no/such/file.png"), std::string::npos);
    // An id the host never handed out has no file and draws nothing, quietly.
    r = renderTest({textureDraw("", 1, 1, 1, 0.5f, 0.5f)}, 2, 2, store);
    EXPECT_TRUE(r.warnings.empty());
}

TEST(Texture, AFileChangedOnDiskIsReadAnewAndAFrameLaidOutKeepsItsImage) {
    const std::string file = testing::TempDir() + "zvk_changing_texture.png";
    int version = 0;
    auto write = [&](const std::string& bytes) {
        ASSERT_TRUE(writeFile(file, bytes));
        // A new time for each version, even where the file system counts coarse ticks.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::seconds(++version));
    };
    auto plainPng = [](std::array<int, 4> c) {
        return encodePng(makeTestImage(2, 2, [c](int, int) { return c; }));
    };
    TextureStore store;
    const std::vector<Draw> draws = {textureDraw(file, 1, 1, 1, 0.5f, 0.5f)};
    write(plainPng({255, 0, 0, 255}));
    EXPECT_EQ(pixel(renderTest(draws, 2, 2, store), 0, 0), red);
    RenderOptions options;
    options.width = options.height = 2;
    options.backdrop = Backdrop::None;
    Rendered laidOut = layoutFrame(draws, options, store);

    write(plainPng({0, 0, 255, 255}));
    EXPECT_EQ(pixel(renderTest(draws, 2, 2, store), 0, 0), blue);
    paintFrame(laidOut, {0, 0, 2, 2});
    EXPECT_EQ(pixel(laidOut, 0, 0), red) << "laid out before the change";

    write("half a PNG");
    Rendered broken = renderTest(draws, 2, 2, store);
    EXPECT_EQ(pixel(broken, 0, 0), black);
    EXPECT_EQ(broken.warnings.size(), 1u);
    EXPECT_TRUE(renderTest(draws, 2, 2, store).warnings.empty()) << "warned once a version";

    write(plainPng({0, 255, 0, 255}));
    EXPECT_EQ(pixel(renderTest(draws, 2, 2, store), 0, 0), green);
    std::filesystem::remove(file);
}

TEST(Rectangle, EdgesTakeThePixelsWhoseCentresLieInside) {
    struct Case {
        float x, width;  // on an 8-pixel row
        int first, last; // covered pixels, inclusive; first > last for none
    };
    const Case cases[] = {
        {0.5f, 0.5f, 2, 5},  // 2.0 .. 6.0
        {0.5f, 0.4f, 2, 5},  // 2.4 .. 5.6: centres 2.5 .. 5.5
        {0.5f, 0.35f, 3, 4}, // 2.6 .. 5.4
        {0.0f, 0.5f, 0, 1},  // off the left edge, cut there
        {1.0f, 0.25f, 7, 7}, // 7.0 .. 9.0
        {0.5f, 0.0f, 1, 0},  // no width
        {0.5f, 0.1f, 4, 3},  // 3.6 .. 4.4: no centre inside
    };
    for (const Case& c : cases) {
        TextureStore store;
        Rendered r = renderTest({rectDraw(c.x, 0.5f, c.width, 1.0f, white)}, 8, 1, store);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixel(r, x, 0), (x >= c.first && x <= c.last) ? white : black)
                << "x " << c.x << " width " << c.width << " pixel " << x;
    }
    // Alpha blends over what lies below; later rectangles above earlier ones.
    TextureStore store;
    Rendered r = renderTest(
        {rectDraw(0.5f, 0.5f, 1, 1, white), rectDraw(0.5f, 0.5f, 1, 1, red, 128)}, 2, 2, store);
    EXPECT_EQ(pixel(r, 0, 0), (Rgb{255, 127, 127}));
}

} // namespace

namespace {

TEST(Texture, AnAspectOtherThanThePicturesIsDrawnAsAskedAndWarnedAbout) {
    // A run made for 16:9 drawn on a 2:1 picture: the square comes out 8 x 7.1, not 8 x 8.
    TextureStore store;
    store.add("w.png", makeTestImage(8, 8, [](int, int) {
                  return std::array<int, 4>{255, 255, 255, 255};
              }));
    Rendered r = renderTest({textureDraw("w.png", 1, 0.25f, 0.25f, 0.5f, 0.5f, 0, 16.0f / 9)}, 32,
                            16, store);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("aspect 1.778"), std::string::npos) << r.warnings[0];
    const Placement& p = r.textures.at(0).placement;
    EXPECT_FLOAT_EQ(p.width, 8.0f);
    EXPECT_NEAR(p.height, 0.25f * 16 / 9 * 16, 1e-4) << "7.1 rows: sizeY x the aspect asked x H";
    // With the matching aspect: no warning.
    r = renderTest({textureDraw("w.png", 1, 0.25f, 0.25f, 0.5f, 0.5f, 0, 2.0f)}, 32, 16, store);
    EXPECT_TRUE(r.warnings.empty());
}

} // namespace
