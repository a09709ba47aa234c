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
ImageVerdict builtInChecks[builtInImageCount];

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

// A file read whole and judged, its bytes left in `bytes`.
static ImageVerdict readAndJudge(const char* name, ImageChecks& checks, std::string& bytes) {
    ImageVerdict v;
    switch (readFileBytes(name, bytes, maxUserImageBytes)) {
    case FileRead::Missing: v.check = PngCheck::Missing; return v;
    case FileRead::TooLarge: v.check = PngCheck::TooLarge; return v;
    case FileRead::Ok: break;
    }
    return judgeImage(checks, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

static std::string builtInName(int id) {
    return std::string(assetFolder) + "\\ZVKgauge_rc" + std::to_string(id - 100) + ".temp";
}

int writeBuiltInImages() {
    createFolder(assetFolder);
    int written = 0;
    for (int id = firstBuiltInImage; id < firstBuiltInImage + builtInImageCount; ++id)
        written += writeResourceFile(id, builtInName(id).c_str());
    return written;
}

// The built-in image `id` written out, or, where that fails, the file already there (from
// an earlier start) judged; whether it may go to the host.
static bool writeBuiltIn(int id, ImageChecks& checks) {
    const std::string name = builtInName(id);
    const int at = id - firstBuiltInImage;
    const ResourceBytes image = embeddedResource(id);
    builtInWrites[at] = ImageWrite::Written;
    builtInChecks[at] = ImageVerdict{};
    builtInChecks[at].check = PngCheck::Sound;
    builtInChecks[at].textureBytes =
        pngTextureBytes(static_cast<const unsigned char*>(image.data), image.size);
    if (!writeResourceFile(id, name.c_str())) {
        std::string bytes;
        builtInChecks[at] = readAndJudge(name.c_str(), checks, bytes);
        builtInWrites[at] = builtInChecks[at].check == PngCheck::Sound ? ImageWrite::KeptSound
                                                                       : ImageWrite::Refused;
    }
    return builtInWrites[at] != ImageWrite::Refused;
}

// ---- The objects, in their resource order ---------------------------------------------------

// The built-in images from resource `first` on, written out in resource order into the
// folder made first, and then loaded, once a decoder that judged a file left from before is
// closed again: the host is never called with the thread's COM state changed.
template <size_t N> static std::array<int, N> builtIns(int first) {
    createFolder(assetFolder);
    ImageChecks checks;
    bool load[N];
    for (size_t i = 0; i < N; ++i) load[i] = writeBuiltIn(first + static_cast<int>(i), checks);
    finishImageChecks(checks);
    std::array<int, N> ids{};
    for (size_t i = 0; i < N; ++i)
        if (load[i]) ids[i] = loadTexture(builtInName(first + static_cast<int>(i)).c_str());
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

std::string customSkinCopy(int file) {
    std::string stem = customSkinFiles[file];
    stem.resize(stem.size() - 4); // ".png"
    return std::string(assetFolder) + "\\ZVKgauge_" + stem + ".temp";
}

// The copy the host reads. A folder that cannot be written keeps the copy of an earlier
// start, which serves when it holds these very bytes.
static bool writeCopy(const std::string& copy, const std::string& bytes) {
    if (writeWholeFile(copy.c_str(), bytes.data(), bytes.size())) return true;
    std::string there;
    return readFileBytes(copy.c_str(), there, maxUserImageBytes) == FileRead::Ok && there == bytes;
}

void loadCustomSkinFiles(CustomSkin& skin, const std::vector<int>& files) {
    ImageChecks checks;
    for (int file : files) {
        const std::string name = std::string(assetFolder) + "\\" + customSkinFiles[file];
        std::string bytes;
        ImageVerdict& v = skin.files[file];
        v = readAndJudge(name.c_str(), checks, bytes);
        if (v.check == PngCheck::Sound && !writeCopy(customSkinCopy(file), bytes)) {
            v.check = PngCheck::NotCopied;
            v.textureBytes = 0;
        }
    }
    finishImageChecks(checks);
    for (int file : files) {
        const bool sound = skin.files[file].check == PngCheck::Sound;
        customSkinLoaded(skin, file) = sound;
        customSkinField(skin, file) = sound ? createTextureOf(customSkinCopy(file).c_str()) : 0;
    }
}

CustomSkin makeCustomSkin() {
    CustomSkin s{};
    loadCustomSkinFiles(s, {0, 1, 2, 3, 4, 5, 6, 7, 8});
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
