// zvk-preview: the picture the game would show for a frame of the plugin's draws.
//
//   zvk-preview --trace run.jsonl [--frame N] [--out frame.png]    a frame of a zvk-sim trace
//   zvk-preview --custom DIR [--out skin.png]                      a Custom skin, drawn by
//                                                                  the plugin's own code
//   zvk-preview --sheet OUT.png A.png=caption B.png=caption ...    pictures on one sheet
//
// See tools/preview/README.md, or run it with --help.
#include "compare.h"
#include "gauge/skin_table.h"
#include "gauge_pictures.h"
#include "measure.h"
#include "platform/platform.h"
#include "render.h"
#include "settings/settings.h"
#include "sheet.h"
#include "skin_watch.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The built-in gauges' names, "vantor|mirel|modern|aircraft" or "vantor, mirel, modern or
// aircraft".
static std::string builtInGauges(const char* between, const char* beforeLast = nullptr) {
    // The names come from skinTable, so a gauge added there turns up in --help and in the --gauge
    // error by itself. Entries for which playerImages holds are left out, and parse refuses them
    // for --gauge by the same test.
    std::vector<const char*> names;
    for (const SkinEntry& skin : skinTable)
        if (!playerImages(skin)) names.push_back(skin.name);
    std::string list;
    // The first name gets no separator in front and the others get `between`, except that the last
    // takes `beforeLast` when one is given. Of four names, i = 3 is the last, as 3 + 1 == 4. With
    // a single name the first case wins, so nothing precedes it.
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0                                ? ""
                 : i + 1 == names.size() && beforeLast ? beforeLast
                                                       : between) +
                std::string(names[i]);
    return list;
}

// The word GAUGES is a placeholder: parse replaces its first occurrence with the names from
// builtInGauges before printing. Keep it in the text and let no earlier line use the same
// capitals, since std::string::replace throws when find comes back with npos.
static const char* const usage =
    R"(zvk-preview: the picture the game would show for the gauge's draws.

Frames of a trace written by zvk-sim:
  zvk-preview --trace RUN.jsonl [--frame N] [--out FRAME.png]
      --frame N         the frame to draw (default: the last one)
      --shot N:FILE     draw frame N to FILE; may be given many times instead of --frame/--out
      --map FROM=TO     where the trace's game folder lies here (default Z:\=/ under Wine)
      --root DIR        folder for relative file names in the trace (default: current)
      --expect GOLD.png compare with a recorded picture; exit 1 and say where they differ
      --diff MAP.png    with --expect: write a map of the differing pixels

A Custom skin, drawn by the plugin's own code, from a folder of your images:
  zvk-preview --custom DIR [--out SKIN.png]
      with none of the options below: a sheet of six pictures, engine off, idle and full
      revolutions, by day and with the lights on (night background)
      --rpm R           engine revolutions 0.2 (idle) to 1.0 (full); 0 turns the engine off
      --speed V         speed in the unit shown (default 0)
      --gear G          gear (default 1, or 4 above idle)
      --night           lights on
      --units U         kmh (default), mph or ms
      --mileage KM      the mileage counter on, showing KM kilometres (in miles for mph and
                        m/s), so its hole can be judged
      --scale S         the gauge's size, 1.0 the default; the menu reaches 0.04 to 2.0 and
                        the texts are kept in their holes from 0.5 to 2.0
      --pos X,Y         the gauge's centre in screen fractions (default 0.85,0.85)
      --watch           keep going: draw the picture again whenever one of the skin's files
                        changes (Ctrl+C ends)
      --watch-limit N   with --watch: end after N pictures drawn again
  zvk-preview --gauge GAUGES ...   the same for a built-in gauge
                        (in a build from the repository, which has their images)

Pictures on one sheet:
  zvk-preview --sheet OUT.png [--columns N] [--title TEXT] A.png[=caption] ...

