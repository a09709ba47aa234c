// The skin images: written out from the plugin's resources, loaded by absolute path, and
// the Custom skin's user files checked before the host sees them.
#include "test_support.h"

#include "gauge/gauge_objects.h"
#include "gauge/png_check.h"
#include "gauge/skin_table.h"
#include "platform/platform.h"
#include "png_samples.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {
const std::string resources = ZVK_RESOURCE_DIR;
const std::string kit = ZVK_SOURCE_DIR "/docs/custom-skin";

// The images the plugin has always carried, by resource id, in the order they are written and
// loaded, with the size each must have. Their textures' ids are in every trace and log, so a
// skin added puts its images after these (gauge/skin_table.h).
struct Image {
    int id;
    const char* file;
    uint32_t size;
};
const Image images[] = {
    {101, "vantor_background.png", 768},
    {102, "vantor_skeleton.png", 768},
    {103, "vantor_health_0.png", 768},
    {104, "vantor_health_1.png", 768},
    {105, "vantor_health_2.png", 768},
    {106, "vantor_health_3.png", 768},
    {107, "vantor_health_4.png", 768},
    {108, "vantor_needle.png", 768},
    {109, "vantor_background_night.png", 768},
    {110, "mirel_dial_mph.png", 768},
    {111, "mirel_needle.png", 768},
    {112, "mirel_dial_metric.png", 768},
    {113, "modern_dial.png", 768},
    {114, "modern_needle.png", 768},
    {201, "airspeed_dial.png", 600}, // the aircraft dial's block: a new skin takes 115 on
    {202, "airspeed_needle.png", 600},
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t be32(const std::string& s, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// A PNG header with the given fields and a correct CRC.
std::string pngHeader(uint32_t width, uint32_t height, int depth = 8, int colour = 6,
                      int interlace = 0) {
    std::string h = "\x89PNG\r\n\x1a\n";
    h += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) h += static_cast<char>(v >> shift);
    h += static_cast<char>(depth), h += static_cast<char>(colour), h += '\0', h += '\0';
    h += static_cast<char>(interlace);
    uint32_t crc = pngCrc(reinterpret_cast<const unsigned char*>(h.data()) + 12, 17);
    for (int shift = 24; shift >= 0; shift -= 8) h += static_cast<char>(crc >> shift);
    return h;
}

// A chunk with its length and CRC.
std::string pngChunk(const std::string& type, const std::string& data) {
    std::string c;
    for (int shift = 24; shift >= 0; shift -= 8) c += static_cast<char>(data.size() >> shift);
    c += type + data;
    uint32_t crc = pngCrc(reinterpret_cast<const unsigned char*>(c.data()) + 4, c.size() - 4);
    for (int shift = 24; shift >= 0; shift -= 8) c += static_cast<char>(crc >> shift);
    return c;
}

// A small whole file: header, two data chunks, end. The data is not decoded by the check.
std::string smallPng() {
    return pngHeader(4, 4) + pngChunk("IDAT", "\x78\x9c\x63\x60") +
           pngChunk("IDAT", "\x00\x00\x00\x01") + pngChunk("IEND", "");
}

PngCheck check(const std::string& bytes) {
    return checkPngFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::vector<TextureCreated> created() { return simFrame().created; }
} // namespace

TEST(PngHeader, AcceptsOnlyAPlausibleHeader) {
    std::string good = pngHeader(1416, 1416);
    std::string badCrc = good;
    badCrc[30] ^= 1;
    std::string badSignature = good;
    badSignature[1] = 'p';
    std::string notIhdr = good;
    notIhdr[12] = 'X';
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"square", good, true},
        {"not square", pngHeader(300, 1200), true},
        {"smallest", pngHeader(1, 1), true},
        {"largest", pngHeader(8192, 8192), true},
        {"palette 4-bit", pngHeader(64, 64, 4, 3), true},
        {"interlaced", pngHeader(64, 64, 8, 6, 1), true},
        {"zero wide", pngHeader(0, 10), false},
        {"too wide", pngHeader(8193, 10), false},
        {"100000 a side", pngHeader(100000, 100000), false},
        {"depth 3", pngHeader(64, 64, 3, 6), false},
        {"colour type 5", pngHeader(64, 64, 8, 5), false},
        {"palette 16-bit", pngHeader(64, 64, 16, 3), false},
        {"interlace 2", pngHeader(64, 64, 8, 6, 2), false},
        {"bad CRC", badCrc, false},
        {"bad signature", badSignature, false},
        {"not IHDR first", notIhdr, false},
        {"cut inside the header", good.substr(0, 20), false},
        {"one byte short", good.substr(0, 32), false},
        {"text", "this is not an image, just a note", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pngHeaderPlausible(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                     c.bytes.size()),
                  c.ok)
            << c.what;
}

