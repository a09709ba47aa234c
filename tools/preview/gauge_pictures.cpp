/*
 * Lays out every requested scene first, joins their drawn bounds into one crop, and only then
 * paints, measures and saves. GaugePictures carries the session and the texture store from one
 * drawing to the next. openGaugePictures has to succeed before drawGaugePictures, which may then
 * run repeatedly until closeGaugePictures.
 */
#include "gauge_pictures.h"

#include "measure.h"
#include "sheet.h"

#include "gauge/readouts.h"
#include "gauge/skin_table.h"
#include "settings/settings.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

// 120 km/h becomes 120.05 / 3.6 = 33.347 m/s, which times 3.6 truncates to 120. Units other than
// mph and km/h count as metres per second, and zero or less gives a standstill.
float metresPerSecond(float shown, int units) {
    // A hair above, so that the plugin's truncation of speed x factor gives `shown` and not
    // one less.
    const float factor = units == SpeedUnitMph ? 2.23694f : units == SpeedUnitKmph ? 3.6f : 1.0f;
    return shown > 0 ? (shown + 0.05f) / factor : 0.0f;
}

const int gaugeNeedleLevel = levelNeedle;

// The first texture at the needle's level decides; a scene without one reads as rotation 0.
static float needleRotationIn(const std::vector<Draw>& draws) {
    for (const Draw& d : draws)
        if (d.kind == DrawKind::Texture && d.texture.level == levelNeedle)
            return d.texture.rotation;
    return 0.0f;
}

// Finds the needle's end positions by drawing test scenes and reading the rotation back. The scene
// is taken by value, so the caller's stays as it was.
NeedleTravel needleTravel(GaugeScene scene) {
    NeedleTravel travel;
    if (scene.aircraft) {
        // The aircraft dial is driven by speed here, from standstill to 340 km/h, in a fixed 50
        // steps.
        scene.speed = 0.0f;
        travel.rest = needleRotationIn(drawGaugeScene(scene));
        scene.speed = 340.0f / 3.6f;
        travel.full = needleRotationIn(drawGaugeScene(scene));
        travel.steps = 50;
        return travel;
    }
    scene.engineOn = false;
    travel.rest = needleRotationIn(drawGaugeScene(scene));
    scene.engineOn = true;
    scene.rpm = 0.5f;
    const float half = needleRotationIn(drawGaugeScene(scene));
    scene.rpm = 1.0f;
    travel.full = needleRotationIn(drawGaugeScene(scene));
    // Half to full revolutions is 50 %, so a 25th of that turn is 2 %. With rest at -30, half at
    // 100 and full at 225, a step is 5 and the travel of 255 takes 51.
    const float perStep = (travel.full - half) / 25.0f; // 2 % of the revolutions
    // The small subtraction stops rounding noise from adding a step. A needle that doesn't advance
    // from half to full would give a zero or negative divisor, so it gets 50.
    travel.steps = perStep > 0 ? int(std::ceil((travel.full - travel.rest) / perStep - 1e-3f)) : 50;
    return travel;
}

// The margin is an eighth of the longer side but at least 16: a 400x300 gauge gets 50 pixels all
// round, less where the screen ends. If nothing was drawn, the whole screen is kept.
Box gaugeCrop(const Box& drawn, const Box& screen) {
    if (drawn.empty()) return screen;
    const int margin = std::max(16, std::max(drawn.width(), drawn.height()) / 8);
    return intersect({drawn.x0 - margin, drawn.y0 - margin, drawn.x1 + margin, drawn.y1 + margin},
                     screen);
}

Image finishPicture(const Rendered& frame, const Box& area, int fit) {
    Image out = canvasToImage(frame.canvas, area);
    if (fit > 0 && out.width > fit) {
        // The resizer works on RGBA; a screenshot is opaque.
        Image rgba = makeImage(out.width, out.height, 4);
        for (size_t i = 0, j = 0; i < out.pixels.size(); i += 3, j += 4) {
            std::memcpy(&rgba.pixels[j], &out.pixels[i], 3);
            rgba.pixels[j + 3] = 255;
        }
        // Keeps the proportions, 1200x500 at a fit of 600 becoming 600x250, and leaves at least
        // one row of a very flat picture.
        const int h = std::max(1, int(std::lround(double(out.height) * fit / out.width)));
        Image small = resizeImage(rgba, fit, h);
        out = makeImage(fit, h, 3);
        for (size_t i = 0, j = 0; i < out.pixels.size(); i += 3, j += 4)
            std::memcpy(&out.pixels[i], &small.pixels[j], 3);
    }
    return out;
}

bool openGaugePictures(const GaugeRequest& request, GaugePictures& p, std::string& error) {
    p.request = request;
    std::error_code ec;
    // Has to come before openGaugeSession, or a relative path would resolve against the wrong
    // folder.
    p.outPath = std::filesystem::absolute(request.out, ec).string();
    if (!openGaugeSession(request.custom, p.session, error)) return false;
    GaugeSettings settings = request.settings;
    // The mileage request overrides whatever the settings said; 0 km still shows the counter.
    settings.mileage = request.mileageKm >= 0.0f;
    applyGaugeSettings(settings);
    return true;
}