For every picture:
  --size WxH            the screen (default 1920x1080; e.g. 2560x1080, 3440x1440, 3840x1080,
                        1024x768, 3840x2160)
  --crop gauge|screen   around the gauge, or the whole screen (default: screen for a trace,
                        gauge for a Custom skin)
  --fit W               shrink the picture to at most W pixels wide
  --backdrop street|none  a dim street at dusk behind the gauge (default), or black
  --measure             print where each text's ink falls: how much of it shows through the
                        art above it, the cut-out around it, and its place in the art's pixels;
                        for --custom and --gauge also the least of each text that shows with
                        the needle anywhere from rest to full revolutions (steps of 2 %; the
                        airspeed dial's from standing to 340 km/h), and the needle's contrast:
                        the 10th percentile of its pixels (alpha 0.5 and up) against the art
                        under them, as a luminance ratio, at its worst position

Facts about the game's drawing with low confidence, as this preview reads them: text size
(em 0.046 x scale x screen height) and baseline (0.058 below y); the drop shadow's look
(black, 1.5 px at 1080 lines); the stand-in faces (Liberation Sans, narrowed to 0.75 for
font 4; Dancing Script for font 1); blending in stored values. All in render_facts.h.
)";

// The golden test's allowance: per-channel difference within which pixels count as equal,
// and the share of pixels that may still differ (float rounding across compilers).
constexpr int goldenTolerance = 8;
// At 1920x1080 this share comes to about 41 of the 2,073,600 pixels.
constexpr double goldenAllowedShare = 0.00002;

namespace {

// One picture to take from a trace. When no --shot was given, runTrace makes a single one from
// --frame and --out, so its loop has one case to handle.
struct Shot {
    int frame;
    std::string out;
};

// What parse read from the command line, for the run functions. An empty string means the option
// was not given; parse counts the non-empty ones among trace, custom, gauge and sheet to find the
// mode.
struct Options {
    std::string trace, custom, gauge, sheet, out, expect, diff, root, title;
    std::vector<Shot> shots;
    std::vector<std::string> inputs; // --sheet pictures
    int frame = lastFrame;
    int width = 1920, height = 1080;
    // Left empty, each mode falls back to its own default: runTrace crops only on "gauge", while
    // runGauge shows the whole screen only on "screen".
    std::string crop;
    int fit = 0, columns = 3;
    bool measure = false;
    Backdrop backdrop = Backdrop::Street;
    PathMap paths = defaultPathMap();
    // Custom skin scene, when any was given
    bool scene = false, night = false;
    float rpm = 0.2f, speed = 0.0f;
    // A gear below 0 means none was given, and runGauge then picks one from the revolutions.
    int gear = -1, units = SpeedUnitKmph;
    float scale = 1.0f, posx = 0.85f, posy = 0.85f;
    float mileageKm = -1.0f; // below 0: the counter off
    bool watch = false;
    int watchLimit = 0; // 0: until Ctrl+C
};

// Exit code 2 is for a command line or build that cannot do what was asked, 3 for files and
// drawing that failed; runTrace returns 1 for a picture that differs. std::exit destroys no local
// objects, so once runGauge has opened its pictures it returns a code instead of calling this, and
// closeGaugePictures still runs.
[[noreturn]] void fail(int code, const std::string& message) {
    std::fprintf(stderr, "zvk-preview: %s\n", message.c_str());
    std::exit(code);
}

void warn(const std::string& message) {
    std::fprintf(stderr, "zvk-preview: warning: %s\n", message.c_str());
}

int toInt(const std::string& text, const char* what) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be used up: "12px" leaves end at "p" and is refused. The empty text
    // needs its own test, because there end points at the terminating zero just as after a good
    // number.
    if (text.empty() || *end) fail(2, std::string(what) + ": \"" + text + "\" is no number");
    return int(v);
}

float toFloat(const std::string& text, const char* what) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // isfinite refuses "nan" and "inf", which strtof accepts, and values too large for a float. A
    // NaN would otherwise pass the range checks in parse, since each comparison with it is false.
    if (text.empty() || *end || !std::isfinite(v))
        fail(2, std::string(what) + ": \"" + text + "\" is no number");
    return v;
}

