#include "game/menu/ReportScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/Utf8.h"
#include "game/menu/Btns.h"
#include "game/questions/Practice.h"
#include "game/questions/PracticeRecord.h"
#include "game/questions/PracticeReport.h"
#include "game/state/State.h"

namespace {

// A count with its thousands grouped, whole: the counts are summed past 32 bits and past what a
// float holds exactly (16,777,216), so they are never written through the money's float.
std::string grouped(std::int64_t n) {
    std::string digits = std::to_string(n < 0 ? -static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string countsLine(const practice::Counts& c) {
    return grouped(c.answers) + " asked, " + grouped(c.right) + " right, " + grouped(c.wrong) + " wrong, " +
           grouped(c.timeouts) + " out";
}

std::string thinkWords(double median) {
    return median < 0 ? std::string("-") : practice::secondsText(median) + " s";
}

// The wrong pick of a missed sum: only its result where it says the same sum ("8 - 2 = 6",
// picked "7"), so that the line is one line at the smallest text; the whole sentence where it
// says another ("8 + 2 = 10").
std::string pickedWords(const std::string& sum, const std::string& picked) {
    const std::size_t is = sum.rfind("= ");
    if (is != std::string::npos && picked.size() > is + 2 && picked.compare(0, is + 2, sum, 0, is + 2) == 0)
        return picked.substr(is + 2);
    return picked;
}

void setBar(engine::Object* bar, float height, float base) {
    if (!bar) return;
    auto* r = bar->get<engine::Rect>();
    if (!r) return;
    r->setHeight(std::max(height, 4.0f));  // an empty day still shows where it is
    r->setOffsetY(base + r->height() / 2);
    // On its side the bar stands where the landscape design puts it, on the same bottom edge.
    if (r->landscape()) {
        engine::Rect::Placement side = *r->landscape();
        const float bottom = side.offsetY - side.height / 2;
        side.height = r->height();
        side.offsetY = bottom + r->height() / 2;
        r->setLandscape(side);
    }
}

}  // namespace

void ReportScreen::Open() {
    for (engine::Object* p : CloseOnOpen)
        if (p) p->setShown(false);
    if (ReportPopUp) ReportPopUp->setShown(true);
    if (CsvTxt) CsvTxt->setText("");
    Page = 0;
    Show();
}

void ReportScreen::Close() {
    if (ReportPopUp) ReportPopUp->setShown(false);
}

void ReportScreen::Today() {
    Period = 0;
    Page = 0;
    Show();
}

void ReportScreen::Week() {
    Period = 1;
    Page = 0;
    Show();
}

void ReportScreen::AllTime() {
    Period = 2;
    Page = 0;
    Show();
}

void ReportScreen::Days() {
    Page = 1;
    Show();
}

void ReportScreen::Show() {
    practice::takeAsked(engine().localTime());
    fill();
    showPage();
}

void ReportScreen::showPage() {
    const bool counts = Page != 1;
    auto shown = [](engine::Component* c, bool on) {
        if (c && c->object().shown() != on) c->object().setShown(on);
    };
    auto shownObject = [](engine::Object* o, bool on) {
        if (o && o->shown() != on) o->setShown(on);
    };
    shown(TotalsTxt, counts);
    shown(StatsTxt, counts);
    for (engine::Text* t : RowTxts) shown(t, counts);
    shown(RightMaxTxt, !counts);
    shown(ThinkMaxTxt, !counts);
    shown(MissedTitleTxt, !counts);
    for (engine::Text* t : MissedTxts) shown(t, !counts);
    for (engine::Object* o : RightBars) shownObject(o, !counts);
    for (engine::Object* o : ThinkBars) shownObject(o, !counts);
}

void ReportScreen::fill() {
    practice::Report r = practice::makeReport(practice::Book, engine().localTime());
    auto pick = [this](const practice::ReportRow& row) -> const practice::Counts& {
        return Period == 0 ? row.today : Period == 1 ? row.week : row.all;
    };
    const practice::Counts& total = Period == 0 ? r.today_ : Period == 1 ? r.week : r.all;
    if (PeriodTxt)
        PeriodTxt->setText(Page == 1     ? "The last 14 days, the sums missed"
                          : Period == 0 ? "Today"
                          : Period == 1 ? "The last 7 days"
                                        : "All time");
    if (TotalsTxt) TotalsTxt->setText("In all: " + countsLine(total) + ", median " + thinkWords(total.median));
    if (StatsTxt) {
        // The statistics count the road's sensors and the crashes, which can read below zero
        // (a crash takes a right answer back); the record counts what was answered.
        StatsTxt->setText("All time by answer: " + grouped(r.all.right) + " right, " + grouped(r.all.wrong) +
                         " wrong (Statistics: " + grouped(state::Btns.MainStatsCorrectAnswers) + " and " +
                         grouped(state::Btns.MainWrongAnswers) + ")");
    }
    // The rows with the most questions in the period, in the order of kind and level.
    std::vector<const practice::ReportRow*> rows;
    for (const auto& row : r.rows)
        if (pick(row).answers > 0) rows.push_back(&row);
    if (rows.size() > static_cast<std::size_t>(kRows)) {
        std::sort(rows.begin(), rows.end(), [&](const auto* a, const auto* b) {
            return pick(*a).answers != pick(*b).answers ? pick(*a).answers > pick(*b).answers : a < b;
        });
        rows.resize(kRows);
        std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
            return a->kind != b->kind ? a->kind < b->kind : a->level < b->level;
        });
    }
    for (std::size_t i = 0; i < RowTxts.size(); ++i) {
        if (!RowTxts[i]) continue;
        if (i >= rows.size()) {
            RowTxts[i]->setText(i == 0 ? "No questions in this time." : "");
            continue;
        }
        const practice::Counts& c = pick(*rows[i]);
        RowTxts[i]->setText(std::string(practice::kindName(rows[i]->kind)) + " " + std::to_string(rows[i]->level) + ": " +
                           countsLine(c) + ", " + thinkWords(c.median));
    }
    if (MissedTitleTxt) MissedTitleTxt->setText(r.missed.empty() ? "No sum missed yet" : "Missed most often (all kept answers):");
    for (std::size_t i = 0; i < MissedTxts.size(); ++i) {
        if (!MissedTxts[i]) continue;
        if (i >= r.missed.size()) {
            MissedTxts[i]->setText("");
            continue;
        }
        const practice::Missed& m = r.missed[i];
        MissedTxts[i]->setText(m.sum + "  " + std::to_string(m.times) + (m.times == 1 ? " time" : " times") +
                              (m.picked.empty() ? std::string(", ran out") : ", picked " + pickedWords(m.sum, m.picked)));
    }
    std::int64_t mostRight = 1;
    double mostThink = 0;
    for (const auto& d : r.chart) {
        mostRight = std::max(mostRight, d.right);
        mostThink = std::max(mostThink, d.median);
    }
    if (mostThink <= 0) mostThink = 1;
    for (std::size_t i = 0; i < r.chart.size(); ++i) {
        if (i < RightBars.size()) setBar(RightBars[i], BarHeight * static_cast<float>(r.chart[i].right) / mostRight, BarBase);
        if (i < ThinkBars.size())
            setBar(ThinkBars[i], r.chart[i].median < 0 ? 0.0f : BarHeight * static_cast<float>(r.chart[i].median / mostThink),
                   ThinkBase);
    }
    // The page's name says "the last 14 days"; a top of ten digits wraps the title onto its second line.
    if (RightMaxTxt) RightMaxTxt->setText("Right answers a day (top " + grouped(mostRight) + ")");
    char buf[96];
    std::snprintf(buf, sizeof buf, "Median think time a day (top %.2f s)", mostThink);
    if (ThinkMaxTxt) ThinkMaxTxt->setText(buf);
}

