// How the game turns the plugin's draw requests into pixels: every fact the preview relies
// on, each with where it comes from and how sure we are. Correcting one is a change here
// and nowhere else. W and H are the screen's width and height in pixels.
//
// Sources: "facts" are public descriptions of the game's drawing functions, as the team
// gathered them with a confidence for each; "ours" is a reading we picked where they are
// silent or unsure.
#pragma once

#include <cmath>

namespace facts {

// ---- Textures --------------------------------------------------------------------------

// Width = sizeX x W; height = sizeY x aspect x H, with the aspect the plugin passes.
// [med-high, facts]
inline float textureWidthPx(float sizeX, float W) { return sizeX * W; }
inline float textureHeightPx(float sizeY, float aspect, float H) { return sizeY * aspect * H; }

// Rotation is in turns, clockwise on screen, about the pivot. [high, facts] It turns the
// picture in screen pixels, so a square stays square at every angle. [med, ours]
constexpr double turnRadians = 6.283185307179586;

// A higher level lies above a lower one. [high, facts] Equal levels: the later request
// above the earlier. [guess, ours]
// Every texture lies above every rectangle and text of the same frame. [high, facts]
constexpr bool texturesAboveTexts = true;

// Colour (r, g, b, a) multiplies the image; a is the opacity. [high, facts]

// Sampling: the image is first brought to its shown size with a good filter, then turned
// with bilinear sampling, as a graphics card's mipmaps and filtering would. [med, ours]

// ---- Blending --------------------------------------------------------------------------

// Everything blends "over" in the stored (gamma) values, not in linear light, as a game's
// interface pass usually does. [guess, ours]

// ---- Rectangles ------------------------------------------------------------------------

// Centre (x W, y H), size (w W, h H), colour 0..255 with alpha. [high, facts] Hard edges:
// a pixel is inside when its centre is. [med, ours: a plain quad without multisampling]
// Every text lies above every rectangle of the same frame, whatever the order of the
// requests; rectangles among themselves, and texts among themselves, in issue order.
// [med, ours: the menu draws each line's text before its background and the highlight
// after all lines, black text on it when selected, a layout that reads only so; the host's
// sample menus issue their texts before their rectangles too]
constexpr bool textsAboveRectangles = true;

// ---- Texts -----------------------------------------------------------------------------

// Only the second scale argument sizes the text. [high, facts]
// Font 0: em about 0.046 x scale x H (50 px at scale 1 on 1080 lines). [low-med, facts]
constexpr float emPerScaleH = 0.046f;
// y is the top of the text's box; the first baseline lies 0.058 x scale x H below it.
// [low-med, facts]
constexpr float baselinePerScaleH = 0.058f;
// A second line (~n~) starts 0.066 x scale x H lower. [low-med, facts]
constexpr float lineAdvancePerScaleH = 0.066f;
// With centring on, x is the line's horizontal centre; off, its left edge. [high, facts]

// Faces: font 0 a clean humanist sans (Liberation Sans here); font 4 a condensed sans,
// about 0.75 of the width (Liberation Sans drawn 0.75 wide); font 1 a script face (Dancing
// Script). Other numbers fall back to font 0. [med-low, facts; the stand-ins are ours]
enum class Typeface { Sans, Narrow, Script };
inline Typeface typefaceFor(int font) {
    return font == 1 ? Typeface::Script : font == 4 ? Typeface::Narrow : Typeface::Sans;
}
constexpr float narrowWidth = 0.75f;

// Inline colour codes switch the colour for the rest of the text; ~s~ goes back to the
// colour of the text-colour native. The alpha stays the native's. [high, facts]
struct ColourCode {
    char letter;
    unsigned char r, g, b;
};
constexpr ColourCode colourCodes[] = {
    {'r', 224, 50, 50},  {'g', 114, 204, 114}, {'b', 93, 182, 229},
    {'o', 255, 133, 85}, {'y', 240, 200, 80},  {'w', 240, 240, 240},
};
// Any other ~x~ code is a formatting code the game does not print. [med, ours]

// The outline native draws nothing. [high, facts]
// Drop shadow: on when the shadow native's first argument is above 0 (the rest ignored);
// black, about 1.5 px down and right on a 1080-line screen, at the text's alpha.
// [high for the switch, guess for the look]
inline bool shadowOn(int firstShadowArgument) { return firstShadowArgument > 0; }
inline int shadowOffsetPx(float H) {
    return static_cast<int>(std::lround(std::fmax(1.0, 1.5 * H / 1080.0)));
}

// Wrap (0.0 to 1.0 from every caller) is the whole screen: a line never wraps. [ours]

} // namespace facts
