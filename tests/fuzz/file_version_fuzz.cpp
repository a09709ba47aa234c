// The game's file version from any bytes: nothing outside the buffer is read (it is a heap
// block of exactly its size, so the address sanitizer sees any read past its end), and a
// version is only ever taken from a block that holds a whole fixed info with its signature.
#include "fuzz_check.h"
#include "telemetry/file_version.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(block.get(), data, size);
    const FileVersion v = parseFileVersion(size ? block.get() : nullptr, size);
    if (!v.known) return 0;
    // A version read means: a header, the key, the fixed info within both the block's own
    // length and the buffer, and the signature where the fixed info starts.
    FUZZ_CHECK(size >= 92, "a version from a buffer too short to hold one");
    const size_t length = static_cast<size_t>(data[0] | data[1] << 8);
    FUZZ_CHECK(length <= size && length >= 92, "a version from a block whose length is wrong");
    const uint8_t signature[4] = {0xBD, 0x04, 0xEF, 0xFE};
    FUZZ_CHECK(std::memcmp(data + 40, signature, 4) == 0, "a version without its signature");
    FUZZ_CHECK(v.a <= 0xFFFF && v.b <= 0xFFFF && v.c <= 0xFFFF && v.d <= 0xFFFF,
               "a version field wider than 16 bits");
    return 0;
}
