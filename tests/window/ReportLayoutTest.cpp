// The report for grown-ups as the renderer lays it out: on every phone, upright and on its
// side, for a fresh record, a short run, a year of heavy practice and a day of ten-digit
// counts, every line of every page is drawn whole (the lines the drawing wraps it into are
// its whole text, at the interface's smallest size or above, on its side at least as large
// as upright, within its rectangle), every character with a glyph of its own (the folder
// named in German, Russian or Greek, or written decomposed), no line lies over another, and nothing lies under the
// banner's strip. The font is the game's own; no window is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../unit/GameProcess.h"
#include "engine/Utf8.h"
#include "game/menu/ReportScreen.h"
#include "game/questions/Practice.h"
#include "game/state/State.h"
#include "render/Font.h"
#include "scene/Kit.h"

namespace {

const char* kReportFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::int64_t kReportNow = 20513LL * 86400 + 17 * 3600;  // 2026-03-01 17:00

practice::Entry reportEntry(std::int64_t when, int kind, int level, const std::string& t, const std::string& f,
                      int outcome, int cs) {
    practice::Entry e;
    e.when = when;
    e.kind = static_cast<std::int8_t>(kind);
    e.level = static_cast<std::int16_t>(level);
    e.trueSentence.set(t.c_str());
    e.falseSentence.set(f.c_str());
    e.outcome = static_cast<std::int8_t>(outcome);
    e.thinkCs = cs;
    return e;
}

// The folder the CSV went to: named at length, in the letters of several languages.
const std::string kGermanFolder = "/home/j\xc3\xbcrgen/Meine Spielst\xc3\xa4nde f\xc3\xbcr die ganze Familie/numberstreet/saves/";
const std::string kRussianFolder = "/home/\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xb0/\xd0\x9c\xd0\xbe\xd0\xb8 \xd0\xb8\xd0\xb3\xd1\x80\xd1\x8b/\xd0\xa7\xd0\xb8\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xb0\xd1\x8f \xd1\x83\xd0\xbb\xd0\xb8\xd1\x86\xd0\xb0 \xd0\xb4\xd0\xbb\xd1\x8f \xd0\xb2\xd1\x81\xd0\xb5\xd0\xb9 \xd1\x81\xd0\xb5\xd0\xbc\xd1\x8c\xd0\xb8/numberstreet/saves/";
const std::string kGreekFolder = "/home/\xce\xb5\xce\xbb\xce\xad\xce\xbd\xce\xb7/\xce\xa4\xce\xb1 \xcf\x80\xce\xb1\xce\xb9\xcf\x87\xce\xbd\xce\xaf\xce\xb4\xce\xb9\xce\xb1 \xce\xbc\xce\xbf\xcf\x85/\xce\x9f\xce\xb4\xcf\x8c\xcf\x82 \xcf\x84\xcf\x89\xce\xbd \xce\x91\xcf\x81\xce\xb9\xce\xb8\xce\xbc\xcf\x8e\xce\xbd \xce\xb3\xce\xb9\xce\xb1 \xcf\x8c\xce\xbb\xce\xb7 \xcf\x84\xce\xb7\xce\xbd \xce\xbf\xce\xb9\xce\xba\xce\xbf\xce\xb3\xce\xad\xce\xbd\xce\xb5\xce\xb9\xce\xb1/numberstreet/saves/";

// Written decomposed, as some file systems keep names (each accent a character of its own after
// its letter), with the Ukrainian apostrophe and the numero sign a keyboard types.
const std::string kDecomposedFolder = "/home/\xce\xb5\xce\xbb\xce\xb5\xcc\x81\xce\xbd\xce\xb7/\xd0\x86\xd0\xb3\xd1\x80\xd0\xb8 "
                                      "\xd1\x81\xd1\x96\xd0\xbc\xe2\x80\x99\xd1\x97 \xe2\x84\x96" "2/"
                                      "\xd0\x98\xcc\x86\xd0\xbe\xd0\xb6\xd0\xb8\xd0\xba \xd1\x96 \xd0\xb9\xd0\xbe\xd0\xb3\xd0\xb0 "
                                      "\xd0\xb7\xd0\xb0 \xd0\xba\xd0\xbe\xd0\xbc\xd0\xbf\xca\xbc\xd1\x8e\xd1\x82\xd0\xb5\xd1\x80\xd0\xbe\xd0\xbc"
                                      " Caf\x65\xcc\x81 \xe2\x80\x93 \xc2\xabNumber\xc2\xbb/numberstreet/saves/";

struct ReportRecord {
    const char* what;
    void (*fill)();
    const std::string& folder;
};

const ReportRecord kReportRecords[] = {
    {"a fresh save", [] {}, kGermanFolder},
    {"after a short run",
     [] {
         for (int i = 0; i < 12; ++i)
             practice::Book.add(reportEntry(kReportNow - 120 + i * 5, 1, 1, "8 - 2 = 6", "8 - 2 = 7", i == 5 ? 3 : 1, 133));
         state::Btns.MainStatsCorrectAnswers = 11;
     },
     kRussianFolder},
    {"10,000 answers of every kind and level, a year of large counts",
     [] {
         // Levels as the question tables have them: 8 of sums, 3 of products, 10 of percentages.
         const int levels[4] = {0, 8, 3, 10};
         for (int i = 0; i < 10000; ++i) {
             const int kind = 1 + i % 3, level = 1 + (i / 3) % levels[kind];
             const std::string sum = "100% of 1000 = " + std::to_string(1000 - i % 10);
             practice::Book.add(reportEntry(kReportNow - 86400LL * (i % 13) - i, kind, level, sum, sum + "1", 1 + i % 3,
                                      100 + i % 1900));
         }
         for (int kind = 1; kind <= 3; ++kind)
             for (int level = 1; level <= levels[kind]; ++level) {
                 practice::DayTotal d;
                 d.day = practice::dayOf(kReportNow) - 200;
                 d.kind = static_cast<std::int8_t>(kind);
                 d.level = static_cast<std::int16_t>(level);
                 d.answers = 1234567, d.right = 1000000, d.wrong = 200000, d.timeouts = 34567;
                 practice::Book.days.push_back(d);
             }
         state::Btns.MainStatsCorrectAnswers = 1234567;
         state::Btns.MainWrongAnswers = -1234567;
     },
     kGreekFolder},
    {"a day of 1,235,000,000 right answers three days ago (the chart's top value of ten digits)",
     [] {
         // As many as a saved record holds for a day: up to 100,000,000 a kind and level.
         for (int level = 1; level <= 13; ++level) {
             practice::DayTotal d;
             d.day = practice::dayOf(kReportNow) - 3;
             d.kind = 1;
             d.level = static_cast<std::int16_t>(level);
             d.answers = 100000000, d.right = 95000000, d.wrong = 3000000, d.timeouts = 2000000;
             practice::Book.days.push_back(d);
         }
         practice::Book.add(reportEntry(kReportNow - 60, 1, 2, "8 + 5 = 13", "8 + 5 = 12", 1, 9876));
     },
     kGermanFolder},
    {"a record as large as its file holds: 196 days of every kind and level at 100,000,000 answers, "
     "right answers thought an hour, statistics of seven digits",
     [] {
         for (int day = 195; day >= 0; --day)
             for (int kind = 1; kind <= 3; ++kind)
                 for (int level = 1; level <= 99; ++level) {
                     practice::DayTotal d;
                     d.day = practice::dayOf(kReportNow) - day;
                     d.kind = static_cast<std::int8_t>(kind);
                     d.level = static_cast<std::int16_t>(level);
                     d.answers = 100000000, d.right = 33333334, d.wrong = 33333333, d.timeouts = 33333333;
                     practice::Book.days.push_back(d);
                 }
         for (int i = 0; i < 6000; ++i)
             practice::Book.add(
                 reportEntry(kReportNow - 6000 + i, 2, 94 + i % 6, "29 X 28 = 812", "29 X 28 = 822", 1, 359999));
         state::Btns.MainStatsCorrectAnswers = 1234567;
         state::Btns.MainWrongAnswers = 123456;
     },
     kDecomposedFolder},
};

struct ReportViewport {
    int w, h;
    engine::Insets safe;
};
// Upright first: a text's size there is what it is held to on its side.
const ReportViewport kReportViewports[] = {{360, 640, {}},  {540, 960, {}},    {1080, 1920, {}},
                                           {844, 390, {}},  {2400, 1080, {}},  {2532, 1170, {141, 63, 141, 0}},
                                           {1280, 720, {}}};

struct ReportPage {
    const char* what;
    void (ReportScreen::*open)();
};
const ReportPage kReportPages[] = {{"today", &ReportScreen::Today},
                       {"the last 7 days", &ReportScreen::Week},
                       {"all time", &ReportScreen::AllTime},
                       {"the days and the sums missed", &ReportScreen::Days}};

// Every shown text on the pop-up.
void reportTexts(const engine::Object& o, std::vector<const engine::Object*>& out) {
    for (const engine::Object* c : o.children()) {
        if (!c->active()) continue;
        if (const engine::Text* t = c->get<engine::Text>(); t && !t->text().empty()) out.push_back(c);
        reportTexts(*c, out);
    }
}

}  // namespace

