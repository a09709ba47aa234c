#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"
#include "gauge/skins.h"
#include "gauge/vantor_layout.h"

// The folder the player's images go in (gauge_objects.h); the hint names it whole.
static const char* const missingFilesHint =
    "~g~Custom skin can be found in 'custom_ZVKgauge' folder";

TextPlace drawCustomSkin(const GaugeTextures& t) {
    updateHealthLevel();
    // By the files, not by the ids: the first texture the host made may have id 0.
    if (!t[Layer::Background].loaded && !t[Layer::Skeleton].loaded && !t[Layer::Needle].loaded)
        drawLayoutText(missingFilesHint, customHint, 255, 255, 255);
    updateNeedle(vantorNeedle);
    readScreenAspect();
    // No backing boxes: the player's background shows behind the readouts.
    drawVantorGearText();
    drawVantorLayers(ifLoaded(t[Layer::Background]), ifLoaded(t[Layer::BackgroundNight]),
                     ifLoaded(t[Layer::Skeleton]), ifLoaded(t[Layer::Needle]),
                     ifLoaded(t[healthLayer(healthLevel)]));
    drawVantorSpeedText();
    drawVantorUnitLabel();
    return vantorMileagePlace();
}
