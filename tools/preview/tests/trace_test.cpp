// Reading frames of zvk-sim's trace, and finding its files here.
#include "trace_read.h"

#include <gtest/gtest.h>

namespace {

// One JSON object a line, for frames -1, 0 and 1; only frame 0 has draws. The raw strings keep the
// doubled backslashes as JSON escapes, so the parser yields single ones, and the line ends have to
// come from the ordinary literals between them.
const char* const traceText =
    R"({"frame":-1,"wait":-1,"draws":[],"natives":[]})"
    "\n"
    R"({"frame":0,"wait":28,"draws":[{"type":"texture","id":1001,"file":"Z:\\run\\custom_ZVKgauge\\ZVKgauge_rc1.temp","index":0,"level":9996,"time":100,"size":[0.17,0.17],"centre":[0.5,0.5],"pos":[0.85,0.85],"rotation":0.6935,"aspect":1.777778,"colour":[1,1,1,0.8]},{"type":"text","text":"~r~216","pos":[0.85,0.86],"font":4,"scale":[0.5,0.6],"colour":[255,255,255,204],"wrap":[0,1],"centre":1,"shadow":[20,20,20,20,20],"outline":[1,0,0,0,205],"command":"STRING"},{"type":"rect","pos":[0.075,0.2],"size":[0.15,0.03],"colour":[0,0,0,190]},{"type":"sound","id":-1,"name":"NAV_UP_DOWN","set":"HUD_FRONTEND_DEFAULT_SOUNDSET","last":0}],"natives":[]})"
    "\n"
    R"({"frame":1,"wait":28,"draws":[],"natives":[]})"
    "\n";

TEST(Trace, ReadsEveryKindOfDrawInIssueOrder) {
    TraceFrame f;
    std::string error;
    ASSERT_TRUE(findTraceFrame(traceText, 0, f, error)) << error;
    // Stops the test on failure, as does the size check below, because the lines after them index
    // draws 0 to 3.
    ASSERT_EQ(f.draws.size(), 4u);
    const TextureDraw& t = f.draws[0].texture;
    EXPECT_EQ(f.draws[0].kind, DrawKind::Texture);
    EXPECT_EQ(t.path, "Z:\\run\\custom_ZVKgauge\\ZVKgauge_rc1.temp");
    EXPECT_EQ(t.level, 9996);
    EXPECT_FLOAT_EQ(t.sizeX, 0.17f);
    EXPECT_FLOAT_EQ(t.rotation, 0.6935f);
    EXPECT_FLOAT_EQ(t.aspect, 1.777778f);
    // The fourth colour value is the alpha: a fraction for a texture, but a whole number up to 255
    // for texts and rectangles.
    EXPECT_FLOAT_EQ(t.a, 0.8f);
    const TextDraw& x = f.draws[1].text;
    EXPECT_EQ(f.draws[1].kind, DrawKind::Text);
    EXPECT_EQ(x.text, "~r~216");
    EXPECT_EQ(x.font, 4);
    EXPECT_FLOAT_EQ(x.scaleY, 0.6f);
    EXPECT_EQ(x.a, 204);
    EXPECT_EQ(x.centre, 1);
    EXPECT_EQ(x.shadow[0], 20);
    EXPECT_FLOAT_EQ(x.y, 0.86f);
    EXPECT_EQ(f.draws[2].kind, DrawKind::Rect);
    EXPECT_EQ(f.draws[2].rect.a, 190);
    // A sound paints nothing but still takes its place in the list, so the indexes follow the
    // trace's own order.
    EXPECT_EQ(f.draws[3].kind, DrawKind::Sound);
}

// Frames are looked up by the number written in the line, not by position: -1 is the first line
// here, and `lastFrame` yields frame 1 although it has no draws. A number that is absent makes the
// search return false with a message naming it.
TEST(Trace, FindsTheFrameAskedForOrTheLastOne) {
    TraceFrame f;
    std::string error;
    ASSERT_TRUE(findTraceFrame(traceText, lastFrame, f, error));
    EXPECT_EQ(f.frame, 1);
    ASSERT_TRUE(findTraceFrame(traceText, -1, f, error)) << "the load is frame -1";
    EXPECT_FALSE(findTraceFrame(traceText, 7, f, error));
    EXPECT_EQ(error, "the trace holds no frame 7");
}

TEST(Trace, ABrokenLineIsNamed) {
    struct Case {
        const char* trace;
        const char* error; // a part of the message
    };
    // In turn: text that is not JSON, a draw type the reader does not know, a rectangle without
    // its size, and a frame without its number.
    const Case cases[] = {
        {"{\"frame\":0,\"draws\":[]}\nnot json\n", "line 2"},
        {"{\"frame\":0,\"draws\":[{\"type\":\"circle\"}]}\n", "unknown draw type \"circle\""},
        {"{\"frame\":0,\"draws\":[{\"type\":\"rect\",\"pos\":[0,0]}]}\n", "size"},
        {"{\"draws\":[]}\n", "frame"},
    };
    for (const Case& c : cases) {
        TraceFrame f;
        std::string error;
        // Asking for the last frame takes the reader past the good first line of the first case to
        // the broken second one.
        EXPECT_FALSE(findTraceFrame(c.trace, lastFrame, f, error)) << c.trace;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(Trace, FileNamesMapToFilesHere) {
    PathMap map;
    map.prefixes.push_back({"Z:\\", "/"});
    struct Case {
        const char* traceFile;
        const char* root;
        const char* expected;
    };
#if !defined(_WIN32)
    // The prefix matches whatever the drive letter's case and the slash's direction, and the rest
    // gets forward slashes. A relative name is joined to the root, while an absolute one ignores
    // it.
    const Case cases[] = {
        {"Z:\\work\\run\\custom_ZVKgauge\\ZVKgauge_rc1.temp", "",
         "/work/run/custom_ZVKgauge/ZVKgauge_rc1.temp"},
        {"z:/work/a.png", "", "/work/a.png"},
        {"resources/vantor_needle.png", "/repo", "/repo/resources/vantor_needle.png"},
        {"/abs/a.png", "/repo", "/abs/a.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(localFile(c.traceFile, map, c.root), c.expected);
    // A mapping given later wins over the default.
    ASSERT_TRUE(addPathMapping(map, "Z:\\work\\run=/tmp/kept"));
    // Both prefixes fit this name; the default alone would give /work/run/x.temp.
    EXPECT_EQ(localFile("Z:\\work\\run\\x.temp", map), "/tmp/kept/x.temp");
    EXPECT_FALSE(addPathMapping(map, "no equals sign"));
#endif
}

} // namespace