// Random damage to a good header: any single changed byte is refused (the CRC or the
// signature sees it), and no input reads past its end (the sanitizer build checks that).
TEST(PngHeader, RefusesEveryDamagedByte) {
    std::string good = pngHeader(640, 480);
    std::mt19937 rng(5);
    for (int round = 0; round < 5000; ++round) {
        std::string bad = good;
        size_t at = rng() % bad.size();
        bad[at] = static_cast<char>(bad[at] ^ (1 + rng() % 255));
        size_t cut = rng() % (bad.size() + 1);
        std::vector<unsigned char> exact(bad.begin(), bad.begin() + static_cast<long>(cut));
        EXPECT_FALSE(pngHeaderPlausible(exact.data(), exact.size())) << at << " " << cut;
    }
}

TEST(PngFile, WholeFileCheckNamesTheFault) {
    const std::string good = smallPng();
    const std::string needle = slurp(kit + "/custom_needle.png");
    std::string badData = good;
    badData[pngHeaderSize + 9] ^= 0x40; // inside the first IDAT's data
    std::string hugeLength = good;
    hugeLength[pngHeaderSize] = '\x7f'; // the first IDAT claims about 2 GB
    const struct {
        const char* what;
        std::string bytes;
        PngCheck want;
    } cases[] = {
        {"small whole file", good, PngCheck::Sound},
        {"a real image", needle, PngCheck::Sound},
        {"bytes after IEND are ignored", good + "trailing", PngCheck::Sound},
        {"cut after the header", good.substr(0, pngHeaderSize), PngCheck::CutOff},
        {"cut inside the image data", needle.substr(0, needle.size() / 2), PngCheck::CutOff},
        {"cut inside IEND", good.substr(0, good.size() - 2), PngCheck::CutOff},
        {"no IEND", good.substr(0, good.size() - 12), PngCheck::CutOff},
        {"damaged image data", badData, PngCheck::BadChecksum},
        {"a chunk longer than the file", hugeLength, PngCheck::CutOff},
        {"header claims 100000 pixels", pngHeader(100000, 100000) + pngChunk("IEND", ""),
         PngCheck::TooLarge},
        {"text", "this is not an image, just a note", PngCheck::NotPng},
        {"empty", "", PngCheck::NotPng},
        {"signature only", good.substr(0, 8), PngCheck::CutOff},
        {"no image data", pngHeader(4, 4) + pngChunk("IEND", ""), PngCheck::NoImageData},
        {"a palette image without its palette",
         pngHeader(4, 4, 8, 3) + pngChunk("IDAT", "\x78\x9c\x63\x60") + pngChunk("IEND", ""),
         PngCheck::NoPalette},
        {"its palette after its image data",
         pngHeader(4, 4, 8, 3) + pngChunk("IDAT", "\x78\x9c\x63\x60") +
             pngChunk("PLTE", std::string(12, '\0')) + pngChunk("IEND", ""),
         PngCheck::NoPalette},
        {"a palette image with its palette",
         pngHeader(4, 4, 8, 3) + pngChunk("PLTE", std::string(12, '\0')) +
             pngChunk("IDAT", "\x78\x9c\x63\x60") + pngChunk("IEND", ""),
         PngCheck::Sound},
    };
    for (const auto& c : cases) EXPECT_EQ(check(c.bytes), c.want) << c.what;
}

