// The typefaces standing in for the game's fonts, carried inside the program (so the
// Windows build needs no file beside it): Liberation Sans and Dancing Script, both under
// the SIL Open Font License 1.1, whose text ships beside the program.
#pragma once

#include <stb/stb_truetype.h>

struct Face {
    stbtt_fontinfo info;
    float widthFactor; // horizontal squeeze, 1 for the face as designed
};

// The face that stands in for the game's font number `font` (render_facts.h).
const Face& faceForFont(int font);
