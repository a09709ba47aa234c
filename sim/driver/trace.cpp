/*
 * Turns one frame's record from the simulated world into one JSON object. The native calls become
 * strings, and the draws, created textures and sprites on screen become small objects, in the
 * order the record holds them. Floats pass through a rounding step first, and hashes share one
 * text form, so the same hash reads alike in the calls and in the unknown list. Nothing here keeps
 * state between frames or writes output; the caller gets the finished object.
 */
#include "trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using json = nlohmann::ordered_json;

// Floats as their shortest seven-digit text, so 0.85f reads 0.85 in a trace and a golden
// file, not 0.850000023841858.
static json num(float v) {
    // Goes through text and back because the result must be a number, not a string: 0.85f widens
    // to 0.850000023841858, prints as 0.85, and parses to the double nearest 0.85, which the JSON
    // library writes as 0.85 again.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
    return std::strtod(text, nullptr);
}

static std::string hashText(uint64_t hash) {
    // Zero-padded to sixteen digits, so 0x1F becomes 0x000000000000001F; with the prefix and
    // terminator that takes 19 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(hash));
    return text;
}

// "0xHASH" for a native called without arguments, "0xHASH(a,b,...)" with them: ints in
// decimal, floats as in the draws, an address as "&" (it differs from run to run). A native
// the world does not know shows its raw slots.
static std::string callText(const NativeCallRecord& call) {
    std::string text = hashText(call.hash);
    if (call.args.empty()) return text;
    const char* kinds = simNativeArgKinds(call.hash);
    text += "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        const uint64_t slot = call.args[i];
        const char kind = kinds && kinds[i] ? kinds[i] : 'x';
        char arg[40];
        if (kind == 'i') {
            // Just the low 32 bits count, read as signed: a slot of 0xFFFFFFFF prints -1.
            std::snprintf(arg, sizeof arg, "%d", static_cast<int>(static_cast<uint32_t>(slot)));
        } else if (kind == 'f') {
            uint32_t bits = static_cast<uint32_t>(slot);
            float v;
            // The low half holds the float's bit pattern, so it is copied rather than converted:
            // 0x3F000000 gives 0.5, where a numeric cast would give 1056964608.
            std::memcpy(&v, &bits, sizeof v);
            std::snprintf(arg, sizeof arg, "%.7g", static_cast<double>(v));
        } else if (kind == 'p') {
            std::snprintf(arg, sizeof arg, "&");
        } else {
            std::snprintf(arg, sizeof arg, "0x%llX", static_cast<unsigned long long>(slot));
        }
        if (i) text += ",";
        text += arg;
    }
    return text + ")";
}

// The kind decides which member of the draw is read; whatever is not a texture, text or rectangle
// is taken as a sound.
static json drawJson(const Draw& draw) {
    if (draw.kind == DrawKind::Texture) {
        const TextureDraw* t = &draw.texture;
        // A braced list whose entries are all pairs starting with a string becomes an object,
        // while a pair of numbers such as the size stays an array.
        return {{"type", "texture"},
                {"id", t->id},
                {"file", t->path},
                {"index", t->index},
                {"level", t->level},
                {"time", t->time},
                {"size", {num(t->sizeX), num(t->sizeY)}},
                {"centre", {num(t->centreX), num(t->centreY)}},
                {"pos", {num(t->posX), num(t->posY)}},
                {"rotation", num(t->rotation)},
                {"aspect", num(t->aspect)},
                {"colour", {num(t->r), num(t->g), num(t->b), num(t->a)}}};
    }
    if (draw.kind == DrawKind::Text) {
        const TextDraw* t = &draw.text;
        return {{"type", "text"},
                {"text", t->text},
                {"pos", {num(t->x), num(t->y)}},
                {"font", t->font},
                {"scale", {num(t->scaleX), num(t->scaleY)}},
                {"colour", {t->r, t->g, t->b, t->a}},
                {"wrap", {num(t->wrapMin), num(t->wrapMax)}},
                {"centre", t->centre},
                {"shadow", t->shadow},
                {"outline", t->outline},
                {"command", t->command},
                {"last", t->last}};
    }
    if (draw.kind == DrawKind::Rect) {
        const RectDraw* r = &draw.rect;
        return {{"type", "rect"},
                {"pos", {num(r->x), num(r->y)}},
                {"size", {num(r->width), num(r->height)}},
                {"colour", {r->r, r->g, r->b, r->a}},
                {"last", r->last}};
    }
    const SoundPlay& s = draw.sound;
    return {
        {"type", "sound"}, {"id", s.id}, {"name", s.name}, {"set", s.soundSet}, {"last", s.last}};
}

json traceFrame(const FrameRecord& frame) {
    json natives = json::array(), draws = json::array(), created = json::array(),
         unknown = json::array();
    for (const NativeCallRecord& n : frame.natives) natives.push_back(callText(n));
    for (const Draw& d : frame.draws) draws.push_back(drawJson(d));
    for (const TextureCreated& c : frame.created)
        created.push_back(
            {{"id", c.id}, {"file", c.path}, {"absolute", c.absolute}, {"validPng", c.validPng}});
    for (uint64_t u : frame.unknownNatives) unknown.push_back(hashText(u));
    // These four keys appear on every line, with empty arrays when nothing happened.
    json line = {
        {"frame", frame.frame}, {"wait", frame.wait}, {"draws", draws}, {"natives", natives}};
    // From here on a key is added just when it has something to tell, so a reader must take a
    // missing one as empty, zero or false. Keys are appended as they are assigned, so reordering
    // these tests changes the line's text.
    if (!created.empty()) line["created"] = created;
    if (frame.gameVersionCalls) line["gameVersionCalls"] = frame.gameVersionCalls;
    if (!unknown.empty()) line["unknown"] = unknown;
    if (!frame.errors.empty()) line["errors"] = frame.errors;
    if (!frame.controlsReached.empty()) line["controlsReached"] = frame.controlsReached;
    if (!frame.onScreen.empty()) {
        json shown = json::array();
        for (const SpriteOnScreen& s : frame.onScreen)
            shown.push_back({{"id", s.id},
                             {"file", s.path},
                             {"index", s.index},
                             {"level", s.level},
                             {"alpha", num(s.alpha)},
                             {"age", s.age}});
        line["onScreen"] = shown;
    }
    if (frame.asleep) line["asleep"] = true;
    return line;
}
