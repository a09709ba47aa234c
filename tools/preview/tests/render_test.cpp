// Painting part of the screen: a picture cropped around the gauge paints only that part,
// and must come out as the same pixels as the whole screen painted and cropped.
#include "preview_test_support.h"

namespace {

TEST(Render, APartOfTheScreenPaintsAsTheWholeScreenDoes) {
    TextureStore store;
    // A ring, so that the texture has see-through and opaque pixels, turned so that it
    // reaches past its upright box.
    store.add("ring.png", makeTestImage(64, 64, [](int x, int y) {
                  const int dx = x - 32, dy = y - 32, d = dx * dx + dy * dy;
                  const int a = d < 900 && d > 400 ? 230 : 0;
                  return std::array<int, 4>{200, 120, 40, a};
              }));
    const std::vector<Draw> draws = {
        rectDraw(0.7f, 0.7f, 0.2f, 0.1f, {0, 0, 0}, 190),
        textDraw("~r~4", 0.72f, 0.68f, 0.6f, {255, 255, 255}, true, 20),
        textureDraw("ring.png", 5, 0.2f, 0.2f, 0.7f, 0.7f, 0.125f, 16.0f / 9),
    };
    RenderOptions options;
    options.width = 320;
    options.height = 180;
    const Rendered whole = renderFrame(draws, options, store);
    for (const Box part : {Box{200, 90, 300, 170}, Box{-10, -10, 400, 400}, Box{0, 0, 1, 1}}) {
        Rendered r = layoutFrame(draws, options, store);
        paintFrame(r, part);
        const Box held = intersect(part, whole.canvas.bounds());
        ASSERT_EQ(r.canvas.bounds().x0, held.x0);
        ASSERT_EQ(r.canvas.bounds().y1, held.y1);
        int differing = 0;
        for (int y = held.y0; y < held.y1; ++y)
            for (int x = held.x0; x < held.x1; ++x) {
                for (int k = 0; k < 3; ++k)
                    differing += r.canvas.at(x, y)[k] != whole.canvas.at(x, y)[k];
                differing += r.transmittance[r.canvas.index(x, y)] !=
                             whole.transmittance[whole.canvas.index(x, y)];
            }
        EXPECT_EQ(differing, 0) << "part x " << part.x0 << ".." << part.x1;
        const Image a = canvasToImage(r.canvas, held), b = canvasToImage(whole.canvas, held);
        EXPECT_EQ(a.pixels, b.pixels);
    }
}

} // namespace