// Of the tests' damaged samples, the chunks alone show two; the other two look sound to the
// check, and only the system's decoder refuses them (under Wine: tests/wine). Every sound
// sample passes.
TEST(PngFile, TheChunksTellTwoOfTheDamagedSamples) {
    const struct {
        const char* name;
        PngCheck want;
    } told[] = {{"no_image_data", PngCheck::NoImageData}, {"no_palette", PngCheck::NoPalette}};
    for (const PngSample& s : pngSamples()) {
        PngCheck want = PngCheck::Sound;
        for (const auto& t : told)
            if (std::string(s.name) == t.name) want = t.want;
        EXPECT_EQ(check(s.bytes), want) << s.name << ": " << s.what;
        EXPECT_EQ(s.chunksTell, want != PngCheck::Sound) << s.name;
    }
    for (const char* words :
         {pngCheckReason(PngCheck::NoImageData), pngCheckReason(PngCheck::NoPalette)})
        EXPECT_GT(std::string(words).size(), 10u) << "a player's words";
}

// What the texture of an image costs, from its header: 4 bytes a pixel.
TEST(PngFile, TextureBytesComeFromTheHeader) {
    EXPECT_EQ(pngTextureBytes(reinterpret_cast<const unsigned char*>(pngHeader(768, 768).data()),
                              pngHeaderSize),
              768u * 768u * 4u);
    const std::string tall = pngHeader(300, 1200);
    EXPECT_EQ(pngTextureBytes(reinterpret_cast<const unsigned char*>(tall.data()), tall.size()),
              300u * 1200u * 4u);
    const std::string wide = pngHeader(8192, 8192);
    EXPECT_EQ(pngTextureBytes(reinterpret_cast<const unsigned char*>(wide.data()), wide.size()),
              uint64_t(8192) * 8192 * 4);
    const std::string text = "not an image at all, but long enough to hold a header";
    EXPECT_EQ(pngTextureBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size()),
              0u);
}

// Every shorter file and every single changed byte is refused: each byte is under the
// signature, a length or a CRC.
TEST(PngFile, RefusesEveryCutAndEveryChangedByte) {
    const std::string good = smallPng();
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_NE(check(good.substr(0, cut)), PngCheck::Sound) << "cut at " << cut;
    for (size_t at = 0; at < good.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
            EXPECT_NE(check(bad), PngCheck::Sound) << "byte " << at << " bit " << bit;
        }
}

std::string embedded(int id) {
    const ResourceBytes bytes = embeddedResource(id);
    return bytes.data ? std::string(static_cast<const char*>(bytes.data), bytes.size) : "";
}

// Every built-in image of the table is embedded, a sound square PNG of 8-bit RGBA; those the
// plugin has always carried are the committed files, at their sizes.
TEST(Resources, EveryImageHasItsSizeAndFormat) {
    for (const SkinImage& image : builtInImages) {
        const std::string png = embedded(image.resource);
        ASSERT_GE(png.size(), 33u) << "resource " << image.resource;
        EXPECT_EQ(be32(png, 16), be32(png, 20)) << "resource " << image.resource << " is square";
        EXPECT_EQ(png[24], 8) << "resource " << image.resource << " is 8 bits a channel";
        EXPECT_EQ(png[25], 6) << "resource " << image.resource << " is RGBA";
        EXPECT_EQ(check(png), PngCheck::Sound) << "resource " << image.resource;
    }
    for (const Image& image : images) {
        std::string path = resources + "/" + image.file;
        std::string png = slurp(path);
        ASSERT_GE(png.size(), 33u) << image.file;
        EXPECT_EQ(be32(png, 16), image.size) << image.file << " width";
        EXPECT_EQ(be32(png, 20), image.size) << image.file << " height";
        EXPECT_TRUE(simFileIsWholePng(path.c_str())) << image.file;
        EXPECT_EQ(embedded(image.id), png) << "resource " << image.id;
    }
}

