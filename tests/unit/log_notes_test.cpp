// The log's one queue: the lines of a pass in the order of their sources, its size, and a line
// too many.
#include "test_support.h"

#include "log/log_notes.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string> takeAll() {
    std::vector<std::string> lines;
    char note[noteSize];
    while (takeNote(note)) lines.push_back(note);
    return lines;
}
} // namespace

using LogNotesTest = WorldTest;

// Whatever order the pass adds them in, the log writes a source's lines before a later
// source's, and each source's in the order they came.
TEST_F(LogNotesTest, LinesComeOutBySourceThenInOrder) {
    addNote(NoteFrom::DrawList, "draw list");
    addNote(NoteFrom::GaugePlace, "place");
    addNote(NoteFrom::Memory, "memory %d", 1);
    addNote(NoteFrom::MemoryCheck, "check");
    addNote(NoteFrom::Readout, "readout %d", 1);
    addNote(NoteFrom::Memory, "memory %d", 2);
    addNote(NoteFrom::SettingsWrite, "write");
    addNote(NoteFrom::Readout, "readout %d", 2);
    EXPECT_EQ(takeAll(), (std::vector<std::string>{"write", "memory 1", "memory 2", "readout 1",
                                                   "readout 2", "check", "place", "draw list"}));
    EXPECT_TRUE(takeAll().empty());
}

// A line as long as the log takes is kept whole; a longer one is cut there.
TEST_F(LogNotesTest, ALineIsKeptUpToTheLogsLength) {
    const std::string longest(noteSize - 1, 'x');
    addNote(NoteFrom::Memory, "%s", longest.c_str());
    addNote(NoteFrom::Memory, "%sy", longest.c_str());
    EXPECT_EQ(takeAll(), (std::vector<std::string>{longest, longest}));
}

// The queue holds noteCapacity lines, more than the worst pass adds; a line more is dropped
// and counted, and the log says so once a start, after the lines that fitted.
TEST_F(LogNotesTest, ALineTooManyIsCountedAndToldOnceAStart) {
    ASSERT_GE(noteCapacity, 33) << "the worst pass, a start with the history and a folder skin";
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < noteCapacity; ++i)
            EXPECT_TRUE(addNote(NoteFrom::Readout, "line %d", i)) << i;
        EXPECT_FALSE(addNote(NoteFrom::SettingsWrite, "one too many"));
        EXPECT_FALSE(addNote(NoteFrom::Readout, "two too many"));
        std::vector<std::string> lines = takeAll();
        ASSERT_EQ(lines.size(), static_cast<size_t>(noteCapacity + (round == 0 ? 1 : 0)));
        for (int i = 0; i < noteCapacity; ++i) EXPECT_EQ(lines[i], "line " + std::to_string(i));
        if (round == 0) {
            EXPECT_EQ(lines.back(), "log: 2 lines were dropped: a frame had more than the " +
                                        std::to_string(noteCapacity) +
                                        " the log keeps for it (told once a start)");
        }
    }
    restartNotes();
    for (int i = 0; i <= noteCapacity; ++i) addNote(NoteFrom::Memory, "again %d", i);
    const std::vector<std::string> lines = takeAll();
    EXPECT_EQ(lines.back(), "log: 1 line was dropped: a frame had more than the " +
                                std::to_string(noteCapacity) +
                                " the log keeps for it (told once a start)")
        << "a new start tells it anew";
}