namespace {

struct Cell {
    GaugeScene scene;
    std::string caption;
};

// Three scenes by day, then the same three with lights on, matching the 3 passed to makeSheet. A
// single scene has no caption and is called "frame" in the measurements.
std::vector<Cell> cellsFor(const GaugeRequest& q) {
    std::vector<Cell> cells;
    if (q.oneScene) return {{q.scene, ""}};
    const int units = q.settings.units;
    // Roughly the same speed in each unit, about 33 m/s, as a round number.
    const float fullSpeed = units == SpeedUnitMph ? 75 : units == SpeedUnitKmph ? 120 : 33;
    for (bool lights : {false, true}) {
        const char* light = lights ? ", lights on" : "";
        cells.push_back({{false, 0.0f, 0.0f, 1, lights}, std::string("engine off") + light});
        cells.push_back({{true, 0.2f, 0.0f, 1, lights}, std::string("idle") + light});
        cells.push_back({{true, 1.0f, metresPerSecond(fullSpeed, units), 4, lights},
                         std::string("full revolutions") + light});
    }
    return cells;
}

// fputs prints the text as it is, so a percent sign in a path or caption is no format.
void say(std::FILE* to, const std::string& text) {
    if (to) std::fputs(text.c_str(), to);
}

} // namespace

bool drawGaugePictures(GaugePictures& p, std::FILE* out, std::FILE* err, bool redraw) {
    const GaugeRequest& q = p.request;
    if (!redraw) {
        for (const std::string& note : p.session.notes) say(out, "  " + note + "\n");
        if (!p.session.notes.empty() && *customFilesVerdictNote())
            say(out, std::string("  (") + customFilesVerdictNote() + ")\n");
    }

    std::vector<Cell> cells = cellsFor(q);
    std::vector<Rendered> frames;
    std::vector<std::vector<Draw>> draws;
    Box drawn;
    const int W = q.render.width, H = q.render.height;
    for (Cell& c : cells) {
        // Screen shape, dial and mileage come from the request, replacing what the scene held, and
        // must be set before drawGaugeScene reads them.
        c.scene.screenAspect = float(W) / float(H);
        c.scene.aircraft = q.gauge == aircraftDial().name;
        c.scene.mileageMetres = q.mileageKm >= 0.0f ? q.mileageKm * 1000.0f : 0.0f;
        // The draw lists are kept beside the frames because sweepNeedle needs them later.
        draws.push_back(drawGaugeScene(c.scene));
        frames.push_back(layoutFrame(draws.back(), q.render, p.store));
        drawn = unite(drawn, drawnBounds(frames.back()));
    }

    // One crop for all, so the pictures line up on the sheet; only that part is painted,
    // with what measuring reads around it.
    const Box screen{0, 0, W, H};
    const Box crop = q.wholeScreen ? screen : gaugeCrop(drawn, screen);
    for (size_t i = 0; i < frames.size(); ++i) {
        paintFrame(frames[i], q.measure ? partToPaint(frames[i], crop) : crop);
        for (const std::string& w : frames[i].warnings)
            say(err, "zvk-preview: warning: " + w + "\n");
        if (q.measure)
            say(out, (cells[i].caption.empty() ? std::string("frame") : cells[i].caption) + ":\n" +
                         describeMeasurements(measureTexts(frames[i])));
    }
    if (q.measure) {
        // One travel serves all the cells. It relies on the loop above having set aircraft in the
        // first scene.
        const NeedleTravel travel = needleTravel(cells[0].scene);
        for (size_t i = 0; i < cells.size(); ++i)
            say(out, (cells[i].caption.empty() ? std::string("frame") : cells[i].caption) + ", " +
                         describeSweep(
                             sweepNeedle(draws[i], gaugeNeedleLevel, travel, q.render, p.store)));
    }

    Image picture;
    if (cells.size() == 1) {
        picture = finishPicture(frames[0], crop, q.fit);
    } else {
        std::vector<SheetCell> sheet;
        for (size_t i = 0; i < cells.size(); ++i)
            sheet.push_back({finishPicture(frames[i], crop, q.fit), cells[i].caption});
        // snprintf cuts a long skin path to fit, so the title may lose its end.
        char title[300];
        const std::string what = q.custom.empty() ? q.gauge : "Custom skin: " + q.custom;
        if (q.settings.scale == 1.0f)
            std::snprintf(title, sizeof title, "%s, at the default size on a %dx%d screen",
                          what.c_str(), W, H);
        else
            std::snprintf(title, sizeof title, "%s, at scale %.2f on a %dx%d screen", what.c_str(),
                          double(q.settings.scale), W, H);
        picture = makeSheet(sheet, 3, title);
    }
    // Writes to the absolute path, while the messages show the path as the user gave it.
    if (!savePng(p.outPath, picture)) {
        say(err, "zvk-preview: cannot write \"" + q.out + "\"\n");
        return false;
    }
    // Set only after a successful save, so a failed one leaves the size of the last picture
    // written.
    p.width = picture.width;
    p.height = picture.height;
    if (redraw) return true;
    char line[600];
    std::snprintf(line, sizeof line, "wrote %s (%dx%d)\n", q.out.c_str(), picture.width,
                  picture.height);
    say(out, line);
    return true;
}

void closeGaugePictures(GaugePictures& p) { closeGaugeSession(p.session); }
