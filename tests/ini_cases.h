// INI files as players leave them, with the value the Windows profile functions give.
// Shared by the native tests (our reader against the expected value) and the differential
// test under Wine (our reader against the real GetPrivateProfileIntA).
#pragma once

#include <cstdint>

// Two tables of plain data, one for reads and one for writes, each row pairing a file's starting
// text with the result required of it. A test loops over a table, puts the content on disk under a
// name built from the row's own, runs the reader or writer, and compares. Rows share no state, so
// their order does not matter. The expected result binds our code in every row, while the flags
// only relax the comparison with Wine.
struct IniReadCase {
    // Becomes part of the test file's name, so it must be valid in a file name and unique within
    // the table; Wine caches INI files by name.
    const char* name;
    // An empty string differs from null: it creates a file of zero bytes. The text ends at its
    // first zero byte, so a case cannot contain one.
    const char* content; // nullptr: no file at all
    const char* key;     // in section "ZVKgauge"
    int defaultValue;
    // Unsigned, as the profile function returns it: -5 reads as 2^32 - 5 = 4294967291, whether it
    // comes from the file or from the default.
    uint32_t expected; // what Windows reads
    // Also turns a mismatch between the two text reads into a printed note.
    bool wineDiffers;  // Wine departs from Windows here: check against `expected` only
};

// Forty digits, kept as a macro so that the literal joins its neighbours at compile time. The
// first 29 digits, taken modulo 2^32, give the 1849262357 expected below.
#define OVERLONG_DIGITS "1234567890123456789012345678901234567890"

// The default stands in for a missing key or an empty value, whereas text that does not start as a
// number gives 0: "posx=" reads 8500 but "posx=abc" reads 0. Large values wrap modulo 2^32, so
// 99999999999 - 23 * 4294967296 = 1215752191.
inline const IniReadCase iniReadCases[] = {
    {"no_file", nullptr, "posx", 8500, 8500, false},
    {"empty_file", "", "posx", 8500, 8500, false},
    {"plain", "[ZVKgauge]\r\nposx=42\r\n", "posx", 8500, 42, false},
    {"blanks_around_value", "[ZVKgauge]\r\nposx=  42  \r\n", "posx", 8500, 42, false},
    {"tab_before_value", "[ZVKgauge]\r\nposx=\t42\r\n", "posx", 8500, 42, false},
    {"empty_value", "[ZVKgauge]\r\nposx=\r\n", "posx", 8500, 8500, false},
    {"blank_value", "[ZVKgauge]\r\nposx=   \r\n", "posx", 8500, 8500, false},
    {"non_numeric", "[ZVKgauge]\r\nposx=abc\r\n", "posx", 8500, 0, false},
    {"negative", "[ZVKgauge]\r\nupdate_hertz=-5\r\n", "update_hertz", 0, 4294967291u, false},
    {"negative_default", "[ZVKgauge]\r\n", "update_hertz", -5, 4294967291u, false},
    {"partly_numeric", "[ZVKgauge]\r\nposx=12abc\r\n", "posx", 8500, 12, false},
    {"double_quoted", "[ZVKgauge]\r\nposx=\"42\"\r\n", "posx", 8500, 42, false},
    {"single_quoted", "[ZVKgauge]\r\nposx='42'\r\n", "posx", 8500, 42, false},
    {"unmatched_quote", "[ZVKgauge]\r\nposx=\"42\r\n", "posx", 8500, 0, false},
    {"only_quotes", "[ZVKgauge]\r\nposx=\"\"\r\n", "posx", 8500, 8500, false},
    {"wraps_11_digits", "[ZVKgauge]\r\nposx=99999999999\r\n", "posx", 8500, 1215752191u, false},
    {"wraps_2_pow_32", "[ZVKgauge]\r\nposx=4294967296\r\n", "posx", 8500, 0, false},
    // Only the first 29 characters of a value are read.
    {"overlong", "[ZVKgauge]\r\nposx=" OVERLONG_DIGITS "\r\n", "posx", 8500, 1849262357u, false},
    {"plus_sign", "[ZVKgauge]\r\nposx=+7\r\n", "posx", 8500, 7, false},
    {"sign_then_blank", "[ZVKgauge]\r\nposx=- 7\r\n", "posx", 8500, 0, false},
    {"hex", "[ZVKgauge]\r\nposx=0x10\r\n", "posx", 8500, 16, false},
    {"hex_upper_prefix", "[ZVKgauge]\r\nposx=0X1f\r\n", "posx", 8500, 0, false},
    {"leading_zero_is_decimal", "[ZVKgauge]\r\nposx=010\r\n", "posx", 8500, 10, false},
    {"fraction", "[ZVKgauge]\r\nposx=3.9\r\n", "posx", 8500, 3, false},
    {"trailing_comment", "[ZVKgauge]\r\nposx=42 ; c\r\n", "posx", 8500, 42, false},
    {"lf_lines", "[ZVKgauge]\nspeed_units=0\nposx=42\n", "posx", 8500, 42, false},
    {"cr_lines", "[ZVKgauge]\rspeed_units=0\rposx=42\r", "posx", 8500, 42, false},
    {"no_final_newline", "[ZVKgauge]\r\nposx=42", "posx", 8500, 42, false},
    {"names_ignore_case", "[zvkGAUGE]\r\nPOSX=7\r\n", "posx", 8500, 7, false},
    {"blanks_around_key", "[ZVKgauge]\r\n  posx   =  7\r\n", "posx", 8500, 7, false},
    {"blanks_in_brackets", "[ ZVKgauge ]\r\nposx=7\r\n", "posx", 8500, 7, false},
    {"indented_header", "   [ZVKgauge]\r\nposx=7\r\n", "posx", 8500, 7, false},
    {"text_after_header", "[ZVKgauge] old\r\nposx=7\r\n", "posx", 8500, 7, false},
    {"comment_line", "[ZVKgauge]\r\n;posx=5\r\nposx=6\r\n", "posx", 8500, 6, false},
    {"hash_is_not_comment", "[ZVKgauge]\r\n#posx=5\r\n", "posx", 8500, 8500, false},
    {"first_section_only", "[ZVKgauge]\r\nscale=1\r\n[ZVKgauge]\r\nposx=5\r\n", "posx", 8500, 8500,
     false},
    {"first_key_wins", "[ZVKgauge]\r\nposx=5\r\nposx=6\r\n", "posx", 8500, 5, false},
    {"other_section", "[Other]\r\nposx=5\r\n", "posx", 8500, 8500, false},
    {"key_before_header", "posx=5\r\n[ZVKgauge]\r\nscale=1\r\n", "posx", 8500, 8500, true},
    {"line_without_equals", "[ZVKgauge]\r\nposx\r\n", "posx", 8500, 8500, false},
    {"byte_order_mark", "\xEF\xBB\xBF[ZVKgauge]\r\nposx=5\r\n", "posx", 8500, 8500, true},
    {"bracket_in_header", "[ZVKgauge]x]\r\nposx=5\r\n", "posx", 8500, 5, true},
    {"header_without_bracket", "[ZVKgauge\r\nposx=5\r\n", "posx", 8500, 5, true},
};