// Reads the arguments from left to right and ends the program through fail at the first bad one.
// Options may come in any order, with one exception: pictures for a sheet are only accepted after
// --sheet. Rules that involve several options are therefore checked after the loop.
Options parse(int argc, char** argv) {
    Options o;
    // Takes the index by reference and moves it on, so that the loop does not read the value again
    // as an option. The next argument is taken as it stands, which lets a value begin with a dash,
    // as in --speed -5.
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) fail(2, std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::string text = usage;
            text.replace(text.find("GAUGES"), 6, builtInGauges("|"));
            std::fputs(text.c_str(), stdout);
            std::exit(0);
        } else if (a == "--trace")
            o.trace = value(i);
        else if (a == "--custom")
            o.custom = value(i);
        else if (a == "--gauge") {
            o.gauge = value(i);
            const SkinEntry* gauge = skinNamed(o.gauge);
            // skinId later dereferences skinNamed(o.gauge) without a test of its own and relies on
            // this check having refused unknown names.
            if (!gauge || playerImages(*gauge))
                fail(2, ("--gauge is " + builtInGauges(", ", " or ")).c_str());
        } else if (a == "--scale") {
            o.scale = toFloat(value(i), "--scale");
            if (o.scale < 0.0f || o.scale > 20.0f) fail(2, "--scale: from 0 to 20");
        } else if (a == "--pos") {
            std::string p = value(i);
            size_t comma = p.find(',');
            if (comma == std::string::npos) fail(2, "--pos wants X,Y, not \"" + p + "\"");
            // toFloat refuses an empty half and a third number: "0.5," leaves "" for y and "1,2,3"
            // leaves "2,3", and both end in the error.
            o.posx = toFloat(p.substr(0, comma), "--pos");
            o.posy = toFloat(p.substr(comma + 1), "--pos");
        } else if (a == "--mileage") {
            o.mileageKm = toFloat(value(i), "--mileage");
            // A negative value has to be refused here because Options uses it to say that the
            // counter is off.
            if (o.mileageKm < 0.0f) fail(2, "--mileage: kilometres, 0 or more");
        } else if (a == "--sheet")
            o.sheet = value(i);
        else if (a == "--out")
            o.out = value(i);
        else if (a == "--frame")
            o.frame = toInt(value(i), "--frame");
        else if (a == "--shot") {
            std::string s = value(i);
            // Only the first colon splits, so a file name may hold more of them: "5:C:\a.png" is
            // frame 5 and the file "C:\a.png".
            size_t colon = s.find(':');
            if (colon == std::string::npos) fail(2, "--shot wants N:FILE, not \"" + s + "\"");
            o.shots.push_back({toInt(s.substr(0, colon), "--shot"), s.substr(colon + 1)});
        } else if (a == "--map") {
            if (!addPathMapping(o.paths, value(i))) fail(2, "--map wants FROM=TO");
        } else if (a == "--root")
            o.root = value(i);
        else if (a == "--expect")
            o.expect = value(i);
        else if (a == "--diff")
            o.diff = value(i);
        else if (a == "--size") {
            std::string s = value(i);
            size_t x = s.find('x');
            if (x == std::string::npos) fail(2, "--size wants WxH, not \"" + s + "\"");
            o.width = toInt(s.substr(0, x), "--size");
            o.height = toInt(s.substr(x + 1), "--size");
            if (o.width < 1 || o.height < 1 || o.width > 16384 || o.height > 16384)
                fail(2, "--size: " + s + " is no screen");
        } else if (a == "--crop") {
            o.crop = value(i);
            if (o.crop != "gauge" && o.crop != "screen") fail(2, "--crop is gauge or screen");
        } else if (a == "--fit")
            o.fit = toInt(value(i), "--fit");
        else if (a == "--columns")
            o.columns = toInt(value(i), "--columns");
        else if (a == "--title")
            o.title = value(i);
        else if (a == "--measure")
            o.measure = true;
        else if (a == "--watch")
            o.watch = true;
        else if (a == "--watch-limit") {
            o.watchLimit = toInt(value(i), "--watch-limit");
            // 0 cannot be given by hand, as it stands for no limit in runGauge's loop.
            if (o.watchLimit < 1) fail(2, "--watch-limit: 1 or more");
        } else if (a == "--backdrop") {
            std::string b = value(i);
            if (b != "street" && b != "none") fail(2, "--backdrop is street or none");
            o.backdrop = b == "street" ? Backdrop::Street : Backdrop::None;
        } else if (a == "--rpm")
            o.rpm = toFloat(value(i), "--rpm"), o.scene = true;
        else if (a == "--speed")
            o.speed = toFloat(value(i), "--speed"), o.scene = true;
        else if (a == "--gear")
            o.gear = toInt(value(i), "--gear"), o.scene = true;
        else if (a == "--night")
            o.night = true, o.scene = true;
        else if (a == "--units") {
            // Unlike --rpm, --speed, --gear and --night, the units leave o.scene alone, so giving
            // only this option does not ask for a single scene.
            std::string u = value(i);
            if (u == "mph")
                o.units = SpeedUnitMph;
            else if (u == "kmh")
                o.units = SpeedUnitKmph;
            else if (u == "ms")
                o.units = SpeedUnitMetres;
            else
                fail(2, "--units is kmh, mph or ms");
        } else if (!o.sheet.empty() && a.rfind("--", 0) != 0)
            o.inputs.push_back(a);
        else
            fail(2, "unknown argument \"" + a + "\" (see --help)");
    }
    // Each comparison adds 0 or 1, so the sum is the number of modes asked for. main relies on it
    // being exactly 1 when it picks the run function.
    const int modes = !o.trace.empty() + !o.custom.empty() + !o.gauge.empty() + !o.sheet.empty();
    if (modes != 1) fail(2, "give one of --trace, --custom, --gauge or --sheet (see --help)");
    if (o.watch && o.custom.empty()) fail(2, "--watch follows the files of --custom DIR");
    if (o.watchLimit > 0 && !o.watch) fail(2, "--watch-limit goes with --watch");
    return o;
}

