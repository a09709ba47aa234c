#include "gauge/gauge_objects.h"

#include "gauge/png_check.h"
#include "host/host.h"
#include "platform/platform.h"

#include <array>
#include <string>

VantorSkin vantorSkin;
MirelSkin mirelSkin;
ModernSkin modernSkin;
CustomSkin customSkin;
AirspeedGauge airspeedGauge;
ImageWrite builtInWrites[builtInImageCount];
PngCheck builtInChecks[builtInImageCount];

// ---- Files and textures -------------------------------------------------------------------

bool writeResourceFile(int id, const char* name) {
    ResourceBytes image = embeddedResource(id);
    return image.data && writeWholeFile(name, image.data, image.size);
}

// The very file that was written and checked, wherever the plugin itself was loaded from:
// a loader may keep plugins in a subfolder of the game folder.
static int createTextureOf(const char* name) {
    std::string path = absolutePath(name);
    return createTexture(path.c_str());
}

int loadTexture(const char* name) { return fileReadable(name) ? createTextureOf(name) : 0; }

PngCheck checkUserImage(const char* name) {
    std::string bytes;
    switch (readFileBytes(name, bytes, maxUserImageBytes)) {
    case FileRead::Missing: return PngCheck::Missing;
    case FileRead::TooLarge: return PngCheck::TooLarge;
    case FileRead::Ok: break;
    }
    return checkPngFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool loadUserTexture(const char* name, int& texture, PngCheck& check) {
    texture = 0;
    check = checkUserImage(name);
    if (check != PngCheck::Sound) return false;
    texture = createTextureOf(name);
    return true;
}

static std::string builtInName(int id) {
    return std::string(assetFolder) + "\\ZVKgauge_rc" + std::to_string(id - 100) + ".temp";
}

int writeBuiltInImages() {
    createFolder(assetFolder);
    int written = 0;
    for (int id = 101; id < 101 + builtInImageCount; ++id)
        written += writeResourceFile(id, builtInName(id).c_str());
    return written;
}

// The built-in image `id`, written out and loaded. A file that could not be written goes
// to the host only when what is there is a whole, sound PNG (from an earlier start).
static int builtIn(int id) {
    const std::string name = builtInName(id);
    const int at = id - 101;
    builtInWrites[at] = ImageWrite::Written;
    builtInChecks[at] = PngCheck::Sound;
    if (!writeResourceFile(id, name.c_str())) {
        builtInChecks[at] = checkUserImage(name.c_str());
        builtInWrites[at] =
            builtInChecks[at] == PngCheck::Sound ? ImageWrite::KeptSound : ImageWrite::Refused;
        if (builtInWrites[at] == ImageWrite::Refused) return 0;
    }
    return loadTexture(name.c_str());
}

// ---- The objects, in their resource order ---------------------------------------------------

// The built-in images from resource `first` on, written out and loaded in resource order,
// into the folder made first.
template <size_t N> static std::array<int, N> builtIns(int first) {
    createFolder(assetFolder);
    std::array<int, N> ids{};
    for (size_t i = 0; i < N; ++i) ids[i] = builtIn(first + static_cast<int>(i));
    return ids;
}

VantorSkin makeVantorSkin() {
    // background, skeleton, health 0 to 4, needle, night background
    const auto id = builtIns<9>(101);
    return {id[0], id[8], id[1], id[7], {id[2], id[3], id[4], id[5], id[6]}};
}

MirelSkin makeMirelSkin() {
    const auto id = builtIns<3>(110); // mph dial, needle, metric dial
    return {id[0], id[2], id[1]};
}

ModernSkin makeModernSkin() {
    const auto id = builtIns<2>(113); // dial, needle
    return {id[0], id[1]};
}

const char* const customSkinFiles[customSkinFileCount] = {
    "custom_background.png", "custom_skeleton.png", "custom_health_0.png",
    "custom_health_1.png",   "custom_health_2.png", "custom_health_3.png",
    "custom_health_4.png",   "custom_needle.png",   "custom_background_night.png",
};

int& customSkinField(CustomSkin& skin, int file) {
    switch (file) {
    case 0: return skin.background;
    case 1: return skin.skeleton;
    case 7: return skin.needle;
    case 8: return skin.backgroundNight;
    default: return skin.health[file - 2];
    }
}

bool& customSkinLoaded(CustomSkin& skin, int file) {
    switch (file) {
    case 0: return skin.backgroundLoaded;
    case 1: return skin.skeletonLoaded;
    case 7: return skin.needleLoaded;
    case 8: return skin.backgroundNightLoaded;
    default: return skin.healthLoaded[file - 2];
    }
}

CustomSkin makeCustomSkin() {
    CustomSkin s{};
    for (int file = 0; file < customSkinFileCount; ++file) {
        std::string name = std::string(assetFolder) + "\\" + customSkinFiles[file];
        customSkinLoaded(s, file) =
            loadUserTexture(name.c_str(), customSkinField(s, file), s.checks[file]);
    }
    return s;
}

AirspeedGauge makeAirspeedGauge() {
    const auto id = builtIns<2>(115); // dial, needle
    return {id[0], id[1]};
}

void constructGaugeObjects() {
    vantorSkin = makeVantorSkin();
    mirelSkin = makeMirelSkin();
    modernSkin = makeModernSkin();
    customSkin = makeCustomSkin();
    airspeedGauge = makeAirspeedGauge();
}
