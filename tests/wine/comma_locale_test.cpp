// The plugin's numbers in files under a locale whose decimal separator is a comma, as a game
// may set one for its whole process: msvcrt's own setlocale(LC_ALL, "German"), which Wine
// has. The test first proves the locale took (setlocale answered, localeconv says ',', and
// strtof and printf, which follow the locale, use the comma), then reads skin.ini through the
// plugin's own reader (0.5 is 0.5, "0,5" is still refused, and a refused angle is named with
// a point) and writes and reads back a line of the history of past times (its seconds keep
// their point, so the line keeps its six fields).
//
//   comma_locale_test
//
// Ends with "N passed, M failed".
#include "gauge/skin_ini.h"
#include "tests/wine/wine_check.h"
#include "timing/times_csv.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main() {
    const char* taken = std::setlocale(LC_ALL, "German");
    check(taken != nullptr, "setlocale(LC_ALL, \"German\") answers");
    if (!taken) return reportChecks("comma_locale");
    std::printf("locale: %s\n", taken);
    const lconv* conv = std::localeconv();
    check(conv && std::strcmp(conv->decimal_point, ",") == 0, "the locale's decimal point is ','");
    char* end = nullptr;
    const float trap = std::strtof("0.5", &end);
    check(trap == 0.0f && *end == '.', "strtof under the locale stops at the point (the trap)");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.3f", 5.065);
    check(std::strcmp(printed, "5,065") == 0, "printf under the locale writes a comma (the trap)");

    const SkinIni ini =
        parseSkinIni("[skin]\r\nspeed_y=0.5 ; x\r\ngear_x=-0.125\r\nunit_y=0,5\r\n");
    check(ini.given(SkinKey::speed_y) && ini.value(SkinKey::speed_y) == 0.5f,
          "speed_y=0.5 reads 0.5 under the comma locale");
    check(ini.given(SkinKey::gear_x) && ini.value(SkinKey::gear_x) == -0.125f,
          "gear_x=-0.125 reads -0.125");
    check(!ini.given(SkinKey::unit_y) && ini.problemCount == 1 &&
              ini.problems[0].fault == SkinIniFault::CommaDecimal,
          "unit_y=0,5 is refused, asking for a point");
    char text[200];
    if (ini.problemCount) {
        skinIniProblemText(ini.problems[0], text, sizeof text);
        check(std::strstr(text, "0.5, not 0,5") != nullptr, "the line asks for a point");
    }
    // A refused angle is named with a point too.
    SkinIni refused = parseSkinIni("[skin]\r\nfull_angle=-110.5\r\n");
    refuseSkinKey(refused, SkinKey::full_angle, SkinIniFault::SameAngles);
    check(refused.problemCount == 1 && std::strcmp(refused.problems[0].value, "-110.5") == 0,
          "a refused full_angle=-110.5 is named -110.5");

    std::string line;
    appendTimesLine(line, {"2026-12-28T14:05:26", "Test Car", "TESTCAR", "1/4 mile", 5.065, ""});
    check(line == "2026-12-28T14:05:26,Test Car,TESTCAR,1/4 mile,5.065,\r\n",
          "a history line's seconds keep their point under the comma locale");
    TimesLine back;
    std::string unquoted;
    check(parseTimesLine(std::string_view(line).substr(0, line.size() - 2), back, unquoted) &&
              back.seconds == 5.065,
          "the line reads back as 5.065 s");
    return reportChecks("comma_locale");
}
