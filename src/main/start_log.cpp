#include "main/start_log.h"

#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "host/host.h"
#include "host/draw_list.h"
#include "host/natives.h"
#include "menu/menu_controls.h"
#include "telemetry/memory_faults.h"
#include "telemetry/vehicle_memory.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settings_check.h"

#include "zvk_version.h"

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

static void memory(std::string& out, int gameVersion) {
    const ImageRange image = mainModuleImage();
    if (!entityPoolPattern.address) {
        line(out,
             "memory: the pattern was not found in the game's %zu bytes: the needle rests "
             "and the gear shows 1 or R",
             image.size);
    } else {
        line(out, "memory: pattern found at game+0x%zX, the vehicle pool's variable at game+0x%zX",
             static_cast<size_t>(entityPoolInstruction - image.base),
             static_cast<size_t>(entityPoolPattern.address - image.base));
    }
    line(out, "memory: revolutions at 0x%zX (%s), gear at 0x%zX (%s)",
         static_cast<size_t>(rpmOffsetInUse(gameVersion)), offsetSource(Settings.rpm_offset),
         static_cast<size_t>(gearOffsetInUse(gameVersion)), offsetSource(Settings.gear_offset));
    const struct {
        const char* key;
        int stored;
    } offsets[] = {{"rpm_offset", Settings.rpm_offset}, {"gear_offset", Settings.gear_offset}};
    for (const auto& o : offsets)
        if (o.stored != -1 && !offsetOverride(o.stored))
            line(out, "memory: %s=%d ignored: not from 1 to 0x3FFF", o.key, o.stored);
}

static void textures(std::string& out) {
    const VantorSkin& v = vantorSkin;
    const int ids[16] = {
        v.background,      v.skeleton,        v.health[0],        v.health[1],
        v.health[2],       v.health[3],       v.health[4],        v.needle,
        v.backgroundNight, mirelSkin.dialMph, mirelSkin.needle,   mirelSkin.dialMetric,
        modernSkin.dial,   modernSkin.needle, airspeedGauge.dial, airspeedGauge.needle};
    for (int row = 0; row < 4; ++row) {
        const int* r = ids + row * 4;
        line(out, "textures %d-%d: %d %d %d %d%s", row * 4 + 1, row * 4 + 4, r[0], r[1], r[2], r[3],
             row == 0 ? " (0: the image did not load)" : "");
    }
    for (int i = 0; i < builtInImageCount; ++i) {
        if (builtInWrites[i] == ImageWrite::Written) continue;
        if (builtInWrites[i] == ImageWrite::KeptSound)
            line(out,
                 "warning: custom_ZVKgauge\\ZVKgauge_rc%d.temp could not be written (a read-only "
                 "folder or a full disk?): the whole image there from an earlier start is used",
                 i + 1);
        else
            line(out,
                 "warning: custom_ZVKgauge\\ZVKgauge_rc%d.temp could not be written (a read-only "
                 "folder or a full disk?) and the file there is not a whole image (%s): not "
                 "loaded (texture 0)",
                 i + 1, pngCheckReason(builtInChecks[i]));
    }
}

static void customFiles(std::string& out) {
    for (int file = 0; file < customSkinFileCount; ++file) {
        const PngCheck check = customSkin.checks[file]; // as the skin's start found it
        int id = customSkinField(customSkin, file);
        if (check == PngCheck::Missing)
            line(out, "custom skin: %s missing", customSkinFiles[file]);
        else if (check != PngCheck::Sound)
            line(out, "custom skin: %s refused: %s", customSkinFiles[file], pngCheckReason(check));
        else
            line(out, "custom skin: %s found, texture %d", customSkinFiles[file], id);
    }
}

// A line for each key whose text the reader does not take whole or whose value misbehaves,
// quoting the file. The offsets have lines of their own under memory.
static void settingWarnings(std::string& out) {
    for (const char* key : settingsKeys) {
        if (std::string_view(key) == "rpm_offset" || std::string_view(key) == "gear_offset")
            continue;
        const std::string text = profileReadString(settingsSection, key, settingsPath);
        const std::string warning = settingWarning(key, text, readSetting(key, 0));
        if (!warning.empty()) line(out, "%s", warning.c_str());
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
    line(out, "  hide_hud_key=%d load_skin_id=%d speed_units=%d font=%d update_hertz=%d",
         s.hide_hud_key, s.load_skin_id, s.speed_units, s.font, s.update_hertz);
    line(out, "  scale=%.3f posx=%.4f posy=%.4f transparency=%.2f", s.scale, s.posx, s.posy,
         s.transparency_percent);
    line(out,
         "  night_light=%d max_red_speed=%d counter_mileage=%d first_view=%d "
         "wait_for_car_name=%d",
         s.enable_night_light, s.enable_max_red_speed, s.counter_mileage, s.enable_first_view,
         s.wait_for_car_name);
    line(out,
         "  shows on: bicycle=%d bike=%d boat=%d car=%d heli=%d plane=%d quadbike=%d "
         "train=%d submersible=%d",
         s.enable_bicycle, s.enable_bike, s.enable_boat, s.enable_car, s.enable_heli,
         s.enable_plane, s.enable_quadbike, s.enable_train, s.enable_submersible);
    line(out, "  menu keys: up %d, down %d, select %d, back %d, left %d, right %d", s.menu_up_key,
         s.menu_down_key, s.menu_select_key, s.menu_back_key, s.menu_left_key, s.menu_right_key);
    const int navigation[] = {s.menu_up_key,   s.menu_down_key, s.menu_select_key,
                              s.menu_back_key, s.menu_left_key, s.menu_right_key};
    for (int vk : navigation)
        if (vk != 0 && !menuKeyKnown(vk))
            line(out,
                 "  menu key %d: the plugin does not know which game controls it drives, so the "
                 "game still acts on it while the menu shows",
                 vk);
    if (s.hide_hud_key == 0)
        line(out, "warning: the menu has no key: set hide_hud_key in ZVKgauge.ini "
                  "(35 is End)");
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

void logLibraryLoad() {
    std::string out;
    const int gameVersion = getGameVersion();
    header(out, "library loaded", gameVersion);
    memory(out, gameVersion);
    textures(out);
    appendToFile(logPath, out, true);
}

void logScriptStart() {
    std::string out = "\r\n";
    const int gameVersion = getGameVersion();
    header(out, "script started", gameVersion);
    settingsRead(out);
    screen(out);
    memory(out, gameVersion);
    line(out, "memory: reads guarded by %s", guardedReadName());
    textures(out);
    customFiles(out);
    appendToFile(logPath, out, false);
}

void logNotes() {
    std::string out;
    const std::string write = takeFailedWrite();
    if (!write.empty())
        line(out,
             "warning: could not write %s to ZVKgauge.ini (read-only, open in another program, "
             "or in a protected folder?): the menu's changes do not stick",
             write.c_str());
    char note[memoryNoteSize];
    while (takeMemoryNote(note)) line(out, "%s", note);
    if (takeDrawListOverflow())
        line(out,
             "draw list: this frame drew more than its %d rectangles and texts (or a text of "
             "%zu characters or more): the frames between updates show only the first ones",
             drawListEntries, drawListTextSize);
    if (!out.empty()) appendToFile(logPath, out, false); // nothing to write on most frames
}