// Ends the program with code 3 when the picture cannot be written. savePng also reports failure
// when the encoder gave no bytes, so no empty file is written then.
void save(const std::string& file, const Image& image) {
    if (!savePng(file, image)) fail(3, "cannot write \"" + file + "\"");
    std::printf("wrote %s (%dx%d)\n", file.c_str(), image.width, image.height);
}

RenderOptions renderOptions(const Options& o) {
    RenderOptions r;
    r.width = o.width;
    r.height = o.height;
    r.backdrop = o.backdrop;
    r.paths = o.paths;
    r.root = o.root;
    return r;
}

// Call it after paintFrame, since measureTexts reads what was painted. Warnings go to stderr and
// measurements to stdout, so redirecting the output keeps the two apart.
void report(const Rendered& r, bool measure, const std::string& label) {
    for (const std::string& w : r.warnings) warn(w);
    if (measure)
        std::printf("%s:\n%s", label.c_str(), describeMeasurements(measureTexts(r)).c_str());
}

// For each shot: find the frame in the trace, lay out its draws, choose the crop, paint, report,
// and cut the finished picture. The picture is then saved or, with --expect, compared with the
// recorded one, and a difference beyond the allowance makes the exit code 1.
int runTrace(Options& o) {
    std::string trace;
    if (!readFile(o.trace, trace)) fail(3, "cannot read the trace \"" + o.trace + "\"");
    if (o.shots.empty()) o.shots.push_back({o.frame, o.out.empty() ? "frame.png" : o.out});
    // This has to follow the line that fills in the default shot; before it, a plain --frame run
    // would have zero shots and be refused.
    if (!o.expect.empty() && o.shots.size() != 1) fail(2, "--expect compares one frame");
    // One store serves all the shots, so it must outlive the loop's single frames.
    TextureStore store;
    for (const Shot& shot : o.shots) {
        TraceFrame frame;
        std::string error;
        if (!findTraceFrame(trace, shot.frame, frame, error)) fail(3, o.trace + ": " + error);
        Rendered r = layoutFrame(frame.draws, renderOptions(o), store);
        const Box screen{0, 0, o.width, o.height};
        const Box crop = o.crop == "gauge" ? gaugeCrop(drawnBounds(r), screen) : screen;
        // The texts to measure may lie outside the crop, and measureTexts sees only what the
        // canvas holds, so measuring asks partToPaint which part is needed. finishPicture still
        // cuts the result to the same crop.
        paintFrame(r, o.measure ? partToPaint(r, crop) : crop);
        report(r, o.measure, "frame " + std::to_string(frame.frame));
        const Image picture = finishPicture(r, crop, o.fit);
        if (!o.expect.empty()) {
            Image golden;
            if (!loadPng(o.expect, golden, error))
                fail(3, "cannot read the recorded picture \"" + o.expect + "\": " + error);
            const Difference d = compareImages(picture, golden, goldenTolerance);
            // The map is written before the verdict, so it is there for a match as well as for a
            // mismatch.
            if (!o.diff.empty()) save(o.diff, differenceMap(picture, golden, goldenTolerance));
            if (!closeEnough(d, goldenAllowedShare)) {
                std::printf("frame %d against %s: %s\n", frame.frame, o.expect.c_str(),
                            describeDifference(d, goldenTolerance).c_str());
                // Tests o.out and not shot.out, which has already fallen back to "frame.png": a
                // comparison leaves a picture behind only when --out asked for one.
                if (!o.out.empty()) save(o.out, picture);
                return 1;
            }
            std::printf("frame %d matches %s: %s\n", frame.frame, o.expect.c_str(),
                        describeDifference(d, goldenTolerance).c_str());
            if (!o.out.empty()) save(o.out, picture);
            continue;
        }
        save(shot.out, picture);
    }
    return 0;
}

