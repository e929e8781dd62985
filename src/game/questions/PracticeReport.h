// The report for grown-ups, worked out from the practice record: per kind and level the
// answers, right, wrong, time-outs and the median think time of the right answers, for
// today, the last 7 days and all time; right answers and the median think time per day over
// the last 14 days; the sums missed most often with the wrong pick made most often. The
// pop-up, `print report` and the CSV all read this one result.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/questions/Practice.h"

namespace practice {

// Sums over a year of day totals, each up to the reader's bound, go past 32 bits.
struct Counts {
    std::int64_t answers = 0;  // every question asked, whatever became of it
    std::int64_t right = 0, wrong = 0, timeouts = 0;
    double median = -1;  // of the right answers' think times, in seconds; -1 for none
};

struct ReportRow {
    std::int32_t kind = 0, level = 0;
    Counts today, week, all;
};

struct Missed {
    std::string sum;     // the true sentence
    std::int32_t times = 0;  // wrong sides and time-outs
    std::string picked;  // the false sentence tapped most often ("" when only time-outs)
};

struct ChartDay {
    std::int32_t day = 0;
    std::int64_t right = 0;
    double median = -1;
};

struct Report {
    std::int32_t today = 0;
    std::vector<ReportRow> rows;  // by kind, then level
    Counts today_, week, all;     // every kind and level together
    std::vector<Missed> missed;   // at most 10, most often missed first
    std::array<ChartDay, 14> chart;  // oldest first, today last
};

Report makeReport(const Record& record, std::int64_t now);

// The report as CSV: a row per kind, level and period, then the sums missed, then the chart.
std::string reportCsv(const Report& report);

// "1.25 s", or "-" for no right answer.
std::string secondsText(double median);

}  // namespace practice
