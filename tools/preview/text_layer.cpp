/*
 * Turns a text request into blended pixels. The string is split into coloured glyphs with screen
 * positions, these are rasterised into one mask of coverage and colour, and the mask is blended
 * onto the canvas. Layout and rasterising each work out the font scale with the same formula, so a
 * change to one must be made in the other or the glyphs no longer fit their advances. One shared
 * helper recognises the tilde codes, which keeps the plain reading and the drawn text in step.
 */
#include "text_layer.h"

#include "fonts.h"
#include "render_facts.h"

#include <cctype>
#include <cmath>

// One character of UTF-8; a byte that starts no valid sequence counts as Latin-1.
static int nextCodepoint(const std::string& s, size_t& i) {
    // The lead byte's low bits start the value: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9. A
    // sequence cut short by the end of the string or by a wrong byte falls through to the one-byte
    // case, so `i` moves on by at least one and the caller's loop ends.
    unsigned char c = s[i];
    int length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length > 1 && i + length <= s.size()) {
        int cp = c & (0xFF >> (length + 1));
        bool ok = true;
        for (int k = 1; k < length && ok; ++k) {
            unsigned char d = s[i + k];
            ok = (d & 0xC0) == 0x80;
            cp = cp << 6 | (d & 0x3F);
        }
        if (ok) {
            i += length;
            return cp;
        }
    }
    ++i;
    return c;
}

// The code between two tildes at `i`, or "" when `i` starts none (a lone tilde prints).
static std::string formattingCode(const std::string& s, size_t i) {
    size_t end = s.find('~', i + 1);
    // The distance limit allows a code of up to 15 characters. Empty pairs are refused, and so is
    // anything but letters and digits, so the tildes in "5 ~ 6 ~ 7" stay text.
    if (end == std::string::npos || end == i + 1 || end - i > 16) return "";
    for (size_t k = i + 1; k < end; ++k)
        if (!std::isalnum(static_cast<unsigned char>(s[k]))) return "";
    return s.substr(i + 1, end - i - 1);
}

std::string plainText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const std::string code = text[i] == '~' ? formattingCode(text, i) : "";
        if (code.empty()) {
            out += text[i++];
            continue;
        }
        if (code == "n") out += ' ';
        i += code.size() + 2;
    }
    return out;
}

std::vector<GlyphRun> layoutText(const TextDraw& t, int W, int H) {
    const Face& face = faceForFont(t.font);
    const float em = facts::emPerScaleH * t.scaleY * H;
    const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, em);
    const float scaleX = scale * face.widthFactor;
    const float base[3] = {t.r / 255.0f, t.g / 255.0f, t.b / 255.0f};
    float colour[3] = {base[0], base[1], base[2]};

    std::vector<GlyphRun> glyphs;
    // The index of each line's first glyph, closed by the glyph count: "ab~n~c" gives {0, 2, 3}
    // and two widths. Pen positions count from the line's own left edge until the last loop, since
    // centring needs the finished width.
    std::vector<size_t> lineStarts = {0};
    std::vector<float> lineWidths;
    float pen = 0, baseline = t.y * H + facts::baselinePerScaleH * t.scaleY * H;
    int previous = 0;
    auto endLine = [&] {
        lineWidths.push_back(pen);
        lineStarts.push_back(glyphs.size());
    };
    for (size_t i = 0; i < t.text.size();) {
        if (t.text[i] == '~') {
            std::string code = formattingCode(t.text, i);
            if (!code.empty()) {
                i += code.size() + 2;
                if (code == "s") {
                    for (int k = 0; k < 3; ++k) colour[k] = base[k];
                } else if (code == "n") {
                    // The width is read from the pen, so the line is closed before the pen returns
                    // to 0. Clearing `previous` keeps the new line's first glyph from being kerned
                    // against the line above; the colour carries over.
                    endLine();
                    pen = 0;
                    previous = 0;
                    baseline += facts::lineAdvancePerScaleH * t.scaleY * H;
                } else if (code.size() == 1) {
                    for (const facts::ColourCode& c : facts::colourCodes)
                        if (c.letter == code[0]) {
                            colour[0] = c.r / 255.0f, colour[1] = c.g / 255.0f;
                            colour[2] = c.b / 255.0f;
                        }
                }
                continue;
            }
        }
        int cp = nextCodepoint(t.text, i);
        // Kerning moves this glyph, so it is added before the glyph is stored, while the advance
        // below moves the next one. A colour code between two letters leaves the pair kerned.
        if (previous) pen += scaleX * stbtt_GetCodepointKernAdvance(&face.info, previous, cp);
        glyphs.push_back({cp, pen, baseline, colour[0], colour[1], colour[2]});
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&face.info, cp, &advance, &bearing);
        pen += scaleX * advance;
        previous = cp;
    }
    endLine();
    // Each line placed on x: centred on it, or starting at it.
    for (size_t line = 0; line + 1 < lineStarts.size(); ++line) {
        float left = t.x * W - (t.centre ? lineWidths[line] / 2 : 0.0f);
        for (size_t g = lineStarts[line]; g < lineStarts[line + 1]; ++g) glyphs[g].penX += left;
    }
    return glyphs;
}

