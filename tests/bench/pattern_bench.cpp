// How fast the entity-pool scan runs over real machine code, against memchr.
//
// Fills 128 MiB with the executable sections of the largest shared libraries on this
// machine (repeated), plants the pattern once near the end, and times the scan, the
// byte-by-byte loop that restarts after a broken partial match, and memchr for a byte the
// buffer does not hold. Prints last: "bench: pattern_scan ratio_to_memchr=R", where R is
// memchr's time over the scan's (1.0: as fast as memchr).
#include "telemetry/pattern_scan.h"
#include "telemetry/vehicle_memory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Reads the whole file, then walks its section headers and joins the bytes of the sections that
// hold code. A file that is not 64-bit x86-64 ELF gives an empty vector, not an error, so the
// caller can pass it any file it meets.
static std::vector<unsigned char> executableSections(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> elf((std::istreambuf_iterator<char>(in)), {});
    std::vector<unsigned char> code;
    // The size is tested first, so the magic and the header copy below stay inside the buffer.
    if (elf.size() < sizeof(Elf64_Ehdr) || std::memcmp(elf.data(), ELFMAG, SELFMAG) != 0)
        return code;
    Elf64_Ehdr header;
    std::memcpy(&header, elf.data(), sizeof header);
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_machine != EM_X86_64) return code;
    for (int i = 0; i < header.e_shnum; ++i) {
        size_t at = header.e_shoff + static_cast<size_t>(i) * header.e_shentsize;
        // The headers lie one after another, so once one runs past the end of the file the later
        // ones do too.
        if (at + sizeof(Elf64_Shdr) > elf.size()) break;
        Elf64_Shdr section;
        std::memcpy(&section, elf.data() + at, sizeof section);
        // Only PROGBITS sections have their contents in the file.
        if (!(section.sh_flags & SHF_EXECINSTR) || section.sh_type != SHT_PROGBITS) continue;
        if (section.sh_offset + section.sh_size > elf.size()) continue;
        code.insert(code.end(), elf.begin() + section.sh_offset,
                    elf.begin() + section.sh_offset + section.sh_size);
    }
    return code;
}

// Returns exactly `want` bytes of code, or ends the program if no library yields any.
static std::vector<unsigned char> realCode(size_t want) {
    std::vector<std::pair<uintmax_t, fs::path>> libraries;
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib", "/usr/local/lib"}) {
        std::error_code ec;
        // With an error code, a folder that is missing or cannot be read ends its own walk instead
        // of throwing.
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            // The search is for ".so" anywhere in the path, so versioned names such as libx.so.6
            // pass too.
            if (!it->is_regular_file(ec) || it->path().string().find(".so") == std::string::npos)
                continue;
            libraries.push_back({it->file_size(ec), it->path()});
        }
    }
    // Sorting through reverse iterators puts the largest first.
    std::sort(libraries.rbegin(), libraries.rend());
    std::vector<unsigned char> code;
    for (size_t i = 0; i < libraries.size() && code.size() < want; ++i) {
        std::vector<unsigned char> text = executableSections(libraries[i].second);
        code.insert(code.end(), text.begin(), text.end());
    }
    // Without this exit the fill loop below would step by zero and never end.
    if (code.empty()) {
        std::fprintf(stderr, "bench: no x86-64 shared libraries found\n");
        std::exit(1);
    }
    std::vector<unsigned char> buffer(want);
    // With 50 MiB of code and 128 wanted, copies start at 0, 50 and 100 MiB, and the last is cut
    // to 28.
    for (size_t at = 0; at < want; at += code.size())
        std::memcpy(buffer.data() + at, code.data(), std::min(code.size(), want - at));
    return buffer;
}

// The simple loop: one match index, restarted after the byte that broke a partial match.
static const unsigned char* restartingLoop(const unsigned char* data, size_t size,
                                           const unsigned char* bytes, const char* mask) {
    size_t n = std::strlen(mask), i = 0;
    for (size_t p = 0; p < size; ++p) {
        if (data[p] == bytes[i] || mask[i] == '?') {
            // The mask's end means p is on the match's last byte: with n = 14 and p = 113 the
            // match starts at 100.
            if (mask[i + 1] == '\0') return data + p - (n - 1);
            ++i;
        } else {
            // The byte that broke the match is not tried as a new start: looking for AAB in AAAB,
            // the third A resets i, B then fails against A, and the result is null.
            i = 0;
        }
    }
    return nullptr;
}

// Keeps the fastest run, since interruptions by the system only add time.
template <typename F> static double bestSeconds(int runs, F&& f) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        f();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

int main() {
    const size_t size = size_t(128) << 20;
    std::vector<unsigned char> image = realCode(size);

    // memchr needs a byte that is absent: take the rarest and replace it.
    size_t counts[256] = {};
    for (unsigned char b : image) ++counts[b];
    // A count of zero is fine: the replacement then changes nothing.
    int absent = static_cast<int>(std::min_element(counts, counts + 256) - counts);
    std::replace(image.begin(), image.end(), static_cast<unsigned char>(absent),
                 static_cast<unsigned char>(0x90));

    const unsigned char* bytes = entityPoolPattern.bytes;
    const char* mask = entityPoolPattern.mask;
    // The offset, 134213625, is odd and leaves 4103 bytes after the pattern's start, so a scan
    // covers nearly the whole buffer before it matches.
    size_t plantAt = size - 4096 - 7;
    // Planted after the replacement, which could otherwise alter the pattern's own bytes.
    std::memcpy(image.data() + plantAt, bytes, 14);
    const unsigned char* data = image.data();

    const unsigned char* found = nullptr;
    const void* none = nullptr;
    double tMemchr = bestSeconds(5, [&] { none = std::memchr(data, absent, size); });
    double tScan = bestSeconds(5, [&] { found = findPatternIn(data, size, bytes, mask); });
    const unsigned char* foundSlow = nullptr;
    double tLoop = bestSeconds(2, [&] { foundSlow = restartingLoop(data, size, bytes, mask); });

    // Checked before any figure is printed: memchr must have crossed the whole buffer, and the
    // scan must not have stopped at an earlier match.
    if (none || found != data + plantAt) {
        std::fprintf(stderr, "bench: wrong result (scan at %td, expected %zu)\n",
                     found ? found - data : -1, plantAt);
        return 1;
    }
    auto gbps = [&](double t) { return static_cast<double>(size) / t / 1e9; };
    std::printf("bench: 128 MiB of x86-64 code, pattern planted at %zu\n", plantAt);
    std::printf("bench: memchr            %7.2f ms  %6.2f GB/s\n", tMemchr * 1e3, gbps(tMemchr));
    std::printf("bench: pattern scan      %7.2f ms  %6.2f GB/s\n", tScan * 1e3, gbps(tScan));
    // A miss by this loop is only noted in the output and does not fail the run.
    std::printf("bench: restarting loop   %7.2f ms  %6.2f GB/s  ratio_to_memchr=%.3f%s\n",
                tLoop * 1e3, gbps(tLoop), tMemchr / tLoop,
                foundSlow == data + plantAt ? "" : " (missed the match)");
    // For example, 10 ms for memchr and 12.5 ms for the scan print 0.80.
    std::printf("bench: pattern_scan ratio_to_memchr=%.2f\n", tMemchr / tScan);
    return 0;
}
