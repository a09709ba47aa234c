// The golden trace's file: the same lines back when read, and one changed call one changed
// line of text, so a review of its diff sees the call that moved and nothing else.
#include "sim/driver/golden.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using nlohmann::ordered_json;

namespace {
std::vector<ordered_json> frames(const char* secondNative) {
    return {ordered_json::parse(R"j({"frame":-1,"wait":-1,"draws":[],"natives":[],
                 "created":[{"id":1,"file":"custom_ZVKgauge\\ZVKgauge_rc1.temp"}]})j"),
            ordered_json::parse(std::string(R"j({"frame":0,"wait":0,"draws":[
                 {"type":"text","text":"~r~3","pos":[0.8493,0.781]},
                 {"type":"rect","pos":[0.85,0.8],"size":[0.023,0.035]}],
                 "natives":["0x4F8644AF03D0E0D6",")j") +
                                secondNative + R"j(","0x6094AD011A2EA87D(257)"],
                 "gameVersionCalls":1})j")};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
} // namespace

TEST(GoldenText, ReadsBackAsTheSameLinesWithOneCallALine) {
    const std::vector<ordered_json> lines = frames("0xD80958FC74E988A6");
    const std::string text = goldenText(lines);
    EXPECT_EQ(ordered_json::parse(text), ordered_json(lines));
    const std::vector<std::string> rows = linesOf(text);
    // "[", the load's line, its list's line and one texture, frame 0's line, the draws' line
    // and 2 draws, the natives' line and 3 natives, "]".
    EXPECT_EQ(rows.size(), 1u + 3u + 1u + 3u + 4u + 1u) << text;
    EXPECT_EQ(rows[1], R"({"frame":-1,"wait":-1,"draws":[],"natives":[],)");
}

TEST(GoldenText, AChangedCallIsOneChangedLine) {
    const std::vector<std::string> before = linesOf(goldenText(frames("0xD80958FC74E988A6")));
    const std::vector<std::string> after = linesOf(goldenText(frames("0x0123456789ABCDEF")));
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    EXPECT_EQ(changed, 1);
}

TEST(GoldenText, KeepsOnlyTheNamedFieldsInTheLinesOwnOrder) {
    const ordered_json line = frames("0xD80958FC74E988A6")[1];
    const ordered_json kept = goldenFieldsOf(line, {"draws", "frame"});
    EXPECT_EQ(kept.dump(), ordered_json::parse(R"j({"frame":0,"draws":[
                 {"type":"text","text":"~r~3","pos":[0.8493,0.781]},
                 {"type":"rect","pos":[0.85,0.8],"size":[0.023,0.035]}]})j")
                               .dump());
    EXPECT_EQ(goldenFieldsOf(line, {}), line) << "none named: the whole line";
}
