// Texture requests onto the screen: where one lands (placement), the image at the size it
// is shown (a store that decodes each version of a file once and keeps each shown size),
// and the drawing itself with bilinear sampling about the pivot.
#pragma once

#include "canvas.h"
#include "file_stamp.h"
#include "sim/world.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Premultiplied RGBA, floats 0..1.
struct SampledImage {
    int width = 0, height = 0;
    std::vector<float> rgba;
};

// Where a request lands, in screen pixels.
struct Placement {
    float width = 0, height = 0;    // the unturned picture's size
    float pivotX = 0, pivotY = 0;   // the pivot's screen position
    float centreX = 0, centreY = 0; // the pivot, as fractions of the picture
    float rotation = 0;             // turns, clockwise
};
Placement placeTexture(const TextureDraw& draw, int screenWidth, int screenHeight);
// The pixels the turned picture can touch.
Box placementBounds(const Placement& p);
// The pixels the picture would cover unturned: where a gauge layer lies, whatever its
// needle's angle.
Box uprightBounds(const Placement& p);
// A screen point in the picture's own pixels, for a picture `imageWidth` x `imageHeight`.
void screenToImage(const Placement& p, float x, float y, int imageWidth, int imageHeight,
                   float& imageX, float& imageY);

class TextureStore {
  public:
    // The file's image brought to the shown size (downscaled when larger, kept when not),
    // or nullptr when the file cannot be read or decoded; each such version of a file is
    // warned about once in warnings(). Shared, so a frame laid out keeps its images while
    // the store moves on to a newer version of the file.
    std::shared_ptr<const SampledImage> shown(const std::string& file, float width, float height);
    // The file's decoded image, or nullptr. A file that changed since it was decoded (its
    // size or time, file_stamp.h) is decoded anew, with every shown size.
    const Image* original(const std::string& file);
    // An image given by hand under a file name, as if decoded from it; never read again.
    void add(const std::string& file, Image image);
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    struct Decoded {
        Image image;
        FileStamp stamp;
        bool given = false;
        std::map<long long, std::shared_ptr<const SampledImage>> shown; // by width << 32 | height
    };
    std::map<std::string, Decoded> decoded_;
    std::map<std::string, FileStamp> failed_; // the version that could not be decoded
    std::vector<std::string> warnings_;
};

// Reads a placed picture at screen pixels: its premultiplied colour there, bilinear about the
// pivot, as drawing it blends it. Made once per placement; at() is cheap.
struct LayerSampler {
    LayerSampler(const SampledImage& image, const Placement& p);
    // False where the picture is clear (the four texels around the pixel's centre are).
    bool at(int px, int py, float rgba[4]) const {
        const double dx = px + 0.5 - p.pivotX, dy = py + 0.5 - p.pivotY;
        const double u = dx * c + dy * s + p.centreX * p.width;
        const double v = -dx * s + dy * c + p.centreY * p.height;
        const double fx = u * texelsX - 0.5, fy = v * texelsY - 0.5;
        if (fx <= -1.0 || fy <= -1.0 || fx >= image.width || fy >= image.height) return false;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const float ax = float(fx - x0), ay = float(fy - y0);
        const float *t00 = texel(x0, y0), *t10 = texel(x0 + 1, y0);
        const float *t01 = texel(x0, y0 + 1), *t11 = texel(x0 + 1, y0 + 1);
        // Most of a needle's or a dial's square is clear: nothing to blend there.
        if (t00[3] == 0.0f && t10[3] == 0.0f && t01[3] == 0.0f && t11[3] == 0.0f) return false;
        for (int k = 0; k < 4; ++k)
            rgba[k] = (t00[k] * (1 - ax) + t10[k] * ax) * (1 - ay) +
                      (t01[k] * (1 - ax) + t11[k] * ax) * ay;
        return true;
    }

    const SampledImage& image;
    Placement p;
    double c = 1, s = 0, texelsX = 1, texelsY = 1;

  private:
    const float* texel(int x, int y) const {
        static const float clear[4] = {0, 0, 0, 0};
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return clear;
        return &image.rgba[(size_t(y) * image.width + x) * 4];
    }
};

// Draws the picture with colour (r, g, b, a) multiplying it. When `transmittance` is given
// (one float per screen pixel), each pixel's value is multiplied by 1 - the layer's
// opacity there, so it ends as the share of what lies below that still shows.
void drawTextureLayer(Canvas& canvas, const SampledImage& image, const Placement& p,
                      const float colour[4], std::vector<float>* transmittance);