TEST(ReportLayout, EveryLineIsDrawnWholeAtTheSmallestTextAndNothingLiesUnderTheBanner) {
    render::Font font;
    std::string problem;
    ASSERT_TRUE(font.load(kReportFont, problem)) << problem;
    for (const ReportRecord& record : kReportRecords) {
        fixture::GameProcess g("city-calm");
        g.engine->wallClock = [] { return kReportNow; };
        record.fill();
        g.engine->fileExporter = [&record](const std::string& name, const std::string&) { return record.folder + name; };
        g.frames(1);
        auto* report = g.engine->findComponent<ReportScreen>();
        ASSERT_NE(report, nullptr);
        report->Open();
        report->SaveCsv();
        const engine::Object* popUp = g.engine->find("UI/ReportPopUp");
        const engine::Object* banner = g.engine->find("UI/Hud/BannerPlace");
        ASSERT_TRUE(popUp && banner);
        for (const ReportPage& page : kReportPages) {
            (report->*page.open)();
            std::map<std::string, float> upright;  // each text's size upright, in the design's pixels
            for (const ReportViewport& v : kReportViewports) {
                SCOPED_TRACE(std::string(record.what) + ", " + page.what + ", " + std::to_string(v.w) + "x" +
                             std::to_string(v.h));
                g.engine->setScreenSize(v.w, v.h);
                g.engine->setSafeArea(v.safe);
                const engine::UiArea area = g.engine->uiArea();
                const engine::ScreenRect strip = engine::UiEvents::screenRect(*banner);
                const engine::ScreenRect panel = engine::UiEvents::screenRect(*popUp);
                EXPECT_GE(panel.y0, strip.y1 - 0.5f) << "the pop-up lies under the banner's strip";
                // On its side the report is laid out across the screen, not in a column.
                if (area.landscape) EXPECT_GT(panel.x1 - panel.x0, 1.5f * (panel.y1 - panel.y0));
                std::vector<const engine::Object*> shown;
                reportTexts(*popUp, shown);
                EXPECT_GE(shown.size(), 4u);
                std::vector<engine::ScreenRect> rects;
                for (const engine::Object* o : shown) {
                    const engine::Text& t = *o->get<engine::Text>();
                    SCOPED_TRACE(o->path() + ": " + t.text());
                    // As the renderer draws it: the widget's scale, 96 % of its width.
                    const float k = area.of(*o).scale;
                    const engine::ScreenRect r = engine::UiEvents::screenRect(*o);
                    const float smallest = std::max(1.0f, t.smallest() * k);
                    float px = 0;
                    const std::vector<std::string> lines = render::wrapText(
                        font, t.text(), (r.x1 - r.x0) * 0.96f, t.fontSize() * k, smallest, std::max(1, t.lines()), px);
                    std::string drawn;
                    for (const std::string& l : lines) drawn += (drawn.empty() ? "" : " ") + l;
                    EXPECT_EQ(drawn, engine::utf8::valid(t.text())) << "cut";
                    EXPECT_GE(t.fontSize(), scene::colors::kSmallestText);
                    EXPECT_GE(px, scene::colors::kSmallestText * k * 0.999f);
                    if (!area.landscape) upright[o->path()] = px / k;
                    else EXPECT_GE(px / k, upright[o->path()] * 0.999f) << "smaller than upright";
                    // Every character with a glyph of its own: the folder's letters too.
                    for (const std::string& l : lines)
                        for (std::size_t at = 0; at < l.size();) {
                            const char32_t c = engine::utf8::next(l, at);
                            EXPECT_NE(font.glyphOf(c), render::Font::kReplacementGlyph) << std::hex << int(c);
                        }
                    // The lines' block (a line every 1.15 of the size) within the rectangle.
                    const float block = px * (1.15f * static_cast<float>(lines.size() - 1) + 1);
                    EXPECT_LE(block, (r.y1 - r.y0) * 1.01f) << lines.size() << " lines";
                    EXPECT_GE(r.y0, strip.y1 - 0.5f) << "under the banner's strip";
                    EXPECT_GE(r.y0, panel.y0 - 0.5f);
                    EXPECT_LE(r.y1, panel.y1 + 0.5f);
                    for (const engine::ScreenRect& q : rects)
                        EXPECT_FALSE(r.x0 < q.x1 && q.x0 < r.x1 && r.y0 < q.y1 - 0.5f && q.y0 < r.y1 - 0.5f)
                            << "over another line";
                    rects.push_back(r);
                }
                // The buttons: clear of the lines.
                for (const char* b : {"CsvBtn", "CloseBtn", "TodayBtn", "WeekBtn", "AllTimeBtn", "DaysBtn"}) {
                    const engine::Object* o = popUp->find(b);
                    ASSERT_NE(o, nullptr) << b;
                    const engine::ScreenRect q = engine::UiEvents::screenRect(*o);
                    for (const engine::ScreenRect& r : rects)
                        EXPECT_FALSE(r.x0 < q.x1 && q.x0 < r.x1 && r.y0 < q.y1 && q.y0 < r.y1) << b;
                }
            }
        }
        const std::string saved = report->CsvTxt ? report->CsvTxt->text() : "";
        EXPECT_EQ(saved.rfind("Saved to " + record.folder.substr(0, 8), 0), 0u) << saved;
        EXPECT_NE(saved.find("..."), std::string::npos) << "the long folder shortened in its middle: " << saved;
        EXPECT_EQ(saved.substr(saved.size() - 19), "practice-report.csv") << saved;
    }
}
