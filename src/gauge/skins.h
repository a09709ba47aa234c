// Drawing the gauge: the four skins and the aircraft dial, each once per visible frame.
// They read the gauge objects' texture ids and the shared readouts, and keep no state.
#pragma once

#include "gauge/readouts.h"

// Each returns where its mileage text goes, which the frame update draws after the gauge.
TextPlace drawVantorSkin();
TextPlace drawMirelSkin();
TextPlace drawModernSkin();
TextPlace drawCustomSkin();
TextPlace drawAirspeedGauge();

// The skin that load_skin_id names (1 to 4), or nullptr for any other value.
using SkinDraw = TextPlace (*)();
SkinDraw skinForId(int loadSkinId);