using GaugeAssetsTest = WorldTest;

TEST_F(GaugeAssetsTest, BuiltInImagesAreWrittenAndLoadedByAbsolutePath) {
    constructGaugeObjects();
    ASSERT_TRUE(fs::is_directory("custom_ZVKgauge"));
    std::vector<TextureCreated> c = created();
    ASSERT_EQ(c.size(), builtInImageCount) << "no user files, so only the built-in images";
    for (size_t i = 0; i < builtInImageCount; ++i) {
        const SkinImage& builtIn = builtInImages.images[i];
        const std::string name = "custom_ZVKgauge/" + std::string(builtIn.file);
        EXPECT_EQ(readFile(name), embedded(builtIn.resource)) << name;
        EXPECT_EQ(c[i].path, folder + "/" + name) << "the file in the game folder, absolute";
        EXPECT_TRUE(c[i].validPng) << name;
    }
    // The images of old come first, in their order, under the names the host always loaded,
    // so their textures keep their ids.
    ASSERT_GE(builtInImageCount, std::size(images));
    for (size_t i = 0; i < std::size(images); ++i) {
        EXPECT_EQ(builtInImages.images[i].resource, images[i].id) << images[i].file;
        EXPECT_EQ(std::string(builtInImages.images[i].file),
                  "ZVKgauge_rc" + std::to_string(i + 1) + ".temp");
    }
    // Ids land in their layers in the table's order.
    for (const SkinEntry& skin : skinTable)
        for (const SkinImage& image : imagesOf(skin)) {
            if (!image.resource) continue;
            EXPECT_EQ(texturesOf(skin)[image.layer].texture,
                      c[builtInPlace(skin.name, image.layer)].id)
                << image.file;
        }
}

TEST_F(GaugeAssetsTest, ATempFileChangedByHandIsRewritten) {
    fs::create_directory("custom_ZVKgauge");
    writeFile("custom_ZVKgauge/ZVKgauge_rc8.temp", "edited by hand");
    constructGaugeObjects();
    EXPECT_EQ(readFile("custom_ZVKgauge/ZVKgauge_rc8.temp"),
              slurp(resources + "/vantor_needle.png"));
}

TEST_F(GaugeAssetsTest, MissingResourceOrUnwritableFolderGivesIdZero) {
    // A file where the folder should be: nothing can be written or read, and the host is
    // never asked.
    writeFile("custom_ZVKgauge", "not a folder");
    constructGaugeObjects();
    EXPECT_TRUE(created().empty());
    EXPECT_EQ(texturesNamed("vantor")[Layer::Background].texture, 0);
    EXPECT_EQ(texturesNamed("aircraft")[Layer::Needle].texture, 0);
}

