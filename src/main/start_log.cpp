#include "main/start_log.h"

#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skin_folders.h"
#include "gauge/skin_table.h"
#include "host/host.h"
#include "host/natives.h"
#include "log/log_notes.h"
#include "menu/menu_controls.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settings_check.h"
#include "settings/settings_watch.h"
#include "telemetry/telemetry_state.h"
#include "telemetry/vehicle_memory.h"
#include "telemetry/vehicle_readout.h"

#include "zvk_version.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

constexpr const char* logPath = ".\\ZVKgauge.log";

// One line of the log, CRLF-ended for Notepad. Checked like printf; the runtime is the GNU
// one on either system (MinGW's own, which knows %zu).
__attribute__((format(gnu_printf, 2, 3))) static void line(std::string& out, const char* format,
                                                           ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
    out += "\r\n";
}

// The host's game version is an index into its list of the game's releases, not a build
// number: the log says so, so nobody looks for build 4 of the game.
static void header(std::string& out, const char* when, int gameVersion) {
    line(out,
         "ZVK:Speedometer %s (commit of %s): %s, game version %d (the script host's index of "
         "the game's release)",
         ZVK_VERSION, ZVK_COMMIT_DATE, when, gameVersion);
}

static const char* offsetSource(int stored) {
    return offsetOverride(stored) ? "from ZVKgauge.ini" : "for this game version";
}

// Where the revolutions and the gear come from, and why; the warning first where the player
// forced the natives on a game the rule does not know to have them.
static void vehicle(std::string& out) {
    const ReadoutStart& s = telemetryState.readoutStart;
    if (s.choice.reason == ReadoutReason::KeyNatives && !s.choice.buildHasNatives)
        line(out, "warning: vehicle_readout=2 on a game not known to be build 3095 or later (811 "
                  "or later on the newer edition): the script host stops an older game at the "
                  "first read");
    char version[fileVersionTextSize];
    line(out, "vehicle: file version %s, game version %d: revolutions and gear from %s %s",
         fileVersionText(s.fileVersion, version), s.gameVersion,
         s.choice.source == ReadoutSource::Natives ? "the game's natives" : "vehicle memory",
         readoutReasonText(s.choice.reason));
}

// The offsets in use, and a line for a stored one that is refused.
static void offsets(std::string& out, int gameVersion) {
    line(out, "memory: revolutions at 0x%zX (%s), gear at 0x%zX (%s)",
         static_cast<size_t>(rpmOffsetInUse(gameVersion)), offsetSource(Settings.rpm_offset),
         static_cast<size_t>(gearOffsetInUse(gameVersion)), offsetSource(Settings.gear_offset));
    const struct {
        const char* key;
        int stored;
    } stored[] = {{"rpm_offset", Settings.rpm_offset}, {"gear_offset", Settings.gear_offset}};
    for (const auto& o : stored)
        if (o.stored != -1 && !offsetOverride(o.stored))
            line(out, "memory: %s=%d ignored: not from 1 to 0x3FFF", o.key, o.stored);
}

static void memory(std::string& out, int gameVersion) {
    const ImageRange image = mainModuleImage();
    if (!entityPoolPattern.address) {
        line(out,
             "memory: the pattern was not found in the game's %zu bytes: the needle rests "
             "and the gear shows nothing",
             image.size);
    } else {
        line(out, "memory: pattern found at game+0x%zX, the vehicle pool's variable at game+0x%zX",
             static_cast<size_t>(telemetryState.entityPoolInstruction - image.base),
             static_cast<size_t>(entityPoolPattern.address - image.base));
    }
    offsets(out, gameVersion);
}