void ReportScreen::SaveCsv() {
    practice::Report r = practice::makeReport(practice::Book, engine().localTime());
    std::string where;
    if (engine().fileExporter) where = engine().fileExporter("practice-report.csv", practice::reportCsv(r));
    // The folder may be named in any bytes: the line holds them as the letters drawn, a broken piece as one replacement sign.
    if (CsvTxt) {
        const std::string said = "Saved to " + where;
        CsvTxt->setText(where.empty()    ? std::string("The CSV could not be saved")
                       : ShortenPlaces ? ShortenPlaces(said, {where})
                                       : engine::utf8::valid(said));
    }
    if (where.empty()) engine().log().write("the practice report could not be saved as CSV");
}

const engine::FieldTable<ReportScreen>& ReportScreen::fields() {
    static const auto table = [] {
        engine::FieldTable<ReportScreen> t;
        t.add("Period", &ReportScreen::Period);
        t.add("Page", &ReportScreen::Page);
        return t;
    }();
    return table;
}

const engine::OpTable<ReportScreen>& ReportScreen::operations() {
    static const auto table = [] {
        engine::OpTable<ReportScreen> t;
        t.add("Open", &ReportScreen::Open)
            .add("Close", &ReportScreen::Close)
            .add("Today", &ReportScreen::Today)
            .add("Week", &ReportScreen::Week)
            .add("AllTime", &ReportScreen::AllTime)
            .add("Days", &ReportScreen::Days)
            .add("SaveCsv", &ReportScreen::SaveCsv);
        return t;
    }();
    return table;
}
