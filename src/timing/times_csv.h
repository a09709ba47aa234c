// The lines of ZVKgauge_times.csv, the history of recorded runs: one run a line, fields
// quoted as RFC 4180 says where they hold a comma or a quote. Works on buffers; the file
// itself is past_times_file's.
//
//   time,vehicle,model,run,seconds,trap speed
//   2026-12-28T14:05:09,Test Car,TESTCAR,0-100 kmph,5.065,
//   2026-12-28T14:07:41,"Pegase ""GT"", coupe",PEGASE,1/4 mile,11.482,187 kmph
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The file's first line, with its line end.
constexpr std::string_view timesHeader = "time,vehicle,model,run,seconds,trap speed\r\n";

// A run's own text: "0-100 kmph" (the board's Start, Stop and unit) or "1/4 mile". At most
// 3 + 1 + 3 + 1 + 4 characters.
constexpr size_t runTextSize = 16;

struct TimesLine {
    std::string_view time, vehicle, model, run; // quotes taken off
    double seconds = 0.0;
    std::string_view trap; // "187 kmph", or empty for a speed run
};

// One line of the file, without its line end, into `out` (whose views point into the line,
// or into `unquoted` for a quoted field that held doubled quotes). False for a line that is
// not a run: a wrong number of fields, a quote out of place, a time that is not
// YYYY-MM-DDTHH:MM:SS, an empty run, or seconds that are not a positive number.
bool parseTimesLine(std::string_view line, TimesLine& out, std::string& unquoted);

// The line for `run` with its CRLF appended to `out`. Control characters in the texts
// become blanks, so a name can never end a line early.
void appendTimesLine(std::string& out, const TimesLine& run);