static void textures(std::string& out) {
    // The built-in images' textures, four to a line.
    int ids[builtInImageCount];
    size_t n = 0;
    for (const SkinEntry& skin : skinTable)
        for (const SkinImage& image : imagesOf(skin))
            if (image.resource) ids[n++] = texturesOf(skin)[image.layer].texture;
    for (size_t first = 0; first < n; first += 4) {
        const size_t last = std::min(first + 4, n);
        std::string row;
        for (size_t i = first; i < last; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, " %d", ids[i]);
            row += id;
        }
        line(out, "textures %zu-%zu:%s%s", first + 1, last, row.c_str(),
             first == 0 ? " (0: the image did not load)" : "");
    }
    // What the textures handed to the host take of the graphics card's memory: 4 bytes a
    // pixel, uncompressed, as a texture made from a PNG is, from each image's own header;
    // so a skin author sees what a larger image costs. MB are 10^6 bytes.
    int builtIns = 0, customs = 0;
    uint64_t builtInBytes = 0, customBytes = 0;
    for (const SkinEntry& skin : skinTable)
        for (const SkinImage& image : imagesOf(skin)) {
            const GaugeTextures::Image& t = texturesOf(skin)[image.layer];
            if (!handedToHost(image, t)) continue;
            if (image.resource) {
                ++builtIns;
                builtInBytes += t.verdict.textureBytes;
            } else {
                ++customs;
                customBytes += t.verdict.textureBytes;
            }
        }
    line(out,
         "textures: %d built-in image%s, %.1f MB of video memory; Custom skin: %d image%s, %.1f MB",
         builtIns, builtIns == 1 ? "" : "s", static_cast<double>(builtInBytes) / 1e6, customs,
         customs == 1 ? "" : "s", static_cast<double>(customBytes) / 1e6);
    for (const SkinEntry& skin : skinTable)
        for (const SkinImage& image : imagesOf(skin)) {
            const GaugeTextures::Image& t = texturesOf(skin)[image.layer];
            if (!image.resource || t.write == ImageWrite::Written) continue;
            const ImageVerdict& v = t.verdict;
            if (t.write == ImageWrite::KeptSound)
                line(out,
                     "warning: custom_ZVKgauge\\%s could not be written (a read-only folder or a "
                     "full disk?): the whole image there from an earlier start is used",
                     image.file);
            else if (v.check == PngCheck::Undecodable || v.check == PngCheck::NoDecoder)
                line(out,
                     "warning: custom_ZVKgauge\\%s could not be written (a read-only folder or a "
                     "full disk?) and the file there was not decoded (%s, error 0x%08X): not "
                     "loaded (texture 0)",
                     image.file, pngCheckReason(v.check), v.decoderError);
            else
                line(out,
                     "warning: custom_ZVKgauge\\%s could not be written (a read-only folder or a "
                     "full disk?) and the file there is not a whole image (%s): not loaded "
                     "(texture 0)",
                     image.file, pngCheckReason(v.check));
        }
}

// Each of the Custom skin's files: found, missing, or refused and why, with the way out where
// the player can take one. Without the system's decoder nothing is loaded, and the log says
// so once.
static void customFiles(std::string& out) {
    const SkinEntry& skin = customSkin();
    const GaugeTextures& t = texturesOf(skin); // as the skin's start found its files
    for (const SkinImage& image : imagesOf(skin))
        if (t[image.layer].verdict.check == PngCheck::NoDecoder) {
            line(out,
                 "custom skin: the system's image decoder (WIC) could not be started (error "
                 "0x%08X): no Custom image is loaded, since the game ends on an image it cannot "
                 "decode",
                 t[image.layer].verdict.decoderError);
            break;
        }
    for (const SkinImage& image : imagesOf(skin)) {
        const ImageVerdict& v = t[image.layer].verdict;
        const char* name = image.file;
        switch (v.check) {
        case PngCheck::Sound:
            line(out, "custom skin: %s found, texture %d", name, t[image.layer].texture);
            break;
        case PngCheck::Missing: line(out, "custom skin: %s missing", name); break;
        case PngCheck::Undecodable:
            line(out,
                 "custom skin: %s refused: it does not decode (the image data is damaged; decoder "
                 "error 0x%08X): save it again as PNG",
                 name, v.decoderError);
            break;
        case PngCheck::NoImageData:
        case PngCheck::NoPalette:
            line(out, "custom skin: %s refused: %s: save it again as PNG", name,
                 pngCheckReason(v.check));
            break;
        default: line(out, "custom skin: %s refused: %s", name, pngCheckReason(v.check)); break;
        }
    }
}

