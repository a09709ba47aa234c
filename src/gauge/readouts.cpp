#include "gauge/readouts.h"

#include "gauge/gauge_place.h"
#include "gauge/gauge_state.h"
#include "gauge/skin_folders.h"
#include "host/draw.h"
#include "host/host.h"
#include "host/natives.h"
#include "host/sprites.h"
#include "host/text_format.h"
#include "settings/settings.h"
#include "state/hud_state.h"
#include "telemetry/vehicle_readout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

constinit GaugeState gaugeState;

float screenAspect = 0.0f;
float needleValue = 0.0f;
float needleRotation = 0.0f;
int healthLevel = 4;

void restartGaugeState() {
    healthLevel = 4;
    resetGaugePlace();
}

void resetGaugeState() {
    gaugeState = GaugeState{};
    resetSkinFolders();
    screenAspect = needleValue = needleRotation = 0.0f;
    restartGaugeState();
}

bool aspectOfAScreen(float aspect) {
    return std::isfinite(aspect) && aspect >= 0.5f && aspect <= 8.0f;
}

float aspectFactorFor(float aspect, int correction) {
    // A lying or half-initialised screen gets the sizes as they always were.
    if (correction == 0 || !aspectOfAScreen(aspect)) return 1.0f;
    return layoutAspect / aspect; // x / x is exactly 1: a 16:9 screen draws every value as before
}

void readScreenAspect() {
    screenAspect = callNative<float>(Native::screenAspect, 0);
    gaugeState.aspectFactor = aspectFactorFor(screenAspect, Settings.aspect_correction);
}

TextPlace placeOf(const TextSpot& text) {
    const float s = Settings.scale;
    return {gaugeState.place.x + text.dx * gaugeState.aspectFactor,
            topOf(text.top, text.at, text.by, gaugeState.place.y, s),
            s * text.size + text.sizeFixed};
}

void drawLayoutText(const char* text, const TextSpot& spot, int r, int g, int b) {
    const TextPlace at = placeOf(spot);
    drawHudText(text, at.x, at.y, at.size, r, g, b);
}

void drawLayoutBox(const BoxSpot& box) {
    const float s = Settings.scale;
    drawBackingRect(gaugeState.place.x, topOf(box.top, box.at, box.by, gaugeState.place.y, s),
                    s * box.width * gaugeState.aspectFactor, s * box.height);
}

TextPlace fixedMileagePlace() {
    return {noGaugeMileageX + gaugeShiftX(), noGaugeMileageY + gaugeShiftY(), noGaugeMileageSize};
}

void drawGaugeLayer(int texture, int level, float rotation) {
    const float size = Settings.scale * gaugeSize * gaugeState.aspectFactor;
    drawSprite(texture, 0, level, 100, size, size, 0.5f, 0.5f, gaugeState.place.x,
               gaugeState.place.y, rotation, screenAspect, hudOpacity);
}

void updateNeedle(const NeedleTurn& turn) {
    // The drift holds a steady reading r at 100 r - 1.559, a little short of it.
    needleValue =
        needleValue + (HudState.rpm * needleScale - needleValue) * needleSmoothing - needleDrift;
    if (!engineRunning() || HudState.rpm == 0.0f) needleValue = turn.rest;
    needleRotation = needleValue * turn.slope + turn.offset;
}

void updateHealthLevel() {
    // Each health native is asked once; the second only where a branch compares it.
    const float engine = callNative<float>(Native::vehicleHealth, HudState.vehicle);
    if (engine > 550.0f) {
        const float body = callNative<float>(Native::vehicleHealthSecond, HudState.vehicle);
        healthLevel = engine > 850.0f && !(body < 850.0f) ? 4 : 3;
        if (body < 150.0f) healthLevel = 2;
    } else if (engine > 100.0f) {
        healthLevel = 2;
    } else if (engine > 0.0f) {
        healthLevel = 1;
    } else {
        healthLevel = 0;
    }
}

// A yes-or-no native about the pass's vehicle, asked on the pass's first use only.
static bool askOnce(uint64_t native, bool& asked, bool& answer) {
    if (!asked) {
        answer = callNative<int>(native, HudState.vehicle) != 0;
        asked = true;
    }
    return answer;
}

bool engineRunning() {
    HudStateRecord& h = HudState;
    return askOnce(Native::engineRunning, h.engineAsked, h.engineRunning);
}

bool standingStill() {
    HudStateRecord& h = HudState;
    return askOnce(Native::vehicleStopped, h.stillAsked, h.standingStill);
}

static std::string newGearText() {
    // Read before any test, as the gauge has always done; only the low 16 bits count.
    const GearReading reading = readVehicleGear();
    const unsigned gear = static_cast<unsigned>(reading.value) & 0xFFFFu;
    if (!engineRunning()) return "P";
    if (callNative<int>(Native::controlValue, 2, 76) >= 200) return "N";
    // A gear that could not be read is no gear at all: "R" would end a timed run and "1"
    // would lie while driving.
    if (!reading.read) return std::string();
    if (gear != 0) return gear <= 15 ? formatInt(static_cast<int>(gear)) : std::string();
    return standingStill() ? "1" : "R";
}

const std::string& gearText() {
    HudStateRecord& h = HudState;
    if (!h.gearAsked) {
        h.gear = newGearText();
        h.gearAsked = true;
    }
    return h.gear;
}

const char* gearLabel(char (&out)[gearLabelSize], const char* colour) {
    // Two copies, cut to the buffer as snprintf would cut them: printf's parsing of "%s%s"
    // cost more than everything else this text does on a shown frame.
    const std::string& gear = gearText();
    const size_t room = sizeof out - 1;
    const size_t colourLength = std::min(std::strlen(colour), room);
    const size_t gearLength = std::min(gear.size(), room - colourLength);
    std::memcpy(out, colour, colourLength);
    std::memcpy(out + colourLength, gear.data(), gearLength);
    out[colourLength + gearLength] = '\0';
    return out;
}

void drawBackingRect(float x, float y, float width, float height) {
    drawRect(x, y, width, height, 0, 0, 0, static_cast<int>(hudOpacity * 230.0f));
}

bool nightApplies() {
    int lightsOn = 0, highBeams = 0;
    callNative(Native::vehicleLights, HudState.vehicle, &lightsOn, &highBeams);
    return (lightsOn || highBeams) && Settings.enable_night_light;
}