struct IniWriteCase {
    const char* name;
    // With null, the writer starts from empty text and must produce the section header as well as
    // the entry.
    const char* content; // nullptr: no file yet
    const char* key;
    const char* value;
    // Compared byte for byte, line ends included.
    const char* expected;    // the file as Windows leaves it
    // When false, only the byte comparison with Wine is skipped; the values read back must still
    // agree.
    bool wineKeepsBytes;     // plain CRLF files, which Wine also leaves byte for byte
    // Unused slots are null and skipped. The written key is read back too, so it need not be
    // listed.
    const char* readBack[3]; // other keys that must read the same afterwards
};

// A replaced value keeps its line's spelling, spacing and line end, while new lines end in CRLF. A
// new key goes after the section's last line that is not blank, comments included, so blank lines
// stay below it. Only the first section of that name is used: in "first_of_two_sections" the later
// posx=1 stays and the first section gains posx=5. A byte order mark hides the header behind it,
// so a second section is appended.
inline const IniWriteCase iniWriteCases[] = {
    {"new_file", nullptr, "posx", "9000", "[ZVKgauge]\r\nposx=9000\r\n", true, {}},
    {"replace_value",
     "[ZVKgauge]\r\nposx=8500\r\nscale=1000\r\n",
     "posx",
     "9000",
     "[ZVKgauge]\r\nposx=9000\r\nscale=1000\r\n",
     true,
     {"scale"}},
    {"same_value",
     "[ZVKgauge]\r\nposx=8500\r\n",
     "posx",
     "8500",
     "[ZVKgauge]\r\nposx=8500\r\n",
     true,
     {}},
    {"new_key_before_next_section",
     "[ZVKgauge]\r\nposx=1\r\n\r\n[Other]\r\nk=2\r\n",
     "scale",
     "5",
     "[ZVKgauge]\r\nposx=1\r\nscale=5\r\n\r\n[Other]\r\nk=2\r\n",
     false,
     {"posx"}},
    {"new_section_no_final_newline",
     "[Other]\r\nk=2",
     "posx",
     "5",
     "[Other]\r\nk=2\r\n[ZVKgauge]\r\nposx=5\r\n",
     false,
     {}},
    {"key_keeps_its_spelling",
     "[zvkgauge]\r\nPOSX=1\r\n",
     "posx",
     "5",
     "[zvkgauge]\r\nPOSX=5\r\n",
     true,
     {}},
    {"lf_file_with_comments",
     "; mine\n[ZVKgauge]\n; units\nspeed_units=0\n\nposx=1\n",
     "posx",
     "5",
     "; mine\n[ZVKgauge]\n; units\nspeed_units=0\n\nposx=5\n",
     false,
     {"speed_units"}},
    {"cr_file",
     "[ZVKgauge]\rspeed_units=2\rposx=1\r",
     "posx",
     "5",
     "[ZVKgauge]\rspeed_units=2\rposx=5\r",
     false,
     {"speed_units"}},
    {"spaced_key",
     "[ZVKgauge]\r\n  posx = 1\r\nscale=3\r\n",
     "posx",
     "5",
     "[ZVKgauge]\r\n  posx = 5\r\nscale=3\r\n",
     false,
     {"scale"}},
    {"new_key_after_comment_and_blank",
     "[ZVKgauge]\r\nposx=1\r\n; end\r\n\r\n",
     "scale",
     "7",
     "[ZVKgauge]\r\nposx=1\r\n; end\r\nscale=7\r\n\r\n",
     false,
     {"posx"}},
    {"first_of_two_sections",
     "[ZVKgauge]\r\na=1\r\n[ZVKgauge]\r\nposx=1\r\n",
     "posx",
     "5",
     "[ZVKgauge]\r\na=1\r\nposx=5\r\n[ZVKgauge]\r\nposx=1\r\n",
     false,
     {"a"}},
    {"byte_order_mark",
     "\xEF\xBB\xBF[ZVKgauge]\r\nposx=1\r\n",
     "posx",
     "5",
     "\xEF\xBB\xBF[ZVKgauge]\r\nposx=1\r\n[ZVKgauge]\r\nposx=5\r\n",
     false,
     {}},
};
