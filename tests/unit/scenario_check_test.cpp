// The driver's checks of a scenario's expectations: a failure says what was expected and
// what the frame had instead, for every kind of check, so a broken scenario can be read
// without opening its trace.
#include "sim/driver/check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using nlohmann::json;

namespace {

// Two frames as the driver traces them: the load and frame 0.
std::vector<json> sampleTrace() {
    // The load comes first, as frame -1, so a frame's number is one less than its place in the
    // vector. The raw strings carry the delimiter j because the JSON itself holds a bracket
    // followed by a quote, as in "0x5F9532F3B5CC2551(257,0)", which would end a plain raw string
    // early. A doubled backslash is still JSON's own escape and parses to one.
    return {
        json::parse(R"j({"frame":-1,"wait":null,"draws":[],"natives":[]})j"),
        json::parse(R"j({"frame":0,"wait":28,"draws":[
            {"type":"texture","id":1014,"index":0,
             "file":"Z:\\run\\custom_ZVKgauge\\ZVKgauge_rc14.temp","level":9999,
             "pos":[0.85,0.85],"rotation":0.25,"colour":[1,1,1,0.02]},
            {"type":"text","text":"~o~P","pos":[0.85,0.886],"scale":[0.9,0.9],
             "colour":[250,20,100,6]},
            {"type":"text","text":"20","pos":[0.85,0.8065],"scale":[1.4,1.4],
             "colour":[255,255,255,5]}],
           "natives":["0x4F8644AF03D0E0D6","0x5F9532F3B5CC2551(257,0)"],
           "created":[{"id":1,"file":"Z:\\run\\custom_ZVKgauge\\custom_needle.png",
                       "absolute":true,"validPng":false}],
           "faults":2,"controlsReached":[76,188,206],
           "onScreen":[{"id":1014,"file":"Z:\\run\\custom_ZVKgauge\\ZVKgauge_rc14.temp",
                        "index":0,"level":9999,"alpha":0.02,"age":0}]})j"),
    };
}

// Runs a single expectation against the sample trace and folds the outcome into one string: the
// message if there was exactly one failure, otherwise the number of failures in brackets. A
// passing expectation gives "(0)", which the quiet test compares with, and two failures would give
// "(2)", which holds none of the wanted texts and so fails with the count in view.
std::string onlyFailure(const json& expectation) {
    // checkTrace takes a list of expectations, hence the array around the one. The two paths are
    // plain "." because the expectations passed through here look only at the trace.
    const std::vector<std::string> failures =
        checkTrace(sampleTrace(), json::array({expectation}), ".", ".");
    return failures.size() == 1 ? failures[0] : "(" + std::to_string(failures.size()) + ")";
}

} // namespace