// The skin folders the start found, and those it left out; nothing when custom_ZVKgauge has
// no folder. The chosen one's images follow at the first full pass, when it loads.
static void skinFolderLines(std::string& out) {
    std::string names;
    for (const SkinFolder& f : skinFolders()) {
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    if (!names.empty())
        line(out, "custom skins: %zu folder%s in custom_ZVKgauge: %s", skinFolders().size(),
             skinFolders().size() == 1 ? "" : "s", names.c_str());
    for (const SkippedSkinFolder& skipped : skippedSkinFolders()) {
        std::string name = skipped.name.substr(0, 40);
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                c = '?';
        switch (skipped.why) {
        case SkippedSkinFolder::Why::NoImages:
            line(out,
                 "custom skins: folder \"%s\" left out: it holds neither custom_background.png "
                 "nor custom_skeleton.png",
                 name.c_str());
            break;
        case SkippedSkinFolder::Why::BadName:
            line(out,
                 "custom skins: folder \"%s\" left out: a skin folder's name is letters, digits, "
                 "'-', '_' and inner spaces, at most %zu characters",
                 name.c_str(), skinFolderNameMax);
            break;
        case SkippedSkinFolder::Why::TooMany:
            line(out, "custom skins: folder \"%s\" left out: the menu lists the first %zu by name",
                 name.c_str(), skinFoldersMax);
            break;
        }
    }
}

// The file's mistakes: a section Windows cannot see, no menu key, and a line for each key
// whose text the reader does not take whole or whose value misbehaves, quoting the file.
// The offsets have lines of their own under memory. Told at start and after a hand edit.
static void settingWarnings(std::string& out) {
    std::string file;
    if (readFileBytes(settingsPath, file, 1 << 20) == FileRead::Ok &&
        byteOrderMarkHidesSection(file))
        line(out, "%s", byteOrderMarkWarning(runningUnderWine()).c_str());
    if (Settings.hide_hud_key == 0 && Settings.pad_menu == 0)
        line(out, "warning: the menu has no key: set hide_hud_key in ZVKgauge.ini "
                  "(35 is End)");
    else if (Settings.hide_hud_key == 0 && Settings.pad_menu_hold == padHoldDefault &&
             Settings.pad_menu_press == padPressDefault)
        line(out, "the menu opens with the pad only (RB + dpad up); hide_hud_key sets a key");
    else if (Settings.hide_hud_key == 0)
        line(out,
             "the menu opens with the pad only (control %d + control %d); hide_hud_key sets a "
             "key",
             Settings.pad_menu_hold, Settings.pad_menu_press);
    for (const char* key : settingsKeys) {
        SettingText text;
        profileReadString(settingsSection, key, "", text.text, sizeof text.text, settingsPath);
        const std::string warning = settingWarning(key, text.view(), readSetting(key), skinCount);
        if (!warning.empty()) line(out, "%s", warning.c_str());
    }
    const std::string press =
        padPressWarning(readSetting("pad_menu_hold"), readSetting("pad_menu_press"));
    if (!press.empty()) line(out, "%s", press.c_str());
}

// The settings lines: each value where the table's log column places it.
namespace {
struct LogPlace {
    int line, place; // 0: not shown
    const char* format;
};
constexpr LogPlace logged(int line, int place, const char* format) { return {line, place, format}; }
constexpr LogPlace notLogged = {0, 0, nullptr};

struct LoggedValue {
    LogPlace at;
    enum { Int, Float, Text } kind;
    int i;
    double f;
    const char* text;
};
LoggedValue valueOf(LogPlace at, int v) { return {at, LoggedValue::Int, v, 0.0, nullptr}; }
LoggedValue valueOf(LogPlace at, float v) {
    return {at, LoggedValue::Float, 0, static_cast<double>(v), nullptr};
}
[[maybe_unused]] LoggedValue valueOf(LogPlace at, const SettingText& v) {
    return {at, LoggedValue::Text, 0, 0.0, v.text};
}

// Each line's start, and what stands between two of its values.
constexpr struct {
    const char* start;
    const char* between;
} settingsLines[] = {
    {"  ", " "}, {"  ", " "}, {"  ", " "}, {"  shows on: ", " "}, {"  menu keys: ", ", "}};
} // namespace

static void settingValues(std::string& out) {
    const SettingsRecord& s = Settings;
    const LoggedValue values[] = {
#define ZVK_SETTING(key, type, atLoad, missing, reads, check, log) valueOf(log, s.key),
#include "settings/settings_table.h"
#undef ZVK_SETTING
    };
    int number = 0;
    for (const auto& shape : settingsLines) {
        ++number;
        std::string text = shape.start;
        for (int place = 1;; ++place) {
            const LoggedValue* v = nullptr;
            for (const LoggedValue& candidate : values)
                if (candidate.at.line == number && candidate.at.place == place) v = &candidate;
            if (!v) break;
            char value[64];
            switch (v->kind) {
            case LoggedValue::Int: std::snprintf(value, sizeof value, v->at.format, v->i); break;
            case LoggedValue::Float: std::snprintf(value, sizeof value, v->at.format, v->f); break;
            case LoggedValue::Text:
                std::snprintf(value, sizeof value, v->at.format, v->text);
                break;
            }
            if (place > 1) text += shape.between;
            text += value;
        }
        line(out, "%s", text.c_str());
    }
}

static void settingsRead(std::string& out) {
    const SettingsRecord& s = Settings;
    if (fileReadable(settingsPath))
        line(out, "settings: ZVKgauge.ini found in the game folder");
    else if (isFolder(settingsPath))
        line(out, "settings: ZVKgauge.ini is a folder, not a file: every setting at its default");
    else
        line(out, "settings: no ZVKgauge.ini in the game folder: every setting at its default");
    settingValues(out);
    const int navigation[] = {s.menu_up_key,   s.menu_down_key, s.menu_select_key,
                              s.menu_back_key, s.menu_left_key, s.menu_right_key};
    for (int vk : navigation)
        if (vk != 0 && !menuKeyKnown(vk))
            line(out,
                 "  menu key %d: the plugin does not know which game controls it drives, so the "
                 "game still acts on it while the menu shows",
                 vk);
    settingWarnings(out);
}

// The gauge's width factor for the screen the game reports now; a window resized later is
// followed frame by frame.
static void screen(std::string& out) {
    const float aspect = callNative<float>(Native::screenAspect, 0);
    const int correction = Settings.aspect_correction;
    const float k = aspectFactorFor(aspect, correction);
    const char* why = correction == 0
                          ? "aspect_correction=0: the gauge's width follows the screen's"
                      : !aspectOfAScreen(aspect)
                          ? "no screen's aspect: the gauge is drawn as on 16:9"
                          : "aspect_correction on: the gauge keeps its 16:9 shape and size";
    line(out, "screen: aspect %.3f, gauge widths x %.3f (%s)", static_cast<double>(aspect),
         static_cast<double>(k), why);
}

void logLibraryLoad(int imagesWritten) {
    std::string out;
    header(out, "library loaded", getGameVersion());
    const int all = static_cast<int>(builtInImageCount);
    if (imagesWritten == all)
        line(out,
             "images: the %d built-in images written to custom_ZVKgauge; their textures are "
             "made when the script starts",
             all);
    else
        line(out,
             "images: %d of the %d built-in images written to custom_ZVKgauge (a read-only folder "
             "or a full disk?); their textures are made when the script starts",
             imagesWritten, all);
    appendToFile(logPath, out, true);
}

void logScriptStart(int gameVersion) {
    std::string out = "\r\n";
    header(out, "script started", gameVersion);
    settingsRead(out);
    screen(out);
    vehicle(out);
    if (telemetryState.readout == ReadoutSource::Memory) {
        memory(out, gameVersion);
        line(out, "memory: reads guarded by %s", guardedReadName());
    } else {
        line(out, "memory: no game memory is read, so no read needs a guard");
    }
    textures(out);
    customFiles(out);
    skinFolderLines(out);
    appendToFile(logPath, out, false);
}

void logSettingsReloaded(const SettingsRecord& before) {
    std::string out;
    line(out, "settings: ZVKgauge.ini changed on disk, reloaded");
    settingWarnings(out);
    // The offsets apply at once, unlike the choices made once per start; the natives' path
    // reads no offsets at all.
    if (telemetryState.readout == ReadoutSource::Memory &&
        (Settings.rpm_offset != before.rpm_offset || Settings.gear_offset != before.gear_offset))
        offsets(out, getGameVersion());
    uint32_t value = 0;
    for (size_t i = 0; i < startOnlyKeyCount; ++i) {
        switch (startOnlyKeyChange(i, value)) {
        case StartOnlyChange::Same: break;
        case StartOnlyChange::NextStart:
            line(out, "settings: %s=%u takes effect at the next start", startOnlyKeys[i], value);
            break;
        case StartOnlyChange::BackInUse:
            line(out, "settings: %s=%u is back to the value in use", startOnlyKeys[i], value);
            break;
        }
    }
    appendToFile(logPath, out, false);
}

void logSettingsGone() {
    std::string out;
    line(out, "settings: ZVKgauge.ini is gone; the settings in use stay until it is back");
    appendToFile(logPath, out, false);
}

void logNotes() {
    std::string out;
    char note[noteSize];
    while (takeNote(note)) line(out, "%s", note);
    if (!out.empty()) appendToFile(logPath, out, false); // nothing to write on most frames
}
