#include "host/draw.h"

#include "host/draw_list.h"
#include "host/natives.h"
#include "settings/settings.h"
#include "state/hud_state.h"

void setTextColour(int r, int g, int b, int a) { callNative(Native::textColour, r, g, b, a); }

static void pushTextShadow(const int shadow[5]) {
    callNative(Native::textDropShadow, shadow[0], shadow[1], shadow[2], shadow[3], shadow[4]);
}

void setTextOutline() { callNative(Native::textOutline, 1, 0, 0, 0, 205); }

// The rectangle native takes a ninth argument and the text draw a third: the host hands a
// native every slot of its context, so one not pushed holds what an earlier call left
// there. Scripts pass 0 for both.
void drawRect(float x, float y, float width, float height, int r, int g, int b, int a) {
    listRect(x, y, width, height, r, g, b, a);
    callNative(Native::drawRectangle, x, y, width, height, r, g, b, a, 0);
}

void playMenuSound() {
    callNative(Native::playFrontendSound, -1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0);
}

void drawTextLine(const char* text, const TextLook& look, float x, float y) {
    listText(text, look, x, y);
    callNative(Native::textFont, look.font);
    callNative(Native::textScale, look.scale, look.scale);
    setTextColour(look.r, look.g, look.b, look.a);
    callNative(Native::textWrap, 0.0f, 1.0f);
    callNative(Native::textCentre, 1);
    pushTextShadow(look.shadow);
    setTextOutline();
    callNative(Native::beginText, "STRING");
    // The game reads the characters through this address until the draw call returns;
    // `text` is the caller's and outlives both calls.
    callNative(Native::addTextString, text);
    callNative(Native::endTextDraw, x, y, 0);
}

void drawHudText(const char* text, float x, float y, float scale, int r, int g, int b) {
    // Single precision, truncated toward zero: 0.5 gives 127, not 128.
    int alpha = static_cast<int>(hudOpacity * 255.0f);
    TextLook look{Settings.font, scale, r, g, b, alpha, {}};
    for (int i = 0; i < 5; ++i) look.shadow[i] = hudShadow[i];
    drawTextLine(text, look, x, y);
}
