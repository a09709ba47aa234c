#include "png_samples.h"

namespace {

// CRC-32 and Adler-32 as PNG and zlib define them, of the tests' own: the files must not
// depend on the code they test.
uint32_t crc32Of(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32Of(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

// The stored blocks of a zlib stream, `block` bytes each.
std::string zlibBlocks(const std::string& raw, size_t block) {
    std::string z = "\x78\x01";
    size_t at = 0;
    do {
        const size_t n = raw.size() - at < block ? raw.size() - at : block;
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF), z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF), z += static_cast<char>(~n >> 8 & 0xFF);
        z += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    put32(z, adler32Of(raw));
    return z;
}

struct Format {
    uint32_t width, height;
    int depth, colour; // the header's bit depth and colour type
    bool interlaced = false;
};

int channels(int colour) {
    switch (colour) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    default: return 4;
    }
}

// A pattern that differs from pixel to pixel and channel to channel, as filters and the
// converter must carry it.
unsigned sampleAt(const Format& f, uint32_t x, uint32_t y, int c) {
    const unsigned most = (1u << f.depth) - 1;
    if (f.colour == 3) return (x + 3 * y) % 16 & most; // a palette index
    return (x * 37 + y * 11 + static_cast<unsigned>(c) * 73 + (x * y) % 7 * 19) & most;
}

// One scanline of the pixels x0, x0 + step, ... of row y: the filter byte (none), then the
// samples packed as the depth says (below 8 bits many to a byte, 16 bits big-endian).
std::string scanline(const Format& f, uint32_t y, uint32_t x0, uint32_t step) {
    std::string line(1, '\0');
    unsigned bits = 0, used = 0;
    for (uint32_t x = x0; x < f.width; x += step)
        for (int c = 0; c < channels(f.colour); ++c) {
            const unsigned v = sampleAt(f, x, y, c);
            if (f.depth == 16) {
                line += static_cast<char>(v >> 8), line += static_cast<char>(v & 0xFF);
            } else if (f.depth == 8) {
                line += static_cast<char>(v);
            } else {
                bits = bits << f.depth | v;
                used += static_cast<unsigned>(f.depth);
                if (used == 8) line += static_cast<char>(bits), bits = used = 0;
            }
        }
    if (used) line += static_cast<char>(bits << (8 - used));
    return line;
}

// The image's scanlines as the file stores them: row by row, or the seven passes of
// Adam7, each a smaller image of its own (an empty pass has no scanlines at all).
std::string scanlines(const Format& f) {
    std::string raw;
    if (!f.interlaced) {
        for (uint32_t y = 0; y < f.height; ++y) raw += scanline(f, y, 0, 1);
        return raw;
    }
    static const uint32_t pass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : pass) {
        if (p[0] >= f.width) continue;
        for (uint32_t y = p[1]; y < f.height; y += p[3]) raw += scanline(f, y, p[0], p[2]);
    }
    return raw;
}

std::string header(const Format& f) {
    std::string data;
    put32(data, f.width);
    put32(data, f.height);
    data += static_cast<char>(f.depth), data += static_cast<char>(f.colour);
    data += '\0', data += '\0', data += static_cast<char>(f.interlaced ? 1 : 0);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunkOf("IHDR", data);
}

std::string png(const Format& f, const std::string& beforeData, const std::string& stream) {
    return header(f) + beforeData + pngChunkOf("IDAT", stream) + pngChunkOf("IEND", "");
}

std::string sound(const Format& f, const std::string& beforeData = "") {
    return png(f, beforeData, zlibStored(scanlines(f)));
}

// Sixteen greys for the palette images, and four of them partly see-through.
std::string palette() {
    std::string p;
    for (int i = 0; i < 16; ++i) p += std::string(3, static_cast<char>(i * 17));
    return pngChunkOf("PLTE", p) + pngChunkOf("tRNS", std::string("\x00\x40\x80\xC0", 4));
}

const Format rgba{16, 16, 8, 6};

} // namespace

std::string pngChunkOf(const char* type, const std::string& data) {
    std::string c;
    put32(c, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    c += body;
    put32(c, crc32Of(body));
    return c;
}

std::string zlibStored(const std::string& raw) { return zlibBlocks(raw, 65535); }

std::vector<PngSample> pngSamples() {
    const std::string stream = zlibBlocks(scanlines(rgba), 256);
    // The second block's header says block type 3, which deflate does not have: the first
    // 256 bytes inflate, then the stream is broken.
    std::string corrupt = stream;
    corrupt[2 + 5 + 256] = '\x07';
    return {
        {"rgba", sound(rgba), true, false, "8-bit RGBA, 16 x 16"},
        {"rgba16", sound({8, 8, 16, 6}), true, false, "16-bit RGBA"},
        {"interlaced", sound({13, 11, 8, 6, true}), true, false, "Adam7 interlaced, 13 x 11"},
        {"grey_alpha", sound({12, 12, 8, 4}), true, false, "8-bit grey with alpha"},
        {"palette_alpha", sound({10, 10, 4, 3}, palette()), true, false,
         "4-bit palette with transparency"},
        {"wide", sound({40, 10, 8, 6}), true, false, "not square, 40 x 10"},
        {"one_pixel", sound({1, 1, 8, 6}), true, false, "1 x 1"},
        {"corrupt_deflate", png(rgba, "", corrupt), false, false,
         "a deflate block of a type that does not exist"},
        {"cut_stream", png(rgba, "", stream.substr(0, stream.size() / 2)), false, false,
         "the image data chunk ends half-way through its compressed stream"},
        {"no_image_data", header(rgba) + pngChunkOf("IEND", ""), false, true,
         "no image data chunk"},
        {"no_palette", sound({16, 16, 8, 3}), false, true, "a palette image without its palette"},
    };
}

std::string pngSample(const std::string& name) {
    for (const PngSample& s : pngSamples())
        if (name == s.name) return s.bytes;
    return "";
}

std::string damageImageData(const std::string& png) {
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = be32(at);
        if (length > png.size() - at - 12) return "";
        if (png.compare(at + 4, 4, "IDAT") == 0) {
            if (length < 16) return "";
            std::string damaged = png;
            // The first deflate block's type, the two bits after the zlib header's two bytes
            // and the block's last-block bit, set to 3, which deflate does not have. Bytes
            // turned over further in may go unseen: a decoder that has all its rows stops
            // there, checksum or not.
            damaged[at + 8 + 2] |= '\x06';
            const std::string body = damaged.substr(at + 4, 4 + length);
            std::string crc;
            put32(crc, crc32Of(body));
            damaged.replace(at + 8 + length, 4, crc);
            return damaged;
        }
        at += 12 + length;
    }
    return "";
}
