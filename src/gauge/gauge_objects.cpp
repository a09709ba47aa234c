#include "gauge/gauge_objects.h"

#include "gauge/gauge_state.h"
#include "gauge/png_check.h"
#include "gauge/skin_table.h"
#include "host/host.h"
#include "platform/platform.h"

#include <string>

GaugeTextures& texturesOf(const SkinEntry& skin) { return gaugeState.textures[&skin - skinTable]; }

bool handedToHost(const SkinImage& image, const GaugeTextures::Image& t) {
    return image.resource ? t.write != ImageWrite::Refused : t.verdict.check == PngCheck::Sound;
}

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

static std::string inAssetFolder(const char* file) {
    return std::string(assetFolder) + "\\" + file;
}

int writeBuiltInImages() {
    createFolder(assetFolder);
    int written = 0;
    for (const SkinImage& image : builtInImages)
        written += writeResourceFile(image.resource, inAssetFolder(image.file).c_str());
    return written;
}

// The built-in image written out, or, where that fails, the file already there (from an
// earlier start) judged; whether it may go to the host.
static bool writeBuiltIn(const SkinImage& image, GaugeTextures::Image& t, ImageChecks& checks) {
    const std::string name = inAssetFolder(image.file);
    const ResourceBytes embedded = embeddedResource(image.resource);
    t.write = ImageWrite::Written;
    t.verdict = ImageVerdict{};
    t.verdict.check = PngCheck::Sound;
    t.verdict.textureBytes =
        pngTextureBytes(static_cast<const unsigned char*>(embedded.data), embedded.size);
    if (!writeResourceFile(image.resource, name.c_str())) {
        std::string bytes;
        t.verdict = readAndJudge(name.c_str(), checks, bytes);
        t.write = t.verdict.check == PngCheck::Sound ? ImageWrite::KeptSound : ImageWrite::Refused;
    }
    return t.write != ImageWrite::Refused;
}

// ---- The gauges, in the table's order --------------------------------------------------------

// The built-in images of `skin`, written out in its order into the folder made first, and
// then loaded, once a decoder that judged a file left from before is closed again: the host
// is never called with the thread's COM state changed.
static void loadBuiltIns(const SkinEntry& skin, GaugeTextures& t) {
    createFolder(assetFolder);
    ImageChecks checks;
    for (const SkinImage& image : imagesOf(skin))
        t[image.layer].loaded = writeBuiltIn(image, t[image.layer], checks);
    finishImageChecks(checks);
    for (const SkinImage& image : imagesOf(skin))
        if (t[image.layer].loaded)
            t[image.layer].texture = loadTexture(inAssetFolder(image.file).c_str());
}

std::string playerImageCopy(const SkinImage& image) { return playerImageCopy(assetFolder, image); }

std::string playerImageCopy(const char* folder, const SkinImage& image) {
    std::string stem = image.file;
    stem.resize(stem.size() - 4); // ".png"
    return std::string(folder) + "\\ZVKgauge_" + stem + ".temp";
}

// The copy the host reads. A folder that cannot be written keeps the copy of an earlier
// start, which serves when it holds these very bytes.
static bool writeCopy(const std::string& copy, const std::string& bytes) {
    if (writeWholeFile(copy.c_str(), bytes.data(), bytes.size())) return true;
    std::string there;
    return readFileBytes(copy.c_str(), there, maxUserImageBytes) == FileRead::Ok && there == bytes;
}

void loadPlayerImages(const SkinEntry& skin, const std::vector<int>& images) {
    loadPlayerImagesFrom(assetFolder, imagesOf(skin), texturesOf(skin), images);
}

void loadPlayerImagesFrom(const char* folder, std::span<const SkinImage> all, GaugeTextures& t,
                          const std::vector<int>& images) {
    ImageChecks checks;
    for (int at : images) {
        const SkinImage& image = all[static_cast<size_t>(at)];
        std::string bytes;
        ImageVerdict& v = t[image.layer].verdict;
        v = readAndJudge((std::string(folder) + "\\" + image.file).c_str(), checks, bytes);
        if (v.check == PngCheck::Sound && !writeCopy(playerImageCopy(folder, image), bytes)) {
            v.check = PngCheck::NotCopied;
            v.textureBytes = 0;
        }
    }
    finishImageChecks(checks);
    for (int at : images) {
        const SkinImage& image = all[static_cast<size_t>(at)];
        GaugeTextures::Image& layer = t[image.layer];
        layer.loaded = layer.verdict.check == PngCheck::Sound;
        layer.texture = layer.loaded ? createTextureOf(playerImageCopy(folder, image).c_str()) : 0;
    }
}

void constructGauge(const SkinEntry& skin) {
    texturesOf(skin) = GaugeTextures{};
    if (!playerImages(skin)) {
        loadBuiltIns(skin, texturesOf(skin));
        return;
    }
    std::vector<int> all;
    for (size_t i = 0; i < imagesOf(skin).size(); ++i) all.push_back(static_cast<int>(i));
    loadPlayerImages(skin, all);
}

void constructGaugeObjects() {
    for (const SkinEntry& skin : skinTable) constructGauge(skin);
}