TEST(ScenarioCheck, AFailureNamesTheExpectationAndWhatTheFrameHad) {
    // Each case is wrong against frame 0 or the load in one known way, so the message can be
    // worked out by hand. For lineHoldsNone, the forbidden 187, 188, 206, 190 meet the frame's 76,
    // 188, 206 in 188 and 206, and only those two are reported. For a draw, the text "21" at 0.85,
    // 0.8065 sits exactly where the frame has "20", so that draw is the closest and text is the
    // one field that differs.
    const struct {
        const char* expectation;
        // Pieces of the message, not the whole of it: each is looked for by itself, so their order
        // is not checked and wording between them may change.
        std::vector<const char*> says;
    } cases[] = {
        // A draw: the closest draw of its kind, by position, with the fields that differ.
        {R"j({"frames":0,"draw":{"type":"text","text":"~o~P","pos":[0.85,0.886],
             "colour":[250,20,100,5]},"why":"alpha 5"})j",
         {"alpha 5: fails at frame 0", "expected a draw like {",
          "the closest text draw in frame 0, differing in colour: {", "[250,20,100,6]"}},
        {R"j({"frames":0,"draw":{"type":"text","text":"21","pos":[0.85,0.8065]}})j",
         {"differing in text: {", "\"text\":\"20\""}},
        {R"j({"frames":0,"draw":{"type":"rect","pos":[0.1,0.2]}})j", {"frame 0 has no rect draw"}},
        {R"j({"frames":0,"draw":{"type":"texture","level":9997}})j",
         {"the closest texture draw in frame 0, differing in level:", "ZVKgauge_rc14.temp"}},
        {R"j({"frames":[0,0],"any":true,"draw":{"type":"text","text":"~r~1"}})j",
         {"fails on each of frames 0 to 0", "differing in text"}},
        {R"j({"frames":0,"noDraw":{"type":"text","text":"20"}})j",
         {"expected no draw like", "frame 0 draws {", "\"text\":\"20\""}},
        {R"j({"frames":0,"drawCount":3,"of":{"type":"text"}})j",
         {"expected 3 draws like {\"type\":\"text\"}", "frame 0 has 2"}},
        {R"j({"frames":0,"wait":16})j", {"expected a wait of 16 ms", "frame 0 waits 28 ms"}},
        {R"j({"frames":"load","wait":28})j", {"fails at the load", "the load waits not at all"}},
        {R"j({"frames":0,"calls":"0x5F9532F3B5CC2551(257,1)"})j",
         {"expected a call of 0x5F9532F3B5CC2551(257,1)",
          "calls it only as 0x5F9532F3B5CC2551(257,0)"}},
        {R"j({"frames":0,"calls":"0x0123456789ABCDEF"})j",
         {"frame 0 never calls 0x0123456789ABCDEF"}},
        {R"j({"frames":0,"notCalls":"0x5F9532F3B5CC2551"})j",
         {"expected no call of 0x5F9532F3B5CC2551", "frame 0 calls 0x5F9532F3B5CC2551(257,0)"}},
        {R"j({"frames":0,"line":{"faults":1,"gameVersionCalls":1}})j",
         {"holding {", "frame 0 has faults 2, no gameVersionCalls"}},
        {R"j({"frames":0,"lineLacks":"faults"})j",
         {"expected no faults in the line", "frame 0 has faults 2"}},
        {R"j({"frames":0,"lineHoldsNone":{"controlsReached":[187,188,206,190]}})j",
         {"expected the line's lists holding none of {\"controlsReached\":[187,188,206,190]}",
          "frame 0 has controlsReached holding [188,206]"}},
        // "unknown" is left out of the line, being empty: it holds none.
        {R"j({"frames":0,"lineHoldsNone":{"controlsReached":[188],"unknown":[1]}})j",
         {"frame 0 has controlsReached holding [188]"}},
        {R"j({"frames":0,"createdCount":17})j",
         {"expected 17 textures created", "frame 0 creates 1"}},
        {R"j({"frames":0,"allCreated":{"validPng":true}})j",
         {"every texture created like", "differing in validPng: {", "custom_needle.png"}},
        {R"j({"frames":0,"created":{"file":"...\\custom_skeleton.png"}})j",
         {"the closest created texture in frame 0, differing in file:", "custom_needle.png"}},
        {R"j({"frames":[5,9],"wait":28})j",
         {"the trace has not frames 5 to 9 (it holds frames -1 to 0)"}},
        {R"j({"frames":0,"onScreenCount":0})j",
         {"expected 0 sprites on screen like {}", "frame 0 has 1: [{", "ZVKgauge_rc14.temp"}},
        {R"j({"frames":0,"onScreen":{"file":"...\\ZVKgauge_rc1.temp"}})j",
         {"expected a sprite on screen like", "the closest sprite on screen in frame 0, "
                                              "differing in file:"}},
        {R"j({"frames":"load","onScreen":{"level":9999}})j", {"the load has no sprite on screen"}},
    };
    for (const auto& c : cases) {
        const std::string message = onlyFailure(json::parse(c.expectation));
        for (const char* part : c.says)
            EXPECT_NE(message.find(part), std::string::npos)
                << c.expectation << "\nsays: " << message << "\nlacks: " << part;
    }
}