// load_skin_id for --gauge, the Custom skin's for --custom; the aircraft dial is drawn for a
// plane whatever the skin.
int skinId(const Options& o) {
    if (o.gauge.empty()) return customSkin().id;
    const SkinEntry& gauge = *skinNamed(o.gauge);
    // An entry with id 0 has no skin of its own to select, so the first entry of the table lends
    // its id.
    return gauge.id != 0 ? gauge.id : skinTable[0].id;
}

// The files a redraw took in, each with how the plugin took it, for the redraw's one line:
// "custom_needle.png: not loaded, cut off; custom_skeleton.png: loaded".
std::string changedFiles(const GaugeSession& session) {
    std::string line;
    // `changed` holds indexes into `notes`; an index beyond the notes is passed over.
    for (int file : session.changed)
        if (static_cast<size_t>(file) < session.notes.size())
            line += (line.empty() ? "" : "; ") + session.notes[static_cast<size_t>(file)];
    return line;
}

// Ctrl+C while watching: the loop ends and the game folder is removed.
volatile std::sig_atomic_t interrupted = 0;
// Sets a flag and nothing else, because a signal handler may do very little by the language's
// rules. The clean-up happens in runGauge once its loop has ended.
extern "C" void onInterrupt(int) { interrupted = 1; }

