#include "timing/past_times_file.h"

#include "host/text_format.h"
#include "log/log_notes.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "timing/perf_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

PastTimesFileState PastTimesFile;

namespace {
enum Note : unsigned {
    NoteReadFailed = 1,
    NoteSkipped = 2,
    NoteCutLast = 4,
    NoteWriteFailed = 8,
    NoteBestsFull = 16,
};

// A line longer than this is no line the plugin wrote: it is skipped whole.
constexpr size_t longestLine = 1024;

int wholeMs(double seconds) {
    return static_cast<int>(std::lround(std::min(seconds, 1.0e6) * 1000.0));
}

// The best of `label` over `run`, or a new place for it; nullptr when the table is full.
BestTime* bestOf(std::string_view label, std::string_view run, bool add) {
    PastTimesFileState& f = PastTimesFile;
    for (size_t i = 0; i < f.bestCount; ++i)
        if (label == f.bests[i].label && run == f.bests[i].run) return &f.bests[i];
    if (!add) return nullptr;
    if (f.bestCount == bestsMost) {
        if (!f.bestsFull) f.notesDue |= NoteBestsFull;
        f.bestsFull = true;
        return nullptr;
    }
    BestTime& b = f.bests[f.bestCount++];
    std::snprintf(b.label, sizeof b.label, "%.*s", static_cast<int>(label.size()), label.data());
    std::snprintf(b.run, sizeof b.run, "%.*s", static_cast<int>(run.size()), run.data());
    b.ms = -1;
    return &b;
}

void keepBest(std::string_view label, std::string_view run, int ms) {
    // A label or a run longer than the plugin writes would never match one it records.
    if (label.size() >= vehicleLabelSize || run.size() >= runTextSize) return;
    BestTime* b = bestOf(label, run, true);
    if (b && (b->ms < 0 || ms < b->ms)) b->ms = ms;
}

// The history's lines, however the pieces cut them: each whole line parsed, the header and
// blank lines passed over; what follows the last line end is a line cut off.
struct LineSplitter {
    std::string line;
    size_t bytes = 0; // all the pieces held
    bool tooLong = false;
    TimesLine parsed;
    std::string unquoted;

    void take(std::string_view text) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text.empty() || text == timesHeader.substr(0, timesHeader.size() - 2)) return;
        if (!parseTimesLine(text, parsed, unquoted)) {
            ++PastTimesFile.skipped;
            return;
        }
        keepBest(parsed.model, parsed.run, wholeMs(parsed.seconds));
    }
    void piece(const char* data, size_t size) {
        bytes += size;
        std::string_view rest(data, size);
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            const std::string_view part = rest.substr(0, end);
            if (!tooLong && line.size() + part.size() <= longestLine)
                line.append(part);
            else
                tooLong = true;
            if (end == std::string_view::npos) return;
            if (tooLong)
                ++PastTimesFile.skipped;
            else
                take(line);
            line.clear();
            tooLong = false;
            rest.remove_prefix(end + 1);
        }
    }
};

void takePiece(void* context, const char* data, size_t size) {
    static_cast<LineSplitter*>(context)->piece(data, size);
}

// "0-100 kmph", as the board names the run, or "1/4 mile".
void runText(const PastTime& p, char (&out)[runTextSize]) {
    if (p.run != TimerRunSpeed) {
        std::snprintf(out, sizeof out, "%s", timerRunNames[p.run]);
        return;
    }
    std::snprintf(out, sizeof out, "%s-%s %s", leftChars(formatInt(p.startSpeed), 3).c_str(),
                  leftChars(formatInt(p.stopSpeed), 3).c_str(), p.unit.c_str());
}
} // namespace

