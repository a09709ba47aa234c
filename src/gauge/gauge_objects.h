// The five gauge objects: the texture ids of each skin and of the aircraft dial.
//
// The built-in images travel inside the plugin as PNG resources 101..116. Each start writes
// them out as "custom_ZVKgauge\ZVKgauge_rcN.temp" in the game folder and asks the host for
// a texture of each; the Custom skin takes the user's images from the same folder.
#pragma once

#include "gauge/png_check.h"

#include <cstddef>

struct VantorSkin {
    int background, backgroundNight, skeleton, needle;
    int health[5];
};
struct MirelSkin {
    int dialMph, dialMetric, needle;
};
struct ModernSkin {
    int dial, needle;
};
struct CustomSkin { // the Vantor layout, from the user's files
    int background, backgroundNight, skeleton, needle;
    int health[5];
    // Whether each field's file passed the check and went to the host. Only those layers
    // are drawn: a missing file has no texture, and id 0 may be another image's.
    bool backgroundLoaded = false, backgroundNightLoaded = false, skeletonLoaded = false,
         needleLoaded = false;
    bool healthLoaded[5] = {};
    // What the check found of each file, in the order of customSkinFiles: the log reads it
    // here rather than reading every file again.
    PngCheck checks[9] = {};
};
struct AirspeedGauge {
    int dial, needle;
};

extern VantorSkin vantorSkin;
extern MirelSkin mirelSkin;
extern ModernSkin modernSkin;
extern CustomSkin customSkin;
extern AirspeedGauge airspeedGauge;

constexpr const char* assetFolder = "custom_ZVKgauge";

// The Custom skin's user files in "custom_ZVKgauge", in the order they are loaded, and the
// field each fills.
constexpr int customSkinFileCount = 9;
extern const char* const customSkinFiles[customSkinFileCount];
int& customSkinField(CustomSkin& skin, int file);
bool& customSkinLoaded(CustomSkin& skin, int file);

// Writes the embedded image `id` to `name` (relative to the game folder), replacing it.
// False when the file could not be written whole.
bool writeResourceFile(int id, const char* name);
// All sixteen into the folder, made first, without asking the host for anything (the
// library load); how many were written whole.
int writeBuiltInImages();

// How each built-in image fared at the latest construction, by resource id - 101: written,
// or not (a read-only folder, a full disk) and then the file already there checked whole
// instead: a cut-off image is what takes a game down, so only a sound one goes to the host.
enum class ImageWrite { Written, KeptSound, Refused };
constexpr int builtInImageCount = 16;
extern ImageWrite builtInWrites[builtInImageCount];
extern PngCheck builtInChecks[builtInImageCount]; // for the files not written
// A texture for the file `name` in the game folder, or 0 without asking the host when the
// file cannot be read. The host gets the file's absolute path.
int loadTexture(const char* name);
// Whether a user's file is there and a whole, sound PNG (png_check.h). Read whole, so a
// file cut off by a broken copy is caught; a file above maxUserImageBytes is TooLarge.
constexpr size_t maxUserImageBytes = 64u << 20;
PngCheck checkUserImage(const char* name);
// As loadTexture, for a user's file: false, and no texture, when checkUserImage finds
// fault with it, since the host's loader ends the game on an image it cannot decode.
bool loadUserTexture(const char* name, int& texture, PngCheck& check);

VantorSkin makeVantorSkin();
MirelSkin makeMirelSkin();
ModernSkin makeModernSkin();
CustomSkin makeCustomSkin();
AirspeedGauge makeAirspeedGauge();

// All five, in their order, replacing the previous objects whole.
void constructGaugeObjects();
