#include "gauge/gauge_objects.h"
#include "gauge/gauge_place.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "host/draw.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// The gear and the digits carry a fixed part in their size (+ 0.2), so at a small scale
// they shrink less than the dial.
TextPlace drawModernSkin(const GaugeTextures& t) {
    static const char* const labels[] = {"~o~MPH", "~o~KMH", "~o~m/s"};
    const SettingsRecord& s = Settings;
    const GaugePlace p = gaugePlace;
    updateNeedle(10.5f, 0.00921659f, 0.4f);
    readScreenAspect();
    char gear[gearLabelSize];
    drawHudText(gearLabel(gear, "~o~"), p.x, s.scale * 0.06f + (p.y - 0.024f),
                s.scale * 0.7f + 0.2f, 250, 20, 100);
    drawGaugeLayer(t[Layer::Needle].texture, levelNeedle, needleRotation);
    drawGaugeLayer(t[Layer::Dial].texture, levelFace, 0.0f);
    const float lift = s.scale * 0.005f - 0.005f;
    drawHudText(HudState.speedText.c_str(), p.x, lift + (p.y - 0.0435f), s.scale * 1.2f + 0.2f, 255,
                255, 255);
    // Below the gear, which comes down towards it as the gauge grows.
    const TextPlace mileage = mileagePlace(0.1f);
    if (s.speed_units < 0 || s.speed_units > 2) return mileage;
    drawHudText(labels[s.speed_units], p.x, lift + (p.y - 0.047f), s.scale * 0.3f, 250, 20, 100);
    return mileage;
}
