// A game executable's version resource, built as windres lays one out (VS_VERSIONINFO with
// its VS_FIXEDFILEINFO and no string tables), for the world's versionResource:
//
//   simWorld().versionResource = versionResourceBlock(1, 0, 3586, 0);
#pragma once

#include <cstdint>
#include <string>

inline std::string versionResourceBlock(unsigned a, unsigned b, unsigned c, unsigned d) {
    std::string out;
    auto put16 = [&](unsigned v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8 & 0xFF);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(0);  // the length, filled in last
    put16(52); // VS_FIXEDFILEINFO
    put16(0);  // binary
    for (char c16 : std::string("VS_VERSION_INFO")) put16(static_cast<unsigned char>(c16));
    put16(0);
    put16(0); // padding to 4 bytes
    const uint32_t ms = a << 16 | (b & 0xFFFF), ls = c << 16 | (d & 0xFFFF);
    for (uint32_t field :
         {0xFEEF04BDu, 0x00010000u, ms, ls, ms, ls, 0x3Fu, 0u, 0x40004u, 1u, 0u, 0u, 0u})
        put32(field);
    out[0] = static_cast<char>(out.size() & 0xFF);
    out[1] = static_cast<char>(out.size() >> 8);
    return out;
}
