// The gauge objects: the textures of each gauge of the skin table (gauge/skin_table.h), by
// the layer each image makes.
//
// The built-in images travel inside the plugin as PNG resources. Each start writes them out
// into "custom_ZVKgauge" in the game folder under their file names and asks the host for a
// texture of each; the Custom skin takes the player's images from the same folder, each
// checked and decoded first (image_checks.h), and hands the host a copy of what was decoded.
#pragma once

#include "gauge/image_checks.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// The images a gauge is drawn from, by what each shows. A skin has some of them.
enum class Layer {
    Background,
    BackgroundNight, // the background with the lights on
    Skeleton,        // the scale face
    Needle,
    Health0, // the health bar, from empty to full
    Health1,
    Health2,
    Health3,
    Health4,
    DialMph, // a dial that carries its unit
    DialMetric,
    Dial,
};
constexpr int layerCount = 12;
constexpr Layer healthLayer(int level) {
    return static_cast<Layer>(static_cast<int>(Layer::Health0) + level);
}

// How a built-in image fared at the latest construction: written, or not (a read-only folder,
// a full disk) and then the file already there judged whole instead: an image the host cannot
// decode is what takes a game down, so only a sound one goes to the host.
enum class ImageWrite { Written, KeptSound, Refused };

// One gauge's textures.
struct GaugeTextures {
    struct Image {
        int texture = 0; // the host's id; 0 where none was asked for
        // The image went to the host. A player's layer that did not is not drawn: a missing
        // file has no texture, and id 0 may be another image's.
        bool loaded = false;
        // How its file fared: a player's as the start found it (the log reads it here rather
        // than reading every file again), a built-in one's write and what it costs.
        ImageVerdict verdict;
        ImageWrite write = ImageWrite::Written;
    };
    Image layers[layerCount];

    Image& operator[](Layer layer) { return layers[static_cast<int>(layer)]; }
    const Image& operator[](Layer layer) const { return layers[static_cast<int>(layer)]; }
};

constexpr const char* assetFolder = "custom_ZVKgauge";

struct SkinEntry;
struct SkinImage;
// Whether the image's texture went to the host, so takes video memory (its verdict's
// textureBytes): a built-in image unless refused, a player's when sound.
bool handedToHost(const SkinImage& image, const GaugeTextures::Image& texture);
// The textures of a gauge of the skin table.
GaugeTextures& texturesOf(const SkinEntry& skin);

// Writes the embedded image `id` to `name` (relative to the game folder), replacing it.
// False when the file could not be written whole.
bool writeResourceFile(int id, const char* name);
// All the built-in images into the folder, made first, without asking the host for anything
// (the library load); how many were written whole.
int writeBuiltInImages();
// A texture for the file `name` in the game folder, or 0 without asking the host when the
// file cannot be read. The host gets the file's absolute path.
int loadTexture(const char* name);
// A player's file is read whole, so a file cut off by a broken copy is caught; one above
// maxUserImageBytes is TooLarge without being read.
constexpr size_t maxUserImageBytes = 64u << 20;
// The host reads a Custom skin image from a copy of the plugin's own, written at each start
// from the very bytes that were checked and decoded, not from the player's file, which may
// change between the two (a paint program saving it again): for custom_needle.png it is
// "custom_ZVKgauge\ZVKgauge_custom_needle.temp".
std::string playerImageCopy(const SkinImage& image);
// The same for an image of a Custom skin in `folder` (custom_ZVKgauge or a folder in it).
std::string playerImageCopy(const char* folder, const SkinImage& image);
// Loads the player's images `images` of `skin` (places in its list) into its textures: each
// read whole, judged and, when sound, written to its copy; then, with the decoder closed
// again, a texture of each sound one. Their layers are set, the other layers left as they
// are. A file the host would end the game on never reaches it.
void loadPlayerImages(const SkinEntry& skin, const std::vector<int>& images);
// The same from `folder` into `textures`, for a Custom skin in a folder of its own: `all` is
// the Custom skin's list of images.
void loadPlayerImagesFrom(const char* folder, std::span<const SkinImage> all,
                          GaugeTextures& textures, const std::vector<int>& images);

// One gauge's textures anew, its images in the order listed: a built-in gauge's written out
// and judged, then loaded; the Custom skin's read and judged, then loaded.
void constructGauge(const SkinEntry& skin);
// Every gauge's so, in the table's order.
void constructGaugeObjects();
