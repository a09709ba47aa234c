// The pictures of a gauge that the plugin's own code draws (plugin_frames.h), as a skin
// author asks for them: one scene, or a sheet of six (engine off, idle, full revolutions, by
// day and at night), cropped around the gauge and written as PNG. They stay open after the
// first picture, so the same picture can be drawn again after the author's files changed
// (--watch): textures already decoded are kept, and only the part of the screen around the
// gauge is painted.
//
//   GaugePictures p;
//   if (!openGaugePictures(request, p, error)) ...
//   drawGaugePictures(p, stdout, stderr);
//   ... the author saves a file ...
//   if (syncGaugeSession(p.session)) drawGaugePictures(p, stdout, stderr, true);
//   closeGaugePictures(p);
#pragma once

#include "plugin_frames.h"
#include "render.h"

#include <cstdio>
#include <string>

struct GaugeRequest {
    std::string custom; // the author's folder for the Custom skin, or "" for a built-in gauge
    std::string gauge;  // vantor, mirel, modern or aircraft, when `custom` is ""
    GaugeSettings settings;
    bool oneScene = false; // `scene`, or the sheet of six
    GaugeScene scene;
    float mileageKm = -1.0f; // below 0: the counter off
    RenderOptions render;
    bool wholeScreen = false; // or cropped around the gauge
    int fit = 0;              // shrink to at most this many pixels wide
    bool measure = false;     // print where each text's ink falls
    std::string out;
};

struct GaugePictures {
    GaugeRequest request;
    std::string outPath; // request.out made absolute: the session changes the current folder
    GaugeSession session;
    TextureStore store;
    int width = 0, height = 0; // of the picture written last
};

// The game folder made and the plugin started on it, the settings applied. False, with the
// reason, when the author's folder is no folder.
bool openGaugePictures(const GaugeRequest& request, GaugePictures& pictures, std::string& error);
// Draws the picture or the sheet and writes it to request.out. Says how each file of the
// skin fared and where it wrote to `out` (not for a `redraw`, whose caller says what changed
// in one line), measurements to `out` and warnings to `err` (either may be nullptr, for
// quiet). False when the file cannot be written.
bool drawGaugePictures(GaugePictures& pictures, std::FILE* out, std::FILE* err,
                       bool redraw = false);
void closeGaugePictures(GaugePictures& pictures);

// The speed in metres per second that shows as `shown` in `units` (settings.h).
float metresPerSecond(float shown, int units);
// Around the gauge: everything drawn, with room for the eye, inside the screen.
Box gaugeCrop(const Box& drawn, const Box& screen);
// The picture of `area` of a painted frame, shrunk to at most `fit` pixels wide when `fit`
// is above 0.
Image finishPicture(const Rendered& frame, const Box& area, int fit);
