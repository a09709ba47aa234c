// Byte-pattern search over a buffer, with a mask: 'x' the byte must match, '?' any byte.
//
//   const unsigned char* m = findPatternIn(image, size, bytes, "xxx????xxxxxxx");
//
// Returns the first position where the whole pattern matches, or nullptr; never reads
// outside [data, data + size), also for a match the end would cut off. Anchors on the
// pattern's least common fixed bytes (for x86-64 code) and tests sixty-four start positions
// per step with SSE2 (four 16-byte compares), so it runs near memory speed where the
// pattern's first bytes are among the commonest in the image.
#pragma once

#include <cstddef>

const unsigned char* findPatternIn(const unsigned char* data, size_t size,
                                   const unsigned char* bytes, const char* mask);