// A built-in image that could not be written (a read-only file or folder, a full disk) goes
// to the host only when the file left there is a whole, sound PNG: a cut-off image is what
// takes a game down.
TEST_F(GaugeAssetsTest, AFailedWriteLoadsOnlyASoundFileLeftThere) {
    const std::string whole = slurp(resources + "/vantor_skeleton.png");
    const struct {
        const char* what;
        WorldState::WriteFault fault;
        bool before; // a file from an earlier start
        size_t cut;  // its length, 0 for all of it
        ImageWrite result;
        bool loaded;
        bool undecodable = false; // the decoder refuses the file from before
    } cases[] = {
        {"written", WorldState::WriteFault::None, false, 0, ImageWrite::Written, true},
        {"read-only, a sound file from before", WorldState::WriteFault::ReadOnly, true, 0,
         ImageWrite::KeptSound, true},
        {"read-only, a cut-off file from before", WorldState::WriteFault::ReadOnly, true, 300,
         ImageWrite::Refused, false},
        {"read-only, no file", WorldState::WriteFault::ReadOnly, false, 0, ImageWrite::Refused,
         false},
        {"the disk full half-way", WorldState::WriteFault::DiskFull, true, 0, ImageWrite::Refused,
         false},
        {"read-only, a whole file from before that does not decode",
         WorldState::WriteFault::ReadOnly, true, 0, ImageWrite::Refused, false, true},
    };
    for (const auto& c : cases) {
        fs::remove_all("custom_ZVKgauge");
        fs::create_directory("custom_ZVKgauge");
        if (c.before)
            writeFile("custom_ZVKgauge/ZVKgauge_rc2.temp", c.cut ? whole.substr(0, c.cut) : whole);
        simWorld().undecodable.clear();
        if (c.undecodable) simWorld().undecodable.push_back(whole);
        simWorld().writeFault = c.fault;
        simWorld().failWritesTo = "ZVKgauge_rc2.temp";
        simBeginFrame(0);
        constructGauge(*skinNamed("vantor"));
        const GaugeTextures& vantor = texturesNamed("vantor");
        EXPECT_EQ(vantor[Layer::Skeleton].write, c.result) << c.what;
        EXPECT_EQ(vantor[Layer::Background].write, ImageWrite::Written)
            << c.what << ": the others are written";
        bool asked = false;
        for (const TextureCreated& t : created())
            asked = asked || t.path.find("ZVKgauge_rc2.temp") != std::string::npos;
        EXPECT_EQ(asked, c.loaded) << c.what;
        EXPECT_EQ(vantor[Layer::Skeleton].texture != 0, c.loaded) << c.what;
        EXPECT_EQ(vantor[Layer::Skeleton].verdict.check, c.undecodable ? PngCheck::Undecodable
                                                         : c.cut       ? PngCheck::CutOff
                                                         : c.loaded    ? PngCheck::Sound
                                                         : c.before    ? PngCheck::CutOff
                                                                       : PngCheck::Missing)
            << c.what;
        for (const TextureCreated& t : created())
            EXPECT_TRUE(t.validPng) << c.what << " " << t.path;
        EXPECT_EQ(simWorld().decoderJoins, simWorld().decoderLeaves) << c.what;
    }
}

// Only a file that passes the check and that the system's decoder decodes whole goes to the
// host, as a copy of the bytes that were judged.
TEST_F(GaugeAssetsTest, CustomSkinTakesOnlySoundUserImages) {
    std::string needle = slurp(kit + "/custom_needle.png");
    ASSERT_FALSE(needle.empty());
    const std::string damaged = damageImageData(needle);
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::string>> files;
        bool needleLoads;
        int userTextures; // host calls for user files
        PngCheck needleCheck = PngCheck::Sound;
    } cases[] = {
        {"no user files", {}, false, 0, PngCheck::Missing},
        {"only the needle", {{"custom_needle.png", needle}}, true, 1},
        {"a needle whose compressed image data is damaged, every CRC right",
         {{"custom_needle.png", damaged}},
         false,
         0,
         PngCheck::Undecodable},
        {"a needle without image data",
         {{"custom_needle.png", pngSample("no_image_data")}},
         false,
         0,
         PngCheck::NoImageData},
        {"a palette needle without its palette",
         {{"custom_needle.png", pngSample("no_palette")}},
         false,
         0,
         PngCheck::NoPalette},
        {"needle is text",
         {{"custom_needle.png", "my needle, drawn later"}},
         false,
         0,
         PngCheck::NotPng},
        {"needle cut inside its header",
         {{"custom_needle.png", needle.substr(0, 24)}},
         false,
         0,
         PngCheck::CutOff},
        {"needle cut off after its header, a half-copied file",
         {{"custom_needle.png", needle.substr(0, needle.size() / 2)}},
         false,
         0,
         PngCheck::CutOff},
        {"needle claims 100000 pixels",
         {{"custom_needle.png", pngHeader(100000, 100000) + "IDAT"}},
         false,
         0,
         PngCheck::TooLarge},
        {"needle not square",
         {{"custom_needle.png", pngHeader(200, 800) + needle.substr(33)}},
         true,
         1},
    };
    for (const auto& c : cases) {
        fs::remove_all("custom_ZVKgauge");
        fs::create_directory("custom_ZVKgauge");
        for (const auto& [name, bytes] : c.files)
            writeFile(std::string("custom_ZVKgauge/") + name, bytes);
        simWorld().undecodable = {damaged}; // as the system's decoder refuses it
        simBeginFrame(0);
        constructGauge(customSkin());
        const GaugeTextures& custom = texturesOf(customSkin());
        EXPECT_EQ(custom[Layer::Needle].texture != 0, c.needleLoads) << c.what;
        EXPECT_EQ(custom[Layer::Needle].loaded, c.needleLoads) << c.what;
        EXPECT_EQ(custom[Layer::Needle].verdict.check, c.needleCheck) << c.what;
        EXPECT_EQ(custom[Layer::Needle].verdict.decoderError,
                  c.needleCheck == PngCheck::Undecodable ? WorldState::badImageError : 0u)
            << c.what;
        EXPECT_EQ(static_cast<int>(created().size()), c.userTextures) << c.what;
        for (Layer l : {Layer::Background, Layer::Skeleton, Layer::BackgroundNight, healthLayer(0),
                        healthLayer(4)})
            EXPECT_EQ(custom[l].texture, 0) << c.what;
        if (c.needleLoads) {
            EXPECT_EQ(created()[0].path, folder + "/custom_ZVKgauge/ZVKgauge_custom_needle.temp");
            EXPECT_EQ(readFile("custom_ZVKgauge/ZVKgauge_custom_needle.temp"), c.files[0].second)
                << c.what << ": the host reads the bytes that were judged";
        }
    }
}

