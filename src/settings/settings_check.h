// Why a setting may not do what the player meant, for the start log: a text the profile
// reader does not take whole ("abc", "12px", "3.9"), or a value whose effect surprises (a
// gauge of size 0, a centre off the screen, an alpha out of range, no skin, an unknown
// unit or font, a key code no key has). The value itself is always used as read, since
// stored files rely on that; the log is where the player learns why.
//
//   std::string w = settingWarning("scale", "-5", 4294967291u, skinCount);
//   // "scale=\"-5\" reads as 4294967291: the gauge 4294967.5 times its size, larger than ..."
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whether the profile reader takes the text whole: blanks and one pair of outer quotes
// already gone, an optional sign, then decimal digits or 0x, 0o or 0b and digits of that
// base, and nothing else, within the 29 characters it reads.
bool readsWhole(std::string_view text);

// The warning for `key` holding `text` (as the file holds it, trimmed and unquoted; empty
// when the key is missing or blank) that read as `value`; "" when there is nothing to say.
// load_skin_id names a skin from 1 to `skinCount` (the skin table, gauge/skin_table.h, lies
// above this room). The menu's own key (hide_hud_key=0) and the memory offsets have lines of
// their own.
std::string settingWarning(std::string_view key, std::string_view text, uint32_t value,
                           int skinCount);

// The press button's fallback depends on the hold button, so it is a rule across the two
// keys: the warning for the values read (a missing key reads as its default), or "".
std::string padPressWarning(uint32_t hold, uint32_t press);

// Whether Windows sees no [ZVKgauge] in `file` (its bytes) at all: it starts with a UTF-8
// byte-order mark, which Windows keeps as part of the first line and so does not see the
// header there, and no later line names the section again. Wine and Proton strip the mark,
// so the same file works there. The release's file starts with a comment: a copy of it
// saved with the mark loses nothing.
bool byteOrderMarkHidesSection(std::string_view file);
// The warning for such a file, as Windows treats it, or under Wine or Proton, where it
// works but would not on Windows.
std::string byteOrderMarkWarning(bool underWine);
