#include "image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>

Image makeImage(int width, int height, int channels) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.assign(size_t(width) * height * channels, 0);
    return image;
}

bool decodePng(const std::string& bytes, Image& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG";
        return false;
    }
    out.width = w;
    out.height = h;
    out.channels = 4;
    out.pixels.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return true;
}

static void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

std::string encodePng(const Image& image) {
    // No filter before the deflate: stb's choice among the five, row by row, takes half the
    // time of writing a picture, and on these (gauges over a dim backdrop) saves nothing.
    stbi_write_force_png_filter = 0;
    std::string bytes;
    stbi_write_png_to_func(appendBytes, &bytes, image.width, image.height, image.channels,
                           image.pixels.data(), image.width * image.channels);
    return bytes;
}

bool readFile(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool loadPng(const std::string& path, Image& out, std::string& error) {
    std::string bytes;
    if (!readFile(path, bytes)) {
        error = "cannot read the file";
        return false;
    }
    return decodePng(bytes, out, error);
}

bool savePng(const std::string& path, const Image& image) {
    std::string bytes = encodePng(image);
    return !bytes.empty() && writeFile(path, bytes);
}

Image resizeImage(const Image& image, int width, int height) {
    Image out = makeImage(width, height, 4);
    // Stored values filtered as they are (no sRGB decode), as a card's mipmaps of a plain
    // texture are; the alpha weighting keeps transparent texels' colour out of the edges.
    stbir_resize_uint8_generic(image.pixels.data(), image.width, image.height, image.width * 4,
                               out.pixels.data(), width, height, width * 4, 4, 3, 0,
                               STBIR_EDGE_ZERO, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR,
                               nullptr);
    return out;
}