TEST_F(GaugeAssetsTest, CustomSkinLoadsAllNineInOrder) {
    fs::create_directory("custom_ZVKgauge");
    const char* order[] = {
        "custom_background.png", "custom_skeleton.png", "custom_health_0.png",
        "custom_health_1.png",   "custom_health_2.png", "custom_health_3.png",
        "custom_health_4.png",   "custom_needle.png",   "custom_background_night.png"};
    for (const char* name : order)
        fs::copy_file(kit + "/" + name, std::string("custom_ZVKgauge/") + name);
    constructGauge(customSkin());
    const GaugeTextures& custom = texturesOf(customSkin());
    std::vector<TextureCreated> c = created();
    ASSERT_EQ(c.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        std::string stem = order[i];
        stem.resize(stem.size() - 4);
        EXPECT_EQ(c[i].path, folder + "/custom_ZVKgauge/ZVKgauge_" + stem + ".temp");
        EXPECT_EQ(readFile("custom_ZVKgauge/ZVKgauge_" + stem + ".temp"),
                  slurp(kit + "/" + order[i]));
        EXPECT_TRUE(c[i].validPng) << order[i];
        const SkinImage& image = imagesOf(customSkin())[i];
        EXPECT_STREQ(image.file, order[i]) << "the table's order";
        EXPECT_EQ(
            custom[image.layer].verdict.textureBytes,
            pngTextureBytes(
                reinterpret_cast<const unsigned char*>(slurp(kit + "/" + order[i]).data()), 33))
            << order[i];
    }
    EXPECT_EQ(custom[Layer::Background].texture, c[0].id);
    EXPECT_EQ(custom[Layer::Needle].texture, c[7].id);
    EXPECT_EQ(custom[Layer::BackgroundNight].texture, c[8].id);
    EXPECT_EQ(simWorld().decoderJoins, 1) << "one decoder for the nine";
    EXPECT_EQ(simWorld().decoderLeaves, 1) << "and the thread left as it was";
    EXPECT_EQ(simWorld().decodes, 9);
}

