#include "test_support.h"

#include "main/frame_update.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

static std::string local(const std::string& name) {
    std::string p = name;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

void WorldTest::SetUp() {
    simReset();
    previous = fs::current_path().string();
    char pattern[] = "/tmp/zvk-test-XXXXXX";
    folder = mkdtemp(pattern);
    fs::current_path(folder);
    resetSettingsForTest();
    hudOpacity = 0.0f;
    HudState = HudStateRecord{};
}

void WorldTest::TearDown() {
    fs::current_path(previous);
    fs::remove_all(folder);
}

void WorldTest::writeFile(const std::string& name, const std::string& content) {
    std::ofstream(local(name), std::ios::binary) << content;
}

std::string WorldTest::readFile(const std::string& name) {
    std::ifstream in(local(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WorldTest::fileExists(const std::string& name) { return fs::exists(local(name)); }

std::vector<uint64_t> WorldTest::nativeHashes() {
    std::vector<uint64_t> hashes;
    for (const NativeCallRecord& n : simFrame().natives) hashes.push_back(n.hash);
    return hashes;
}

void resetSettingsForTest() {
    resetSettingsDefaults();
    Settings.speedFactor = 0.0f;
    loadSettings();
}
