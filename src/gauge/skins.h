// Drawing the gauge: the four skins and the aircraft dial, each once per visible frame, from
// its own textures (gauge/gauge_objects.h) and the shared readouts. They keep no state.
#pragma once

#include "gauge/gauge_objects.h"
#include "gauge/readouts.h"

// Each returns where its mileage text goes, which the frame update draws after the gauge.
using SkinDraw = TextPlace (*)(const GaugeTextures& textures);
TextPlace drawVantorSkin(const GaugeTextures& textures);
TextPlace drawMirelSkin(const GaugeTextures& textures);
TextPlace drawModernSkin(const GaugeTextures& textures);
TextPlace drawCustomSkin(const GaugeTextures& textures);
TextPlace drawAirspeedGauge(const GaugeTextures& textures);