TEST(ScenarioCheck, WhatHoldsPassesQuietly) {
    // A pattern is compared only in the fields it names, and a file beginning with "..." matches
    // by its ending, so "...\custom_needle.png" fits the full path in the trace. The drawCount
    // entry names no frames and still passes with 2, though the load draws nothing.
    const char* holding[] = {
        R"j({"frames":0,"draw":{"type":"text","text":"~o~P","pos":[0.85,0.886]}})j",
        R"j({"frames":0,"draw":{"type":"texture","file":"...\\ZVKgauge_rc14.temp"}})j",
        R"j({"frames":[0,0],"any":true,"noDraw":{"type":"rect"}})j",
        R"j({"drawCount":2,"of":{"type":"text"}})j",
        R"j({"frames":0,"wait":28})j",
        R"j({"frames":0,"calls":"0x5F9532F3B5CC2551"})j",
        R"j({"frames":"load","notCalls":"0x5F9532F3B5CC2551"})j",
        R"j({"frames":0,"line":{"faults":2}})j",
        R"j({"frames":"load","lineLacks":"faults"})j",
        R"j({"frames":0,"lineHoldsNone":{"controlsReached":[27,187]}})j",
        R"j({"frames":"load","lineHoldsNone":{"controlsReached":[188]}})j", // the load has none
        R"j({"frames":0,"created":{"file":"...\\custom_needle.png"}})j",
        R"j({"frames":0,"allCreated":{"absolute":true}})j",
        R"j({"frames":"load","onScreenCount":0})j",
        R"j({"frames":0,"onScreenCount":1,"of":{"level":9999}})j",
        R"j({"frames":0,"onScreen":{"file":"...\\ZVKgauge_rc14.temp","alpha":0.02}})j",
    };
    // "(0)" is onlyFailure's answer for no failures; any message or other count shows up in the
    // comparison.
    for (const char* expectation : holding)
        EXPECT_EQ(onlyFailure(json::parse(expectation)), "(0)") << expectation;
}

// Every run checks that a full pass leaves on screen only the sprites it drew: a full frame
// that did not draw one (or drew it at alpha 0) fails, naming the frame and the sprite; a
// light frame may keep the last full pass's sprites up.
TEST(ScenarioCheck, AFullPassLeavesOnlyItsOwnSpritesOnScreen) {
    // A fragment of a frame, without outer braces, to be spliced into the cases below. The sprite
    // is told by id and index together, 1014 and 0, which is why a draw of 1014 with index 1 does
    // not account for it.
    const std::string sprite = R"j("onScreen":[{"id":1014,"file":"...\rc14.temp","index":0,
        "level":9999,"alpha":0.8,"age":28}])j";
    const std::string draw = R"j({"type":"texture","id":1014,"index":0,"colour":[1,1,1,0.8]})j";
    // This call in the natives list is what makes a frame count as a full pass. The second and
    // third cases differ in nothing else: no draws and the sprite still up, which holds with an
    // empty list and fails with this one.
    const std::string full = R"j("natives":["0x4F8644AF03D0E0D6"])j";
    const struct {
        const char* what;
        std::string frame; // frame 1
        const char* says;  // "" when it holds
    } cases[] = {
        {"drawn by the full pass",
         R"j({"frame":1,"draws":[)j" + draw + "]," + full + "," + sprite + "}", ""},
        {"kept up by a light pass", R"j({"frame":1,"draws":[],"natives":[],)j" + sprite + "}", ""},
        {"left up by a full pass", R"j({"frame":1,"draws":[],)j" + full + "," + sprite + "}",
         "frame 1, a full pass, leaves a sprite of an earlier pass on screen"},
        {"drawn again at alpha 0 only",
         R"j({"frame":1,"draws":[{"type":"texture","id":1014,"index":0,"colour":[1,1,1,0]}],)j" +
             full + "," + sprite + "}",
         "\"id\":1014"},
        {"another index drawn",
         R"j({"frame":1,"draws":[{"type":"texture","id":1014,"index":1,"colour":[1,1,1,1]}],)j" +
             full + "," + sprite + "}",
         "its art without this pass's texts"},
    };
    for (const auto& c : cases) {
        // A fresh trace for each case, with frame 1 added after the load and frame 0. Frame 0
        // holds the same call and has its sprite 1014 drawn at alpha 0.02, above zero, so it
        // passes and any message comes from frame 1.
        std::vector<json> trace = sampleTrace();
        trace.push_back(json::parse(c.frame));
        const std::string message = checkSpritesOfFullFrames(trace);
        // An empty text marks a case that must hold. It needs its own branch, since find("")
        // succeeds on every string and would let any message through.
        if (!*c.says)
            EXPECT_EQ(message, "") << c.what;
        else
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
}

