#include "fonts.h"

#include "render_facts.h"

#include <cstdio>
#include <cstdlib>

// The font files go into the program's read-only data as they are; the build passes their
// paths (ZVK_FONT_SANS, ZVK_FONT_SCRIPT) and rebuilds this file when they change.
// The section is named with its flags for each object format (a bare ".rodata" becomes a
// writable data section in a Windows image). ELF can return to the section it was in; the
// Windows assembler cannot, and top-level code there goes back to .text.
#if defined(_WIN32)
#define ZVK_READ_ONLY_BEGIN ".section .rdata,\"dr\"\n"
#define ZVK_READ_ONLY_END ".text\n"
#else
#define ZVK_READ_ONLY_BEGIN ".pushsection .rodata,\"a\"\n"
#define ZVK_READ_ONLY_END ".popsection\n"
#endif
#define ZVK_EMBED(name, file)                                                                      \
    __asm__(ZVK_READ_ONLY_BEGIN ".balign 16\n.globl " #name "\n" #name ":\n.incbin \"" file        \
                                "\"\n.byte 0\n" ZVK_READ_ONLY_END)
ZVK_EMBED(zvkFontSans, ZVK_FONT_SANS);
ZVK_EMBED(zvkFontScript, ZVK_FONT_SCRIPT);
extern "C" const unsigned char zvkFontSans[];
extern "C" const unsigned char zvkFontScript[];

static Face load(const unsigned char* data, const char* name, float widthFactor) {
    Face face{};
    face.widthFactor = widthFactor;
    if (!stbtt_InitFont(&face.info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        std::fprintf(stderr, "zvk-preview: the embedded font %s is damaged\n", name);
        std::exit(3);
    }
    return face;
}

const Face& faceForFont(int font) {
    static const Face sans = load(zvkFontSans, "Liberation Sans", 1.0f);
    static const Face narrow = load(zvkFontSans, "Liberation Sans", facts::narrowWidth);
    static const Face script = load(zvkFontScript, "Dancing Script", 1.0f);
    switch (facts::typefaceFor(font)) {
    case facts::Typeface::Script: return script;
    case facts::Typeface::Narrow: return narrow;
    case facts::Typeface::Sans: break;
    }
    return sans;
}
