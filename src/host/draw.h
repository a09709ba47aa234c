// Screen primitives built on game natives: one text line, a filled rectangle and the menu
// sound. A caller that wants something visible issues it again on every frame it updates;
// the rectangles and texts issued are also kept in the draw list (draw_list.h), which the
// frames between two updates draw again.
//
// A text line is always the same ten native calls (font, scale, colour, wrap, centring,
// drop shadow, outline, begin, add text, draw); callers differ only in the values.
#pragma once

// Gauge text: font from the settings, alpha = hudOpacity x 255 truncated, the HUD shadow.
// The game reads the characters through their address until the draw returns, so the
// caller's text (a literal, or a buffer on its stack) lives long enough. A frame formats
// its lines into such buffers: it allocates nothing.
void drawHudText(const char* text, float x, float y, float scale, int r, int g, int b);
void drawRect(float x, float y, float width, float height, int r, int g, int b, int a);
void setTextColour(int r, int g, int b, int a = 255);
void setTextOutline();
void playMenuSound();

// One text line with every value its caller chooses. The menu and the past times board
// use it with the menu shadow; drawHudText with the HUD shadow.
struct TextLook {
    int font;
    float scale;
    int r, g, b, a;
    int shadow[5];
};
constexpr int menuShadow[5] = {50, 0, 0, 0, 0};
constexpr int hudShadow[5] = {20, 20, 20, 20, 20};

void drawTextLine(const char* text, const TextLook& look, float x, float y);