// A check that names nothing to check, or names it in the wrong shape, is the scenario's
// mistake: the run stops rather than pass on it.
TEST(ScenarioCheck, AMisshapenExpectationStopsTheRun) {
    // The first picks a frame but says nothing to check there; the second gives a bare 188 where a
    // list such as [188] is needed.
    const char* wrong[] = {
        R"j({"frames":0})j",
        R"j({"frames":0,"lineHoldsNone":{"controlsReached":188}})j",
    };
    // A mistaken scenario comes out as an exception, where a failed check comes back as a string
    // in the list. The JSON library's parse error is not a std::runtime_error, so a typing mistake
    // in these strings would fail the test instead of passing for the expected throw.
    for (const char* expectation : wrong)
        EXPECT_THROW(checkTrace(sampleTrace(), json::array({json::parse(expectation)}), ".", "."),
                     std::runtime_error)
            << expectation;
}

// Checks on files rather than frames: contents, lacking text, absence and sameness with another
// file. The sample trace is passed only because checkTrace takes one.
TEST(ScenarioCheck, AFileFailureSaysWhatItHolds) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "zvk-scenario-check-test";
    // Accepts a directory that is already there, and the streams below truncate, so files left by
    // an earlier run do no harm.
    std::filesystem::create_directories(dir);
    // The unnamed stream is closed at the end of the statement, so the text is on disk before
    // checkTrace reads it. Binary mode keeps \r\n as two bytes on every platform, which the byte
    // counts below depend on.
    std::ofstream(dir / "ZVKgauge.ini", std::ios::binary) << "[ZVKgauge]\r\nscale=1000\r\n";
    std::ofstream(dir / "same.txt", std::ios::binary) << "[ZVKgauge]\r\nscale=900\r\n";
    // The offsets can be counted: "[ZVKgauge]" and its line end take 12 bytes and "scale=" 6, so
    // the first digit is byte 18, counted from 0. The line "scale=1000" with its end adds 12 for a
    // total of 24, and "scale=900" adds 11 for 23. In the raw strings \r\n is JSON's escape; in
    // the expected messages it is the real two characters.
    const struct {
        const char* expectation;
        const char* says;
    } cases[] = {
        {R"j({"file":"ZVKgauge.ini","text":"[ZVKgauge]\r\nscale=2000\r\n"})j",
         "expected \"[ZVKgauge]\r\nscale=2000\r\n\" (24 bytes against 24, first apart at byte 18)"},
        {R"j({"file":"ZVKgauge.ini","lacks":["scale"]})j",
         "holds \"scale\", expected to lack it: \"scale=1000\r\""},
        {R"j({"file":"ZVKgauge.ini","exists":false})j", "exists, expected to be absent"},
        {R"j({"file":"ZVKgauge.ini","sameAs":"same.txt"})j",
         "differs from same.txt: 24 bytes against 23, first apart at byte 18"},
    };
    for (const auto& c : cases) {
        // The same directory serves for both paths, so the checked file and the one named by
        // sameAs are both found in it.
        const std::vector<std::string> failures = checkTrace(
            sampleTrace(), json::array({json::parse(c.expectation)}), dir.string(), dir.string());
        // Stops the test unless there is exactly one failure, as failures[0] must not be read from
        // an empty list.
        ASSERT_EQ(failures.size(), 1u) << c.expectation;
        EXPECT_NE(failures[0].find(c.says), std::string::npos)
            << c.expectation << "\nsays: " << failures[0];
    }
    // Comes after the loop because every case reads the files again.
    std::filesystem::remove_all(dir);
}
