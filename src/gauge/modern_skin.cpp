#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "settings/settings.h"
#include "state/hud_state.h"

// The gear and the digits carry a fixed part in their size, so at a small scale
// they shrink less than the dial.
TextPlace drawModernSkin(const GaugeTextures& t) {
    static const char* const labels[] = {"~o~MPH", "~o~KMH", "~o~m/s"};
    const SettingsRecord& s = Settings;
    updateNeedle(modernNeedle);
    readScreenAspect();
    char gear[gearLabelSize];
    drawLayoutText(gearLabel(gear, "~o~"), modernGear, 250, 20, 100);
    drawGaugeLayer(t[Layer::Needle].texture, levelNeedle, needleRotation);
    drawGaugeLayer(t[Layer::Dial].texture, levelFace, 0.0f);
    drawLayoutText(HudState.speedText.c_str(), modernSpeed, 255, 255, 255);
    // Below the gear, which comes down towards it as the gauge grows.
    const TextPlace mileage = placeOf(modernMileage);
    if (s.speed_units < 0 || s.speed_units > 2) return mileage;
    drawLayoutText(labels[s.speed_units], modernUnit, 250, 20, 100);
    return mileage;
}