namespace {
// What the log has yet to hear, told once a start each, in this order.
void sayDueNotes() {
    PastTimesFileState& f = PastTimesFile;
    // Each text takes one number, which the texts without a count leave unused.
    static constexpr struct {
        Note note;
        const char* text;
    } notes[] = {
        {NoteReadFailed, "past times: ZVKgauge_times.csv could not be read (a folder of that "
                         "name, or locked by another program?): no personal bests from it this "
                         "start"},
        {NoteSkipped, "past times: %d lines of ZVKgauge_times.csv are not runs and were passed "
                      "over"},
        {NoteCutLast, "past times: the last line of ZVKgauge_times.csv was cut off (the game "
                      "closed while writing it?) and was passed over"},
        {NoteWriteFailed, "past times: could not write to ZVKgauge_times.csv (read-only, open in "
                          "another program, or in a protected folder?): runs stay on the board "
                          "only until a write succeeds; each new run tries again"},
        {NoteBestsFull, "past times: more than %d vehicle and run pairs; runs of the others show "
                        "no best"},
    };
    for (const auto& n : notes) {
        if (!(f.notesDue & n.note)) continue;
        f.notesDue &= ~static_cast<unsigned>(n.note);
        const int number = n.note == NoteSkipped ? f.skipped : static_cast<int>(bestsMost);
        addNote(NoteFrom::PastTimes, n.text, number);
    }
}
} // namespace

void resetPastTimesFile() {
    // Field by field: the state is too large for a temporary on the script's stack.
    PastTimesFileState& f = PastTimesFile;
    f.read = f.startsNew = f.endsCut = f.writeFailed = f.cutLast = f.readFailed = false;
    f.skipped = 0;
    f.bestCount = 0;
    f.bestsFull = false;
    f.bestLine[0] = '\0';
    f.notesDue = 0;
}

namespace {

void readHistory() {
    resetPastTimesFile();
    PastTimesFile.read = true;
    LineSplitter lines;
    std::string buffer(64 * 1024, '\0');
    switch (readFilePieces(pastTimesFilePath, buffer.data(), buffer.size(), takePiece, &lines)) {
    case FilePieces::Missing: PastTimesFile.startsNew = true; return;
    // An empty file (made by hand, or by a first write that failed) gets the header too.
    case FilePieces::Read:
        if (lines.bytes == 0) PastTimesFile.startsNew = true;
        break;
    case FilePieces::Failed:
        PastTimesFile.readFailed = true;
        PastTimesFile.notesDue |= NoteReadFailed;
        break;
    }
    // A line without its end is one the game closed on while it was written: not a run, and
    // the next line written must not be glued to it.
    if (!lines.line.empty() || lines.tooLong) {
        PastTimesFile.cutLast = PastTimesFile.endsCut = true;
        PastTimesFile.notesDue |= NoteCutLast;
    }
    if (PastTimesFile.skipped > 0) PastTimesFile.notesDue |= NoteSkipped;
}

void keepRun(const PastTime& p) {
    PastTimesFileState& f = PastTimesFile;
    if (!f.read) readHistory();
    f.bestLine[0] = '\0';
    const LocalTime t = localTime();
    char time[32];
    std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    char run[runTextSize];
    runText(p, run);
    char trap[24] = "";
    if (p.run != TimerRunSpeed)
        std::snprintf(trap, sizeof trap, "%d %s", p.trapSpeed, p.unit.c_str());
    std::string out;
    if (f.startsNew) out += timesHeader;
    if (f.endsCut) out += "\r\n";
    appendTimesLine(out, {time, p.vehicle.name, p.vehicle.label, run, p.seconds, trap});
    // One write for the line, so a crash cuts off at most this one.
    // A failed write is tried again at the next run (the player may close the program that
    // held the file), said once a start; what it may have left of its line is ended first.
    if (!appendToFile(pastTimesFilePath, out, false)) {
        if (!f.writeFailed) f.notesDue |= NoteWriteFailed;
        f.writeFailed = f.endsCut = true;
        return;
    }
    f.startsNew = f.endsCut = false;
    // A history that could not be read has no bests to compare with.
    if (f.readFailed) return;
    const int ms = wholeMs(p.seconds);
    BestTime* b = bestOf(p.vehicle.label, run, true);
    if (!b) return;
    if (b->ms >= 0 && b->ms <= ms)
        std::snprintf(f.bestLine, sizeof f.bestLine, "best %ss",
                      leftChars(formatFixed(static_cast<float>(b->ms) / 1000.0f), 5).c_str());
    else
        std::snprintf(f.bestLine, sizeof f.bestLine, "new best");
    if (b->ms < 0 || ms < b->ms) b->ms = ms;
}

} // namespace

void readPastTimesFile() {
    readHistory();
    sayDueNotes();
}

void keepRunInFile(const PastTime& p) {
    keepRun(p);
    sayDueNotes();
}

void clearBestLine() { PastTimesFile.bestLine[0] = '\0'; }
const char* bestLineText() { return PastTimesFile.bestLine; }
