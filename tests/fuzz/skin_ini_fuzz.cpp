// skin.ini's reader on any bytes.
//
// Reading never faults. Every value taken lies in its key's range (a colour whole), no key is
// taken twice, the needle's two angles are never equal, and every problem's key and value are
// printable text that the log can carry.
#include "fuzz_check.h"
#include "gauge/skin_ini.h"

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SkinIni ini = parseSkinIni({reinterpret_cast<const char*>(data), size});
    for (size_t i = 0; i < skinKeyCount; ++i) {
        if (!ini.present[i]) continue;
        const SkinValueRange range = skinValueRange(skinKeys[i].kind);
        const float v = ini.values[i];
        FUZZ_CHECK(v >= range.low && v <= range.high, "a value taken lies in its range");
        FUZZ_CHECK(!range.whole || v == static_cast<float>(static_cast<int>(v)),
                   "a colour taken is whole");
    }
    FUZZ_CHECK(!(ini.given(SkinKey::rest_angle) && ini.given(SkinKey::full_angle) &&
                 ini.value(SkinKey::rest_angle) == ini.value(SkinKey::full_angle)),
               "the needle moves");
    FUZZ_CHECK(ini.problemCount <= SkinIni::maxProblems, "problems within their room");
    for (const SkinIniProblem& p : ini.problemList()) {
        for (const char* text : {p.key, p.value}) {
            const size_t n = strnlen(text, 64);
            FUZZ_CHECK(n < 33, "a problem's text ends within its field");
            for (size_t i = 0; i < n; ++i)
                FUZZ_CHECK(text[i] >= 0x20 && text[i] < 0x7F, "a problem's text is printable");
        }
        char line[200];
        FUZZ_CHECK(std::strlen(skinIniProblemText(p, line, sizeof line)) < sizeof line,
                   "the log's text is ended");
    }
    return 0;
}
