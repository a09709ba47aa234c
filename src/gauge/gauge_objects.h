// The five gauge objects: the texture ids of each skin and of the aircraft dial.
//
// The built-in images travel inside the plugin as PNG resources 101..116. Each start writes
// them out as "custom_ZVKgauge\ZVKgauge_rcN.temp" in the game folder and asks the host for
// a texture of each; the Custom skin takes the user's images from the same folder, each
// checked and decoded first (image_checks.h), and hands the host a copy of what was decoded.
#pragma once

#include "gauge/image_checks.h"

#include <cstddef>
#include <string>
#include <vector>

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
    // How each file fared, in the order of customSkinFiles: the log reads it here rather
    // than reading every file again.
    ImageVerdict files[9] = {};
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
// or not (a read-only folder, a full disk) and then the file already there judged whole
// instead: an image the host cannot decode is what takes a game down, so only a sound one
// goes to the host. The verdicts also hold what each texture costs.
enum class ImageWrite { Written, KeptSound, Refused };
extern ImageWrite builtInWrites[builtInImageCount];
extern ImageVerdict builtInChecks[builtInImageCount];
// A texture for the file `name` in the game folder, or 0 without asking the host when the
// file cannot be read. The host gets the file's absolute path.
int loadTexture(const char* name);
// A user's file is read whole, so a file cut off by a broken copy is caught; one above
// maxUserImageBytes is TooLarge without being read.
constexpr size_t maxUserImageBytes = 64u << 20;
// The host reads a Custom skin image from a copy of the plugin's own, written at each start
// from the very bytes that were checked and decoded, not from the player's file, which may
// change between the two (a paint program saving it again): for custom_needle.png it is
// "custom_ZVKgauge\ZVKgauge_custom_needle.temp".
std::string customSkinCopy(int file);
// Loads the Custom skin's files `files` (indices into customSkinFiles) into `skin`: each read
// whole, judged and, when sound, written to its copy; then, with the decoder closed again,
// a texture of each sound one. Their fields, loaded flags and verdicts are set, the other
// files' are left as they are. A file the host would end the game on never reaches it.
void loadCustomSkinFiles(CustomSkin& skin, const std::vector<int>& files);

VantorSkin makeVantorSkin();
MirelSkin makeMirelSkin();
ModernSkin makeModernSkin();
CustomSkin makeCustomSkin();
AirspeedGauge makeAirspeedGauge();

// All five, in their order, replacing the previous objects whole.
void constructGaugeObjects();