// A start without a Custom skin never touches the decoder, nor one whose files all fail the
// check; and the host is asked for textures only once the decoder is closed (the world
// fails a createTexture made while the plugin holds the thread in an apartment).
TEST_F(GaugeAssetsTest, TheDecoderIsOpenedOnlyForFilesThatPassTheCheck) {
    constructGaugeObjects();
    EXPECT_EQ(simWorld().decoderJoins, 0) << "no user files";
    fs::copy_file(kit + "/custom_needle.png", "custom_ZVKgauge/custom_needle.png");
    writeFile("custom_ZVKgauge/custom_skeleton.png", "text");
    constructGaugeObjects();
    EXPECT_EQ(simWorld().decoderJoins, 1);
    EXPECT_EQ(simWorld().decoderLeaves, 1);
    EXPECT_EQ(simWorld().decodes, 1) << "the text never reaches the decoder";
    EXPECT_TRUE(frame().errors.empty()) << frame().errors[0];
}

// Where the system's decoder cannot be had, no image of the player's goes to the host: an
// image that was not decoded may be one the host ends the game on.
TEST_F(GaugeAssetsTest, WithoutTheDecoderNoCustomImageIsLoaded) {
    fs::create_directory("custom_ZVKgauge");
    for (const char* name : {"custom_background.png", "custom_needle.png"})
        fs::copy_file(kit + "/" + name, std::string("custom_ZVKgauge/") + name);
    simWorld().decoderError = 0x80040154; // REGDB_E_CLASSNOTREG
    constructGauge(customSkin());
    const GaugeTextures& custom = texturesOf(customSkin());
    EXPECT_TRUE(created().empty());
    for (Layer l : {Layer::Background, Layer::Needle}) {
        EXPECT_EQ(custom[l].verdict.check, PngCheck::NoDecoder) << static_cast<int>(l);
        EXPECT_EQ(custom[l].verdict.decoderError, 0x80040154u) << static_cast<int>(l);
        EXPECT_FALSE(custom[l].loaded) << static_cast<int>(l);
    }
    EXPECT_EQ(custom[Layer::Skeleton].verdict.check, PngCheck::Missing);
    EXPECT_EQ(simWorld().decoderJoins, simWorld().decoderLeaves);
}

// The host reads the copy, written from the bytes that were judged: a file the player saves
// again after the start changes nothing the host reads. A copy that cannot be written is no
// reason to hand the host the player's file instead.
TEST_F(GaugeAssetsTest, TheHostReadsACopyOfWhatWasJudged) {
    fs::create_directory("custom_ZVKgauge");
    const std::string needle = slurp(kit + "/custom_needle.png");
    writeFile("custom_ZVKgauge/custom_needle.png", needle);
    constructGauge(customSkin());
    writeFile("custom_ZVKgauge/custom_needle.png", "saved again, half-way");
    EXPECT_EQ(readFile("custom_ZVKgauge/ZVKgauge_custom_needle.temp"), needle);

    const struct {
        const char* what;
        bool before; // the copy of an earlier start, the same bytes
        bool loaded;
    } cases[] = {{"no copy from before", false, false}, {"the same copy from before", true, true}};
    for (const auto& c : cases) {
        writeFile("custom_ZVKgauge/custom_needle.png", needle);
        fs::remove("custom_ZVKgauge/ZVKgauge_custom_needle.temp");
        if (c.before) writeFile("custom_ZVKgauge/ZVKgauge_custom_needle.temp", needle);
        simWorld().writeFault = WorldState::WriteFault::ReadOnly;
        simWorld().failWritesTo = "ZVKgauge_custom_needle.temp";
        simBeginFrame(0);
        constructGauge(customSkin());
        const GaugeTextures::Image& custom = texturesOf(customSkin())[Layer::Needle];
        EXPECT_EQ(custom.loaded, c.loaded) << c.what;
        EXPECT_EQ(custom.verdict.check, c.loaded ? PngCheck::Sound : PngCheck::NotCopied) << c.what;
        EXPECT_EQ(created().size(), c.loaded ? 1u : 0u) << c.what;
    }
}