int runGauge(Options& o) {
    // The first built-in image stands for all of them: if the build holds no data for it, --gauge
    // stops here, before anything is opened.
    if (!o.gauge.empty() && !embeddedResource(builtInImages.images[0].resource).data)
        fail(2, "--gauge: this build carries no built-in images (build it from the repository)");
    GaugeRequest q;
    q.custom = o.custom;
    q.gauge = o.gauge;
    q.settings.skin = skinId(o);
    q.settings.units = o.units;
    q.settings.scale = o.scale;
    q.settings.posx = o.posx;
    q.settings.posy = o.posy;
    q.oneScene = o.scene;
    q.scene.engineOn = o.rpm > 0;
    q.scene.rpm = o.rpm;
    // The conversion waits until all arguments are read, so --speed may come before or after
    // --units.
    q.scene.speed = metresPerSecond(o.speed, o.units);
    // Only a negative gear counts as not given, so --gear 0 is kept. Otherwise the revolutions
    // decide: 0.2 gives gear 1 and 1.0 gives gear 4.
    q.scene.gear = o.gear >= 0 ? o.gear : (o.rpm > 0.25f ? 4 : 1);
    q.scene.lights = o.night;
    q.mileageKm = o.mileageKm;
    q.render = renderOptions(o);
    q.wholeScreen = o.crop == "screen";
    q.fit = o.fit;
    q.measure = o.measure;
    q.out = o.out.empty() ? "custom-skin.png" : o.out;

    // The folder's files as they are before the first picture, so that a change made while
    // it is drawn is seen.
    SkinFolderWatch watch;
    if (o.watch) watch = startSkinFolderWatch(o.custom);
    GaugePictures pictures;
    std::string error;
    if (!openGaugePictures(q, pictures, error)) fail(3, error);
    bool ok = drawGaugePictures(pictures, stdout, stderr);
    if (ok && o.watch) {
        std::signal(SIGINT, onInterrupt);
        std::printf("watching %s: a new picture whenever a file of the skin changes%s\n",
                    o.custom.c_str(), o.watchLimit > 0 ? "" : " (Ctrl+C ends)");
        // Output to a pipe or file is buffered, and without the flush this line would stay unseen
        // while the loop waits for a change.
        std::fflush(stdout);
        // The count goes up at the end of the body and not in the loop's head, so a change that
        // was undone again, which leaves through `continue`, uses up none of --watch-limit. A
        // failed redraw clears `ok` and ends the loop, and the program then returns 3.
        for (int redraws = 0; ok && (o.watchLimit == 0 || redraws < o.watchLimit);) {
            if (!waitForSkinChange(watch, interrupted)) break;
            // The clock starts after the wait, so the time printed covers taking in the changed
            // files and drawing, not the idling before.
            const auto start = std::chrono::steady_clock::now();
            if (!syncGaugeSession(pictures.session)) continue; // changed back in the meantime
            ok = drawGaugePictures(pictures, stdout, stderr, true);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (ok)
                std::printf("redrew %s (%dx%d) in %.0f ms: %s\n", q.out.c_str(), pictures.width,
                            pictures.height, took.count(), changedFiles(pictures.session).c_str());
            std::fflush(stdout);
            ++redraws;
        }
    }
    // Once the pictures are open, a finished run, a failed drawing, an interrupt and a reached
    // limit all come through here. Keep it so when changing the loop: leave it with break, not
    // with return or fail.
    closeGaugePictures(pictures);
    return ok ? 0 : 3;
}

int runSheet(const Options& o) {
    if (o.inputs.empty()) fail(2, "--sheet needs pictures to put on it");
    std::vector<SheetCell> cells;
    for (const std::string& input : o.inputs) {
        // The first equals sign splits, so "a.png=day=1" is the file "a.png" with the caption
        // "day=1". Without one, eq is npos and substr(0, eq) gives the whole argument as the file.
        const size_t eq = input.find('=');
        SheetCell cell;
        const std::string file = input.substr(0, eq);
        if (eq != std::string::npos) cell.caption = input.substr(eq + 1);
        std::string error;
        if (!loadPng(file, cell.image, error)) fail(3, "cannot read \"" + file + "\": " + error);
        cells.push_back(std::move(cell));
    }
    save(o.sheet, makeSheet(cells, o.columns, o.title));
    return 0;
}

} // namespace

// parse returns only with exactly one mode set, so what is neither a trace nor a gauge must be a
// sheet.
int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    if (!o.trace.empty()) return runTrace(o);
    if (!o.custom.empty() || !o.gauge.empty()) return runGauge(o);
    return runSheet(o);
}
