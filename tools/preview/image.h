// Pictures in memory and as PNG files, through stb: decoding, encoding and a good
// downscale. Parsers work on bytes; the file functions wrap them.
#pragma once

#include <string>
#include <vector>

// 8 bits a channel, rows top to bottom, straight (not premultiplied) alpha when there is
// an alpha channel. `channels` is 3 (RGB) or 4 (RGBA).
struct Image {
    int width = 0, height = 0, channels = 4;
    std::vector<unsigned char> pixels;

    unsigned char* at(int x, int y) { return &pixels[(size_t(y) * width + x) * channels]; }
    const unsigned char* at(int x, int y) const {
        return &pixels[(size_t(y) * width + x) * channels];
    }
};

Image makeImage(int width, int height, int channels);

// Any PNG, as RGBA. False with a reason when the bytes are no PNG stb can read.
bool decodePng(const std::string& bytes, Image& out, std::string& error);
std::string encodePng(const Image& image);

bool readFile(const std::string& path, std::string& out);
bool writeFile(const std::string& path, const std::string& bytes);
bool loadPng(const std::string& path, Image& out, std::string& error);
bool savePng(const std::string& path, const Image& image);

// The RGBA image at a new size, filtered with each pixel weighted by its alpha, so a
// transparent neighbour darkens no edge and fine strokes keep their weight.
Image resizeImage(const Image& image, int width, int height);
