#include "telemetry/pattern_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bytes that machine code is full of: REX prefixes, MOV/LEA/CALL/JCC opcodes, ModRM and
// SIB bytes of stack addressing, and the zero and all-ones of immediates. An anchor among
// these would stop the fast loop on nearly every block.
static bool commonInCode(unsigned char b) {
    static const unsigned char common[] = {0x00, 0xFF, 0x48, 0x49, 0x4C, 0x4D, 0x8B, 0x89, 0x8D,
                                           0x24, 0x44, 0x54, 0x74, 0x0F, 0xE8, 0x85, 0x84, 0xC0,
                                           0xC3, 0xCC, 0x01, 0x08, 0x10, 0x20, 0x41, 0x45};
    for (unsigned char c : common)
        if (b == c) return true;
    return false;
}

static bool matchesAt(const unsigned char* p, const unsigned char* bytes, const char* mask,
                      size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (mask[i] == 'x' && p[i] != bytes[i]) return false;
    return true;
}

// Candidate start positions p..p+15 where both anchors match, as a 16-bit mask.
#if defined(__SSE2__)
static inline __m128i anchorHits(const unsigned char* p, size_t a0, size_t a1, __m128i w0,
                                 __m128i w1) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + a0));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + a1));
    return _mm_and_si128(_mm_cmpeq_epi8(x, w0), _mm_cmpeq_epi8(y, w1));
}
#endif

const unsigned char* findPatternIn(const unsigned char* data, size_t size,
                                   const unsigned char* bytes, const char* mask) {
    size_t n = std::strlen(mask);
    if (n == 0 || !data || size < n) return nullptr;
    const size_t lastStart = size - n;

    // Two anchors: fixed bytes, the uncommon ones first, in pattern order. A pattern with a
    // single fixed byte uses it twice.
    size_t anchor[2];
    int anchors = 0;
    for (int pass = 0; pass < 2 && anchors < 2; ++pass)
        for (size_t i = 0; i < n && anchors < 2; ++i)
            if (mask[i] == 'x' && commonInCode(bytes[i]) == (pass == 1)) anchor[anchors++] = i;
    if (anchors == 0) return data; // all wildcards: the first position matches
    if (anchors == 1) anchor[1] = anchor[0];

    size_t p = 0;
#if defined(__SSE2__)
    const size_t a0 = anchor[0], a1 = anchor[1];
    const size_t reach = (a0 > a1 ? a0 : a1) + 64; // bytes one step reads past p
    const __m128i w0 = _mm_set1_epi8(static_cast<char>(bytes[a0]));
    const __m128i w1 = _mm_set1_epi8(static_cast<char>(bytes[a1]));
    // Sixty-four start positions per step and one branch; every load stays inside the
    // buffer, and the rare step with a candidate sorts it out exactly.
    while (p + reach <= size) {
        __m128i h0 = anchorHits(data + p, a0, a1, w0, w1);
        __m128i h1 = anchorHits(data + p + 16, a0, a1, w0, w1);
        __m128i h2 = anchorHits(data + p + 32, a0, a1, w0, w1);
        __m128i h3 = anchorHits(data + p + 48, a0, a1, w0, w1);
        __m128i any = _mm_or_si128(_mm_or_si128(h0, h1), _mm_or_si128(h2, h3));
        if (_mm_movemask_epi8(any)) {
            uint64_t hits =
                static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(h0))) |
                static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(h1))) << 16 |
                static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(h2))) << 32 |
                static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(h3))) << 48;
            while (hits) {
                size_t at = p + static_cast<size_t>(__builtin_ctzll(hits));
                if (at > lastStart) return nullptr; // later starts would run past the end
                if (matchesAt(data + at, bytes, mask, n)) return data + at;
                hits &= hits - 1;
            }
        }
        p += 64;
    }
#endif
    for (; p <= lastStart; ++p)
        if (matchesAt(data + p, bytes, mask, n)) return data + p;
    return nullptr;
}
