// The gauges, once: the four skins that load_skin_id names and the aircraft dial, each with
// its id, its menu label, its name, its layout and its images by the layer each makes. What
// knows of the skins reads this table: the frame update (skinForId), the menu's Skins
// entries, the settings check's range, the start log's textures, the skin preview, the soak,
// and the release check, whose reader (tools/art/plugin_tables.py) takes this file as it stands.
//
//   if (const SkinEntry* skin = skinForId(Settings.load_skin_id))
//       drawSkin(*skin);
//
// Images. A built-in one is a PNG resource of the plugin (resources/ZVKgauge.rc) that each
// start writes out as `file` into custom_ZVKgauge and hands the host; a player's (resource 0)
// is the player's own `file` there. They are written and loaded gauge by gauge in the table's
// order, each gauge's in the order listed. The aircraft dial's resources are a block of their
// own, 201 on, so a new skin takes the resource ids after the last skin's and the file number
// after the highest; its row goes at the table's end, after the aircraft dial's, so that its
// textures are made after every other and the ids the host gave those stay as they were.
#pragma once

#include "gauge/skin_layouts.h"

#include <cstddef>
#include <span>
#include <string_view>

struct SkinImage {
    Layer layer;
    int resource;     // the embedded PNG's id; 0 for a player's image
    const char* file; // in custom_ZVKgauge: the built-in image written out, or the player's
};

struct SkinEntry {
    int id;            // load_skin_id; 0 for the aircraft dial, drawn for planes and helicopters
    const char* label; // the menu's entry; none for the aircraft dial
    const char* name;  // the preview's --gauge
    const GaugeLayout& layout;    // drawn by drawSkin (gauge/layout_draw.h)
    SkinImage images[layerCount]; // up to the first without a file
};

// clang-format off
inline constexpr SkinEntry skinTable[] = {
    {1, "ZVK:Vantor", "vantor", vantorLayout, {
        {Layer::Background, 101, "ZVKgauge_rc1.temp"},
        {Layer::Skeleton, 102, "ZVKgauge_rc2.temp"},
        {Layer::Health0, 103, "ZVKgauge_rc3.temp"},
        {Layer::Health1, 104, "ZVKgauge_rc4.temp"},
        {Layer::Health2, 105, "ZVKgauge_rc5.temp"},
        {Layer::Health3, 106, "ZVKgauge_rc6.temp"},
        {Layer::Health4, 107, "ZVKgauge_rc7.temp"},
        {Layer::Needle, 108, "ZVKgauge_rc8.temp"},
        {Layer::BackgroundNight, 109, "ZVKgauge_rc9.temp"},
    }},
    {2, "ZVK:Mirel", "mirel", mirelLayout, {
        {Layer::DialMph, 110, "ZVKgauge_rc10.temp"},
        {Layer::Needle, 111, "ZVKgauge_rc11.temp"},
        {Layer::DialMetric, 112, "ZVKgauge_rc12.temp"},
    }},
    {3, "Modern", "modern", modernLayout, {
        {Layer::Dial, 113, "ZVKgauge_rc13.temp"},
        {Layer::Needle, 114, "ZVKgauge_rc14.temp"},
    }},
    // The Vantor layout from the player's own files.
    {4, "Custom", "custom", customLayout, {
        {Layer::Background, 0, "custom_background.png"},
        {Layer::Skeleton, 0, "custom_skeleton.png"},
        {Layer::Health0, 0, "custom_health_0.png"},
        {Layer::Health1, 0, "custom_health_1.png"},
        {Layer::Health2, 0, "custom_health_2.png"},
        {Layer::Health3, 0, "custom_health_3.png"},
        {Layer::Health4, 0, "custom_health_4.png"},
        {Layer::Needle, 0, "custom_needle.png"},
        {Layer::BackgroundNight, 0, "custom_background_night.png"},
    }},
    {0, nullptr, "aircraft", airspeedLayout, {
        {Layer::Dial, 201, "ZVKgauge_rc15.temp"},
        {Layer::Needle, 202, "ZVKgauge_rc16.temp"},
    }},
};
// clang-format on

// ---- Reading the table ---------------------------------------------------------------------

constexpr std::span<const SkinImage> imagesOf(const SkinEntry& skin) {
    size_t n = 0;
    while (n < layerCount && skin.images[n].file) ++n;
    return {skin.images, n};
}

// The skin that load_skin_id names, or nullptr for any other value.
constexpr const SkinEntry* skinForId(int loadSkinId) {
    for (const SkinEntry& skin : skinTable)
        if (skin.id >= 1 && skin.id == loadSkinId) return &skin;
    return nullptr;
}
constexpr const SkinEntry* skinNamed(std::string_view name) {
    for (const SkinEntry& skin : skinTable)
        if (name == skin.name) return &skin;
    return nullptr;
}
// Whether the skin's images are the player's own.
constexpr bool playerImages(const SkinEntry& skin) { return skin.images[0].resource == 0; }

constexpr const SkinEntry& aircraftDial() {
    for (const SkinEntry& skin : skinTable)
        if (skin.id == 0) return skin;
    return skinTable[0]; // never: the table has one (below)
}
constexpr const SkinEntry& customSkin() {
    for (const SkinEntry& skin : skinTable)
        if (playerImages(skin)) return skin;
    return skinTable[0]; // never: the table has one (below)
}

// The ids load_skin_id can name: the skins' ids run from 1, one after another.
constexpr int skinCount = [] {
    int n = 0;
    for (const SkinEntry& skin : skinTable) n += skin.id >= 1;
    return n;
}();

// The built-in images, and the player's, each in the order they are written or read and
// loaded: copies made as the program is compiled, which a program may read without the
// table's draws (the image bench, the decoder's test).
template <size_t N> struct SkinImages {
    SkinImage images[N];
    constexpr const SkinImage* begin() const { return images; }
    constexpr const SkinImage* end() const { return images + N; }
};
constexpr size_t imageCount(bool builtIn) {
    size_t n = 0;
    for (const SkinEntry& skin : skinTable)
        for (const SkinImage& image : imagesOf(skin)) n += (image.resource != 0) == builtIn;
    return n;
}
template <size_t N> constexpr SkinImages<N> imagesWhere(bool builtIn) {
    SkinImages<N> all{};
    size_t n = 0;
    for (const SkinEntry& skin : skinTable)
        for (const SkinImage& image : imagesOf(skin))
            if ((image.resource != 0) == builtIn) all.images[n++] = image;
    return all;
}
constexpr size_t builtInImageCount = imageCount(true);
constexpr SkinImages<builtInImageCount> builtInImages = imagesWhere<builtInImageCount>(true);
constexpr SkinImages<imageCount(false)> playerImageFiles = imagesWhere<imageCount(false)>(false);

static_assert(
    [] {
        int nextId = 1, aircraft = 0, custom = 0;
        for (const SkinEntry& skin : skinTable) {
            if (skin.id != 0 && skin.id != nextId++) return false; // 1, 2, 3 ... in order
            aircraft += skin.id == 0;
            custom += playerImages(skin);
            for (const SkinImage& image : imagesOf(skin))
                if ((image.resource == 0) != playerImages(skin)) return false;
        }
        return aircraft == 1 && custom == 1;
    }(),
    "skin ids run 1, 2, 3 ..., with one aircraft dial and one skin of the player's images");
