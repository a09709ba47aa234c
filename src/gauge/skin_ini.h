// skin.ini: the layout a Custom skin may carry beside its images, read from a buffer.
//
//   [skin]
//   speed_y = -0.02      ; the speed's centre, a little above the gauge's place
//   rest_angle = -135    ; degrees clockwise from straight up
//
//   const SkinIni ini = parseSkinIni(bytes);
//   if (ini.given(SkinKey::speed_y)) y = ini.value(SkinKey::speed_y);
//   for (const SkinIniProblem& p : ini.problemList()) log(skinIniProblemText(p));
//
// Numbers are read the same whatever the process's locale (the game may set one whose decimal
// separator is a comma): std::from_chars, never strtof. A key whose value is not a number or
// lies outside its range keeps its default and is a problem, named with its value; so is an
// unknown key. Only the [skin] section is read; nothing in the file names a path or a file.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// Every key, with the kind of number it takes (its range). Places are offsets from the
// gauge's place at scale 1, in fractions of the screen; sizes are a text's size at scale 1;
// a backing box's width and height are its whole size, as the host's rectangle takes it, and a
// box is drawn once either is given (one of width or height 0 is still sent, and covers
// nothing).
#define ZVK_SKIN_KEYS(X)                                                                           \
    X(gear_x, Place)                                                                               \
    X(gear_y, Place)                                                                               \
    X(gear_size, Size)                                                                             \
    X(gear_red, Colour)                                                                            \
    X(gear_green, Colour)                                                                          \
    X(gear_blue, Colour)                                                                           \
    X(speed_x, Place)                                                                              \
    X(speed_y, Place)                                                                              \
    X(speed_size, Size)                                                                            \
    X(speed_red, Colour)                                                                           \
    X(speed_green, Colour)                                                                         \
    X(speed_blue, Colour)                                                                          \
    X(unit_x, Place)                                                                               \
    X(unit_y, Place)                                                                               \
    X(unit_size, Size)                                                                             \
    X(unit_red, Colour)                                                                            \
    X(unit_green, Colour)                                                                          \
    X(unit_blue, Colour)                                                                           \
    X(mileage_x, Place)                                                                            \
    X(mileage_y, Place)                                                                            \
    X(mileage_size, Size)                                                                          \
    X(gear_box_x, Place)                                                                           \
    X(gear_box_y, Place)                                                                           \
    X(gear_box_width, Box)                                                                         \
    X(gear_box_height, Box)                                                                        \
    X(speed_box_x, Place)                                                                          \
    X(speed_box_y, Place)                                                                          \
    X(speed_box_width, Box)                                                                        \
    X(speed_box_height, Box)                                                                       \
    X(rest_angle, Angle)                                                                           \
    X(full_angle, Angle)

enum class SkinKey {
#define ZVK_SKIN_KEY(key, kind) key,
    ZVK_SKIN_KEYS(ZVK_SKIN_KEY)
#undef ZVK_SKIN_KEY
};
constexpr size_t skinKeyCount = 0
#define ZVK_SKIN_KEY(key, kind) +1
    ZVK_SKIN_KEYS(ZVK_SKIN_KEY)
#undef ZVK_SKIN_KEY
    ;

// What a kind of key takes: low to high, and whether only whole numbers.
enum class SkinValueKind { Place, Size, Box, Colour, Angle };
struct SkinValueRange {
    float low, high;
    bool whole;
};
constexpr SkinValueRange skinValueRange(SkinValueKind kind) {
    switch (kind) {
    case SkinValueKind::Place: return {-0.5f, 0.5f, false};
    case SkinValueKind::Size: return {0.1f, 3.0f, false};
    case SkinValueKind::Box: return {0.0f, 0.5f, false};
    case SkinValueKind::Colour: return {0.0f, 255.0f, true};
    case SkinValueKind::Angle: return {-720.0f, 720.0f, false};
    }
    return {0.0f, 0.0f, false};
}

struct SkinKeyInfo {
    const char* name;
    SkinValueKind kind;
};
constexpr SkinKeyInfo skinKeys[] = {
#define ZVK_SKIN_KEY(key, kind) {#key, SkinValueKind::kind},
    ZVK_SKIN_KEYS(ZVK_SKIN_KEY)
#undef ZVK_SKIN_KEY
};

// Why a line was not taken. Its key keeps its default.
enum class SkinIniFault {
    NotANumber,   // nothing, or text that is no number
    CommaDecimal, // "0,5": a comma where the point goes
    OutOfRange,   // a number outside the key's range
    NotWhole,     // a colour with a fraction
    UnknownKey,   // no key of that name
    Repeated,     // the key again: the first one holds
    NoEquals,     // a line in [skin] that is no key=value
    SameAngles,   // full_angle equal to rest_angle: no sweep
};

// A line's key and value as written, cut short, with anything unprintable shown as '?'.
struct SkinIniProblem {
    char key[33];
    char value[25];
    SkinIniFault fault;
    SkinKey about; // the key, for the faults that know it
};

struct SkinIni {
    float values[skinKeyCount] = {};
    bool present[skinKeyCount] = {};
    // The first problems in the file's order; more are counted.
    static constexpr size_t maxProblems = 8;
    SkinIniProblem problems[maxProblems];
    size_t problemCount = 0;
    size_t problemsDropped = 0;

    bool given(SkinKey key) const { return present[static_cast<size_t>(key)]; }
    float value(SkinKey key) const { return values[static_cast<size_t>(key)]; }
    std::span<const SkinIniProblem> problemList() const { return {problems, problemCount}; }
};

SkinIni parseSkinIni(std::string_view text);
// Takes `key` back to its default as a problem of `fault`, its value shown as given (the
// needle's check, which needs the layout's own angles, makes the last of them).
void refuseSkinKey(SkinIni& ini, SkinKey key, SkinIniFault fault);

// A number as skin.ini reads it: from_chars over the whole text (a leading '+' allowed);
// false for anything else.
bool readSkinNumber(std::string_view text, float& out);

// The problem as the log and the preview say it, after "skin.ini: " (the key, its value, why,
// and that its default holds), into `out`; returns `out`.
const char* skinIniProblemText(const SkinIniProblem& problem, char* out, size_t size);
