/*
 * Turns the practice record into the grown-ups' report and writes that report as CSV. makeReport
 * goes through the record twice, first the day totals and then the single entries, and adds both
 * into the same tallies per row, for the whole and per chart day. Medians and missed sums come
 * from the single entries alone, since a day total holds neither think times nor sentences.
 * Tallies become plain counts through done() once both passes are over, and reportCsv reads
 * nothing but the finished report.
 */
#include "game/questions/PracticeReport.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace practice {

namespace {

// Sorts the caller's list in place and turns hundredths into seconds. With an even count the two
// middle values are averaged: 120, 130, 150, 200 gives 140, so 1.4 s.
double medianOf(std::vector<std::int32_t>& cs) {
    if (cs.empty()) return -1;
    std::sort(cs.begin(), cs.end());
    std::size_t n = cs.size();
    double m = n % 2 ? cs[n / 2] : (cs[n / 2 - 1] + cs[n / 2]) / 2.0;
    return m / 100.0;
}

// Questions given up or ended by an obstacle raise only `answers`, so right, wrong and time-outs
// together can come to less than it.
struct Tally {
    Counts c;
    std::vector<std::int32_t> rightCs;
    void add(std::int32_t outcome, std::int32_t cs) {
        c.answers += 1;
        if (outcome == Right) {
            c.right += 1;
            rightCs.push_back(cs);
        }
        c.wrong += outcome == WrongSide;
        c.timeouts += outcome == TimeOut;
    }
    void add(const DayTotal& d) {
        c.answers += d.answers;
        c.right += d.right;
        c.wrong += d.wrong;
        c.timeouts += d.timeouts;
    }
    Counts done() {
        c.median = medianOf(rightCs);
        return c;
    }
};

// A quote inside the text is doubled, so a comma or a quote in a sentence can't end its field
// early.
std::string csvField(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

}  // namespace

std::string secondsText(double median) {
    if (median < 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", median);
    return buf;
}

Report makeReport(const Record& record, std::int64_t now) {
    Report r;
    r.today = dayOf(now);
    struct Three {
        Tally today, week, all;
    };
    // A row per kind and level met, found by a look along the few there are.
    std::vector<std::pair<int, Three>> rows;
    // Kind 2 at level 15 has the key 2015, which sorts by kind, then level, and splits back by
    // division as long as levels stay below 1000. The reference returned holds only until the next
    // call, which may grow `rows`.
    auto rowOf = [&rows](int kind, int level) -> Three& {
        int k = kind * 1000 + level;
        for (auto& [key, t] : rows)
            if (key == k) return t;
        rows.emplace_back(k, Three{});
        return rows.back().second;
    };
    Three total;
    std::array<Tally, 14> chart;
    // Today counts as one of the days: with today 100, 7 days are 94 to 100. A day after today
    // falls outside, which also keeps the chart index below within 0 to 13; such a day still
    // counts in `all`.
    auto within = [&](std::int32_t day, int days) { return day <= r.today && day > r.today - days; };
    for (const DayTotal& d : record.days) {
        Three& t = rowOf(d.kind, d.level);
        for (Three* x : {&t, &total}) {
            x->all.add(d);
            if (within(d.day, 7)) x->week.add(d);
            if (d.day == r.today) x->today.add(d);
        }
        if (within(d.day, 14)) chart[static_cast<std::size_t>(13 - (r.today - d.day))].add(d);
    }
    // The answers missed, as (true sentence, the pick or "" for a time-out), sorted below.
    std::vector<std::pair<std::string_view, std::string_view>> missed;
    for (const Entry& e : record.entries) {
        std::int32_t day = e.day();
        Three& t = rowOf(e.kind, e.level);
        for (Three* x : {&t, &total}) {
            x->all.add(e.outcome, e.thinkCs);
            if (within(day, 7)) x->week.add(e.outcome, e.thinkCs);
            if (day == r.today) x->today.add(e.outcome, e.thinkCs);
        }
        if (within(day, 14)) chart[static_cast<std::size_t>(13 - (r.today - day))].add(e.outcome, e.thinkCs);
        if (e.outcome == WrongSide || e.outcome == TimeOut)
            missed.emplace_back(e.trueSentence.view(),
                                e.outcome == WrongSide ? e.falseSentence.view() : std::string_view());
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, t] : rows) {
        ReportRow row;
        row.kind = key / 1000;
        row.level = key % 1000;
        row.today = t.today.done();
        row.week = t.week.done();
        row.all = t.all.done();
        r.rows.push_back(row);
    }
    r.today_ = total.today.done();
    r.week = total.week.done();
    r.all = total.all.done();
    // Each sum once with its count; its pick the wrong sentence tapped most often (the first
    // in order on a tie, so the report is the same each time).
    std::sort(missed.begin(), missed.end());
    // The outer loop takes one sum at a time, the inner one a run of equal picks. Three time-outs,
    // "A" twice and "B" twice give 7 times and the pick "A", as B's 2 is not more than A's 2.
    for (std::size_t i = 0; i < missed.size();) {
        std::size_t end = i;
        Missed x;
        x.sum = std::string(missed[i].first);
        std::int32_t most = 0;
        while (end < missed.size() && missed[end].first == missed[i].first) {
            std::size_t run = end;
            while (run < missed.size() && missed[run] == missed[end]) ++run;
            auto n = static_cast<std::int32_t>(run - end);
            x.times += n;
            if (!missed[end].second.empty() && n > most) {
                most = n;
                x.picked = std::string(missed[end].second);
            }
            end = run;
        }
        r.missed.push_back(std::move(x));
        i = end;
    }
    // Most often missed first; among equals, in the order of the sums.
    std::sort(r.missed.begin(), r.missed.end(), [](const Missed& a, const Missed& b) {
        return a.times != b.times ? a.times > b.times : a.sum < b.sum;
    });
    if (r.missed.size() > 10) r.missed.resize(10);
    for (std::size_t i = 0; i < 14; ++i) {
        // Slot 0 is 13 days ago and slot 13 today, matching the index used when the tallies were
        // filled.
        r.chart[i].day = r.today - static_cast<std::int32_t>(13 - i);
        Counts c = chart[i].done();
        r.chart[i].right = c.right;
        r.chart[i].median = c.median;
    }
    return r;
}

std::string reportCsv(const Report& r) {
    std::string out = "period,kind,level,answers,right,wrong,timeouts,median_seconds_right\n";
    // Without a right answer the median's cell stays empty instead of "-", so the column holds
    // only numbers.
    auto line = [&](const char* period, const std::string& kind, const std::string& level, const Counts& c) {
        out += std::string(period) + "," + csvField(kind) + "," + level + "," + std::to_string(c.answers) + "," +
               std::to_string(c.right) + "," + std::to_string(c.wrong) + "," + std::to_string(c.timeouts) + "," +
               (c.median < 0 ? std::string() : secondsText(c.median)) + "\n";
    };
    for (const ReportRow& row : r.rows) {
        line("today", kindName(row.kind), std::to_string(row.level), row.today);
        line("last 7 days", kindName(row.kind), std::to_string(row.level), row.week);
        line("all time", kindName(row.kind), std::to_string(row.level), row.all);
    }
    line("today", "all", "", r.today_);
    line("last 7 days", "all", "", r.week);
    line("all time", "all", "", r.all);
    out += "\nmissed,times,picked most often\n";
    for (const Missed& m : r.missed) out += csvField(m.sum) + "," + std::to_string(m.times) + "," + csvField(m.picked) + "\n";
    out += "\nday,right answers,median_seconds_right\n";
    for (const ChartDay& d : r.chart)
        out += dayText(d.day) + "," + std::to_string(d.right) + "," + (d.median < 0 ? std::string() : secondsText(d.median)) + "\n";
    return out;
}

}  // namespace practice
