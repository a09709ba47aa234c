/*
 * Places a texture request on the screen, prepares its image at the shown size and blends it in.
 * The store decodes files, compares their stamps and caches premultiplied copies by size. Drawing
 * walks the screen pixels the turned picture can touch and samples the picture at each. The
 * bounds, the point lookup and the sampler take their sine and cosine from one helper, so they
 * must keep to the same direction of turn.
 */
#include "texture_layer.h"

#include "render_facts.h"

#include <cmath>

Placement placeTexture(const TextureDraw& d, int W, int H) {
    Placement p;
    p.width = facts::textureWidthPx(d.sizeX, float(W));
    p.height = facts::textureHeightPx(d.sizeY, d.aspect, float(H));
    p.pivotX = d.posX * W;
    p.pivotY = d.posY * H;
    p.centreX = d.centreX;
    p.centreY = d.centreY;
    p.rotation = d.rotation;
    return p;
}

// Picture pixels (u, v) to screen pixels, and back: turn by the rotation about the pivot.
static void turn(const Placement& p, double& c, double& s) {
    double a = double(p.rotation) * facts::turnRadians;
    c = std::cos(a);
    s = std::sin(a);
}

Box placementBounds(const Placement& p) {
    double c, s;
    turn(p, c, s);
    // The picture's edges measured from the pivot: 100 wide with centreX 0.5 runs from -50 to 50.
    // The four corners are enough, as a turned rectangle's extremes lie there.
    const double u0 = -p.centreX * p.width, u1 = u0 + p.width;
    const double v0 = -p.centreY * p.height, v1 = v0 + p.height;
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (double u : {u0, u1})
        for (double v : {v0, v1}) {
            // Clockwise on a screen whose y grows downwards.
            double x = p.pivotX + u * c - v * s, y = p.pivotY + u * s + v * c;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    return {int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)),
            int(std::ceil(maxY))};
}

Box uprightBounds(const Placement& p) {
    Placement upright = p;
    upright.rotation = 0;
    return placementBounds(upright);
}

void screenToImage(const Placement& p, float x, float y, int imageWidth, int imageHeight,
                   float& imageX, float& imageY) {
    double c, s;
    turn(p, c, s);
    const double dx = x - p.pivotX, dy = y - p.pivotY;
    // The inverse of the turn in placementBounds. Unturned, a point 32 right of the pivot, in a
    // picture 128 wide with centreX 0.5 and an image 256 wide, gives (32 / 128 + 0.5) * 256 = 192.
    // The placed size must not be zero.
    const double u = dx * c + dy * s, v = -dx * s + dy * c;
    imageX = float((u / p.width + p.centreX) * imageWidth);
    imageY = float((v / p.height + p.centreY) * imageHeight);
}

const Image* TextureStore::original(const std::string& file) {
    auto it = decoded_.find(file);
    auto failed = failed_.find(file);
    if (it != decoded_.end() && it->second.given) return &it->second.image;
    // Taken before the file is read, so a change during the read leaves an older stamp behind and
    // the next call decodes again.
    const FileStamp stamp = fileStamp(file);
    if (it != decoded_.end()) {
        if (it->second.stamp == stamp) return &it->second.image;
        decoded_.erase(it);
    }
    if (failed != failed_.end()) {
        // The same failed version costs no second read and no second warning; a new stamp gets
        // another try.
        if (failed->second == stamp) return nullptr;
        failed_.erase(failed);
    }
    Image image;
    std::string error;
    if (!loadPng(file, image, error)) {
        failed_[file] = stamp;
        warnings_.push_back("texture \"" + file + "\" not drawn: " + error);
        return nullptr;
    }
    Decoded& d = decoded_[file];
    d.image = std::move(image);
    d.stamp = stamp;
    return &d.image;
}

void TextureStore::add(const std::string& file, Image image) {
    Decoded& d = decoded_[file];
    // Drops the shown sizes too, as they were made from the earlier image.
    d = Decoded{};
    d.image = std::move(image);
    d.given = true;
}

static SampledImage premultiply(const Image& image) {
    SampledImage s;
    s.width = image.width;
    s.height = image.height;
    s.rgba.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        float a = image.pixels[i + 3] / 255.0f;
        // Weighted by opacity, so that mixing a clear texel with its neighbour brings in none of
        // the clear one's hidden colour.
        for (int k = 0; k < 3; ++k) s.rgba[i + k] = image.pixels[i + k] / 255.0f * a;
        s.rgba[i + 3] = a;
    }
    return s;
}

std::shared_ptr<const SampledImage> TextureStore::shown(const std::string& file, float width,
                                                        float height) {
    const Image* image = original(file);
    if (!image) return nullptr;
    // Downscaled to the shown size first, so the bilinear turn that follows reads texels
    // about one screen pixel apart and no stroke falls between two samples.
    int w = std::max(1, int(std::lround(width))), h = std::max(1, int(std::lround(height)));
    bool shrink = w < image->width || h < image->height;
    // Enlargements share one cache entry at the image's own size. When just one side shrinks, the
    // copy takes the shown size on both.
    if (!shrink) w = image->width, h = image->height;
    auto& sizes = decoded_[file].shown;
    std::shared_ptr<const SampledImage>& s = sizes[(long long)w << 32 | (long long)h];
    if (!s)
        s = std::make_shared<const SampledImage>(
            premultiply(shrink ? resizeImage(*image, w, h) : *image));
    return s;
}

// The image is held by reference and must outlive the sampler. An empty placement keeps the texel
// factors at 1 instead of dividing by zero.
LayerSampler::LayerSampler(const SampledImage& image_, const Placement& p_) : image(image_), p(p_) {
    turn(p, c, s);
    if (p.width > 0 && p.height > 0) {
        texelsX = image.width / double(p.width);
        texelsY = image.height / double(p.height);
    }
}

void drawTextureLayer(Canvas& canvas, const SampledImage& image, const Placement& p,
                      const float colour[4], std::vector<float>* transmittance) {
    if (p.width <= 0 || p.height <= 0 || image.width == 0 || image.height == 0) return;
    const Box box = intersect(placementBounds(p), canvas.bounds());
    const LayerSampler layer(image, p);
    for (int py = box.y0; py < box.y1; ++py)
        for (int px = box.x0; px < box.x1; ++px) {
            float v4[4];
            if (!layer.at(px, py, v4)) continue;
            const float a = v4[3] * colour[3];
            if (a <= 0.0f) continue;
            // The samples are premultiplied, so the colour's opacity has to scale r, g and b as
            // well. A sample alpha of 0.8 with colour[3] at 0.5 gives a = 0.4, and the
            // transmittance is multiplied by 0.6.
            blendPremultiplied(canvas.at(px, py), v4[0] * colour[0] * colour[3],
                               v4[1] * colour[1] * colour[3], v4[2] * colour[2] * colour[3], a);
            if (transmittance) (*transmittance)[canvas.index(px, py)] *= 1.0f - a;
        }
}
