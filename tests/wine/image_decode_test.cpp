// The plugin's verdict on images through the system's real decoder (WIC, as Wine ships it):
// the image check, then the whole decode, compiled from the plugin's own files with its
// platform seam.
//
// - The tests' table of small files (tests/png_samples.h): each sound one passes; each
//   damaged one is refused with its reason, the two the chunks show by the check, the two
//   only a decoder sees by the decoder.
// - Every built-in image (resources/ZVKgauge.rc) and every image of the starter kit
//   (docs/custom-skin) decodes, so a broken regeneration of the art never ships; each with
//   its stream damaged is refused.
// - The damaged streams of tests/fuzz/corpus/png_decode are all refused, and the check's
//   corpus goes through the decoder without a fault.
// - The thread's COM state is left as it was found, with or without an apartment of its own.
//
//   image_decode_test REPOSITORY
//
// Ends with "N passed, M failed".
#include "gauge/image_checks.h"
#include "gauge/skin_table.h"
#include "png_samples.h"
#include "tests/wine/wine_check.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ImageVerdict judge(ImageChecks& checks, const std::string& bytes) {
    return judgeImage(checks, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string said(const ImageVerdict& v) {
    char code[16];
    std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(v.decoderError));
    return std::string(pngCheckReason(v.check)) + " (" + code + ")";
}

void samples(ImageChecks& checks) {
    for (const PngSample& s : pngSamples()) {
        const ImageVerdict v = judge(checks, s.bytes);
        const std::string what = std::string(s.name) + " (" + s.what + "): " + said(v);
        if (s.sound) {
            check(v.check == PngCheck::Sound, what + ": a sound file decodes");
        } else if (s.chunksTell) {
            check(v.check == PngCheck::NoImageData || v.check == PngCheck::NoPalette,
                  what + ": refused by the check, before the decoder");
        } else {
            check(v.check == PngCheck::Undecodable && v.decoderError != 0,
                  what + ": refused by the decoder, with its error");
        }
    }
}

// The files of the resource script, in its order: "101 PNG \"vantor_background.png\"".
std::vector<fs::path> resourceScriptImages(const fs::path& repository) {
    std::vector<fs::path> files;
    std::ifstream script(repository / "resources" / "ZVKgauge.rc");
    for (std::string line; std::getline(script, line);) {
        const size_t open = line.find(" PNG \"");
        if (open == std::string::npos) continue;
        const size_t from = open + 6;
        files.push_back(repository / "resources" / line.substr(from, line.find('"', from) - from));
    }
    return files;
}

std::vector<fs::path> pngsIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

uint64_t headerBytes(const std::string& png) {
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    return png.size() < 24 ? 0 : uint64_t(be32(16)) * be32(20) * 4;
}

void artDecodes(ImageChecks& checks, const std::vector<fs::path>& files, const char* what) {
    check(!files.empty(), std::string("there are ") + what);
    for (const fs::path& file : files) {
        const std::string png = slurp(file);
        const ImageVerdict v = judge(checks, png);
        const std::string name = file.filename().string();
        check(v.check == PngCheck::Sound, name + " decodes: " + said(v));
        check(v.textureBytes == headerBytes(png), name + ": its texture's bytes from its header");
        const ImageVerdict damaged = judge(checks, damageImageData(png));
        check(damaged.check == PngCheck::Undecodable,
              name + " with its stream damaged is refused: " + said(damaged));
    }
}

void corpus(ImageChecks& checks, const fs::path& repository) {
    const std::vector<fs::path> damaged = pngsIn(repository / "tests/fuzz/corpus/png_decode");
    check(damaged.size() >= 10, "the corpus of damaged streams is there");
    for (const fs::path& file : damaged) {
        const ImageVerdict v = judge(checks, slurp(file));
        check(v.check == PngCheck::Undecodable,
              file.filename().string() + ": a damaged stream, refused by the decoder: " + said(v));
    }
    // The check's own corpus, whatever each file holds: the decoder sees only what the check
    // passed, and answers without a fault.
    for (const fs::path& file : pngsIn(repository / "tests/fuzz/corpus/png_check")) {
        const std::string bytes = slurp(file);
        const ImageVerdict v = judge(checks, bytes);
        const PngCheck structure =
            checkPngFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        check(v.check == structure ||
                  (structure == PngCheck::Sound && v.check == PngCheck::Undecodable),
              file.filename().string() + ": " + said(v));
    }
}

// CoInitializeEx answers S_OK on a thread outside every apartment, S_FALSE in the
// multithreaded one, RPC_E_CHANGED_MODE in a single-threaded one; each answer but the last
// is balanced here at once.
HRESULT apartmentProbe() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (hr == S_OK || hr == S_FALSE) CoUninitialize();
    return hr;
}

DWORD WINAPI comStateThread(void* result) {
    auto* ok = static_cast<std::vector<std::pair<bool, std::string>>*>(result);
    // Outside every apartment: the decoder joins the multithreaded one and leaves it.
    {
        ImageChecks checks;
        judge(checks, pngSample("rgba"));
        ok->push_back({checks.decoder.leaveCom, "outside any apartment, the decoder joins one"});
        finishImageChecks(checks);
        ok->push_back({apartmentProbe() == S_OK, "and leaves it: the thread is as it was"});
    }
    // In a single-threaded apartment (another plugin's, the game's): used as it is and left so.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        ImageChecks checks;
        const ImageVerdict v = judge(checks, pngSample("rgba"));
        ok->push_back({v.check == PngCheck::Sound, "in a single-threaded apartment it decodes"});
        ok->push_back({!checks.decoder.leaveCom, "without joining another apartment"});
        finishImageChecks(checks);
        ok->push_back(
            {apartmentProbe() == RPC_E_CHANGED_MODE, "and the thread is still single-threaded"});
    }
    CoUninitialize();
    // Nothing that passes no check opens the decoder at all.
    {
        ImageChecks checks;
        judge(checks, "not an image");
        ok->push_back({!checks.opened, "a file refused by the check never opens the decoder"});
        finishImageChecks(checks);
    }
    return 0;
}

void comState() {
    std::vector<std::pair<bool, std::string>> results;
    HANDLE thread = CreateThread(nullptr, 0, comStateThread, &results, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    check(results.size() == 6, "every COM state was tried");
    for (const auto& [ok, what] : results) check(ok, what);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: image_decode_test REPOSITORY\n");
        return 2;
    }
    const fs::path repository = windowsPath(argv[1]);
    ImageChecks checks;
    samples(checks);
    artDecodes(checks, resourceScriptImages(repository), "built-in images");
    check(resourceScriptImages(repository).size() == builtInImageCount,
          "the resource script's images are the skin table's");
    artDecodes(checks, pngsIn(repository / "docs/custom-skin"), "starter kit images");
    corpus(checks, repository);
    finishImageChecks(checks);
    comState();
    return reportChecks("image_decode");
}