Box TextMask::inkBox(float threshold) const {
    // Starts inside out, so the first inked pixel sets all four sides. The far sides are
    // exclusive, hence the + 1.
    Box ink{box.x1, box.y1, box.x0, box.y0};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (coverageAt(x, y) >= threshold) {
                ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x + 1);
                ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y + 1);
            }
    return ink.empty() ? Box{} : ink;
}

TextMask rasteriseText(const TextDraw& t, int W, int H) {
    const Face& face = faceForFont(t.font);
    const float em = facts::emPerScaleH * t.scaleY * H;
    const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, em);
    const float scaleX = scale * face.widthFactor;
    std::vector<GlyphRun> glyphs = layoutText(t, W, H);

    struct Placed {
        // Points into `glyphs`, which must not change while `placed` is in use.
        const GlyphRun* run;
        float shiftX, shiftY;
        int x0, y0, x1, y1; // glyph bitmap box, screen pixels
    };
    std::vector<Placed> placed;
    TextMask mask;
    mask.alpha = std::clamp(t.a, 0, 255) / 255.0f;
    mask.shadow = facts::shadowOn(t.shadow[0]);
    mask.shadowOffset = facts::shadowOffsetPx(float(H));
    for (const GlyphRun& g : glyphs) {
        // Whole pixels go into the box and the remainder into the subpixel shift: 12.3 gives 12
        // and 0.3. Floor, unlike a cast, keeps the shift in 0..1 left of the screen too: -0.25
        // gives -1 and 0.75.
        const float ox = std::floor(g.penX), oy = std::floor(g.baselineY);
        Placed p{&g, g.penX - ox, g.baselineY - oy, 0, 0, 0, 0};
        stbtt_GetCodepointBitmapBoxSubpixel(&face.info, g.codepoint, scaleX, scale, p.shiftX,
                                            p.shiftY, &p.x0, &p.y0, &p.x1, &p.y1);
        if (p.x1 <= p.x0 || p.y1 <= p.y0) continue; // a space
        p.x0 += int(ox), p.x1 += int(ox), p.y0 += int(oy), p.y1 += int(oy);
        mask.box = unite(mask.box, {p.x0, p.y0, p.x1, p.y1});
        placed.push_back(p);
    }
    const int bw = mask.box.width();
    mask.coverage.assign(size_t(bw) * std::max(0, mask.box.height()), 0.0f);
    mask.colour.assign(mask.coverage.size() * 3, 0.0f);
    std::vector<unsigned char> bitmap;
    for (const Placed& p : placed) {
        const int w = p.x1 - p.x0, h = p.y1 - p.y0;
        bitmap.assign(size_t(w) * h, 0);
        stbtt_MakeCodepointBitmapSubpixel(&face.info, bitmap.data(), w, h, w, scaleX, scale,
                                          p.shiftX, p.shiftY, p.run->codepoint);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float c = bitmap[size_t(y) * w + x] / 255.0f;
                if (c <= 0.0f) continue;
                const size_t at = size_t(p.y0 + y - mask.box.y0) * bw + (p.x0 + x - mask.box.x0);
                // Neighbours' edges that share a pixel add up, as one outline would.
                mask.coverage[at] = std::min(1.0f, mask.coverage[at] + c);
                // Where glyphs share a pixel, the later one's colour stands for both.
                mask.colour[at * 3] = p.run->r;
                mask.colour[at * 3 + 1] = p.run->g;
                mask.colour[at * 3 + 2] = p.run->b;
            }
    }
    return mask;
}

void drawTextMask(Canvas& canvas, const TextMask& mask) {
    const int d = mask.shadow ? mask.shadowOffset : 0;
    const Box reach =
        intersect({mask.box.x0, mask.box.y0, mask.box.x1 + d, mask.box.y1 + d}, canvas.bounds());
    // The whole shadow goes down before the first glyph, so one letter's shadow cannot darken its
    // neighbour's ink.
    if (mask.shadow)
        for (int y = reach.y0; y < reach.y1; ++y)
            for (int x = reach.x0; x < reach.x1; ++x) {
                float c = mask.coverageAt(x - d, y - d);
                if (c > 0) blendOver(canvas.at(x, y), 0, 0, 0, c * mask.alpha);
            }
    for (int y = reach.y0; y < reach.y1; ++y)
        for (int x = reach.x0; x < reach.x1; ++x) {
            float c = mask.coverageAt(x, y);
            // Also guards the index below: `reach` can extend past the mask's box by the shadow
            // offset, and coverage there reads 0.
            if (c <= 0) continue;
            const float* rgb =
                &mask.colour[(size_t(y - mask.box.y0) * mask.box.width() + (x - mask.box.x0)) * 3];
            blendOver(canvas.at(x, y), rgb[0], rgb[1], rgb[2], c * mask.alpha);
        }
}
