// The practice record and the grown-ups' report: scripted sessions with known outcomes over
// two simulated days, checked in the file, in the report and after a relaunch; the file's
// rules (kept aside when it is no record of ours, never written over when it could not be
// read, a failed write tried again, a kill during a save); the fold into day totals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "RunnerFixture.h"
#include "TempDir.h"
#include "engine/RecordFile.h"
#include "game/questions/Practice.h"
#include "game/questions/PracticeRecord.h"
#include "game/questions/PracticeReport.h"
#include "game/state/Asked.h"
#include "platform/FileSaveStore.h"
#include "shared/Simulator.h"

namespace {

// Reads the file's bytes untranslated, so they can be compared exactly with what a store wrote. A
// file that can't be opened reads as an empty string, not as an error; callers notice it by
// comparing or parsing the result.
std::string practiceRead(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes as the function returns, so the full text is
// on disk before a store opens the same path.
void practiceWrite(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

const std::int64_t kMarch1 = 20513LL * 86400 + 9 * 3600;  // 2026-03-01 09:00

// Takes plain ints so that tests can pass either an outcome's name or its number, and narrows them
// to the entry's small fields. Outcome 1 is a right answer: the kill test below writes fifty of
// them and reads "right 50" back. The think time is in hundredths of a second, so 50 is reported
// as 0.50.
practice::Entry practiceEntry(std::int64_t when, int kind, int level, const char* t, const char* f, int outcome, int cs) {
    practice::Entry e;
    e.when = when;
    e.kind = static_cast<std::int8_t>(kind);
    e.level = static_cast<std::int16_t>(level);
    e.trueSentence.set(t);
    e.falseSentence.set(f);
    e.outcome = static_cast<std::int8_t>(outcome);
    e.thinkCs = cs;
    return e;
}

// A simulator on a save folder of its own, driven line by line.
struct PracticeSession {
    // Declared ahead of s because the simulator keeps writing to both streams for as long as it
    // lives.
    std::ostringstream out, err;
    std::unique_ptr<sim::Simulator> s;
    // The state is global and outlives a session, so it is cleared before the simulator is made.
    // Making the simulator already loads the practice record from dir into Book; a reset after
    // that would throw the loaded entries away.
    explicit PracticeSession(const std::string& dir) {
        state::resetAll();
        sim::Options o;
        o.saveDir = dir;
        o.scene = "city-calm";
        s = std::make_unique<sim::Simulator>(o, out, err);
    }
    // The simulator goes first, while the state it plays on is still as it left it; only then is
    // the state cleared for the next session or test.
    ~PracticeSession() {
        s.reset();
        state::resetAll();
    }
    // A line that ran gives -1. The assertion returns from this helper only, so a failed line
    // marks the test as failed but the caller carries on with its next line.
    void line(const std::string& text) { ASSERT_EQ(s->runLine(text, 1), -1) << text << ": " << err.str(); }
    // Empties the buffer as well, so the next call returns only what was printed since this one.
    // The tests rely on that when they compare a whole report for equality.
    std::string take() {
        std::string t = out.str();
        out.str({});
        return t;
    }
    // Waits for the next question and ends it the given way.
    void question(int outcome) {
        // Gives the game at most 2400 frames, 40 seconds at 60 a second, to put up a question; the
        // assertion after it tells a question that came from a wait that ran out.
        for (int i = 0; i < 60 * 40 && !state::Asked.open(); ++i) line("frames 1");
        ASSERT_TRUE(state::Asked.open());
        line("frames 30");  // half a second to think
        // The side is read anew for each question, once it is up, because the true sentence may
        // stand on either side.
        bool right = state::Asked.TrueOnRight;
        // Steering to the true sentence's side is a right answer and to the other side a wrong
        // one. For a time-out neither line runs, and the loop below lets up to ten seconds pass
        // until the question closes by itself.
        if (outcome == practice::Right) line(right ? "op Gameplay.avatarGoRight" : "op Gameplay.avatarGoLeft");
        if (outcome == practice::WrongSide) line(right ? "op Gameplay.avatarGoLeft" : "op Gameplay.avatarGoRight");
        for (int i = 0; i < 60 * 10 && state::Asked.open(); ++i) line("frames 1");
        ASSERT_FALSE(state::Asked.open());
        ASSERT_EQ(state::Asked.Outcome, outcome);
    }
    // After a wrong side or a time-out: the end screen, then a new run.
    void restart() {
        // Works only after an outcome that ends the run: each wait gives up after ten seconds, so
        // calling it after a right answer would not reach the end screen.
        line("until MainPlayer.RunOver == true max 10");
        line("until screen.settled == true max 10");
        for (int i = 0; i < 600; ++i) {
            std::ostringstream probe;
            // The button is looked for first: find gives null until the end screen has been made,
            // and once the button exists its parent can be asked whether it is showing.
            if (s->engine().find("UI/Run/LoseScreenPopUp/RestartBtn") &&
                s->engine().find("UI/Run/LoseScreenPopUp")->active())
                break;
            line("frames 1");
        }
        line("seconds 1");
        line("click UI/Run/LoseScreenPopUp/RestartBtn");
        line("frames 3");
    }
};

}  // namespace

using namespace practice;

TEST(Practice, ASessionOverTwoDaysIsInTheFileTheReportAndAfterARelaunch) {
    TempDir dir;
    std::string report;
    {
        PracticeSession s(dir.path.string());
        s.line("ads fill off");
        // Set before the run starts, so that the first seven answers carry the first day's date.
        s.line("date 2026-03-01 09:00:00");
        s.line("start");

        // Each batch ends with the answer that loses the run, since restart waits for the run to
        // be over. The three batches make 4 + 3 + 3 = 10 answers: 3 + 2 + 2 = 7 right, 1 + 1 = 2
        // wrong and one time-out.
        for (int o : {Right, Right, Right, WrongSide}) s.question(o);
        s.restart();
        for (int o : {Right, Right, TimeOut}) s.question(o);
        s.restart();
        // Only the three answers that follow fall on the second day; the seven before keep the
        // date they were given under.
        s.line("date 2026-03-02 17:30:00");
        for (int o : {Right, Right, WrongSide}) s.question(o);
        s.restart();
        s.line("print report");
        report = s.take();
        // Every question of the plain run is one of level 1 of plus and minus.
        EXPECT_EQ(report.substr(0, report.find('\n') + 1), "report 1 1 answers 10 right 7 wrong 2 timeout 1 median 0.50\n")
            << report;
        EXPECT_NE(report.find("\nmissed \""), std::string::npos) << report;
        // Today is the second day: three questions of it.
        Report r = makeReport(Book, s.s->engine().localTime());
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0].today.answers, 3);
        EXPECT_EQ(r.rows[0].today.right, 2);
        EXPECT_EQ(r.rows[0].today.wrong, 1);
        EXPECT_EQ(r.rows[0].week.answers, 10);
        // The chart ends with today at index 13, so 12 is the day before, with 3 + 2 = 5 right
        // answers. Index 11 is a day without practice: its counts are 0 and its median is -1,
        // which can't be mistaken for a think time.
        EXPECT_EQ(r.chart[13].right, 2);
        EXPECT_EQ(r.chart[12].right, 5);
        EXPECT_EQ(r.chart[12].day, parseDay("2026-03-01", r.chart[12].day) ? r.chart[12].day : -1);
        EXPECT_EQ(r.chart[11].right, 0);
        EXPECT_EQ(r.chart[11].median, -1);
        // The two wrong sides and the time-out; a question that ran out of time counts as missed
        // too.
        EXPECT_EQ(r.missed.size(), 3u);
        // The pop-up draws the same numbers.
        s.line("until screen.settled == true max 5");
        s.line("op ReportScreen.Open");
        s.line("frames 2");
        s.line("print texts");
        std::string texts = s.take();
        EXPECT_NE(texts.find("Row0 \"Plus and minus 1: 10 asked, 7 right, 2 wrong, 1 out, 0.50 s\""), std::string::npos)
            << texts;
        EXPECT_NE(texts.find("StatsTxt \"All time by answer: 7 right, 2 wrong"), std::string::npos) << texts;
        s.line("op ReportScreen.Today");
        s.line("print texts");
        texts = s.take();
        // The same row counted over the second day alone: two right and one wrong, with the first
        // day's time-out gone from it.
        EXPECT_NE(texts.find("Row0 \"Plus and minus 1: 3 asked, 2 right, 1 wrong, 0 out, 0.50 s\""), std::string::npos)
            << texts;
        s.line("op ReportScreen.SaveCsv");
        std::string csv = practiceRead(dir.path / "practice-report.csv");
        // After the period, the kind and the level come answers, right, wrong, time-outs and the
        // median, in the same order as the printed report.
        EXPECT_NE(csv.find("all time,\"Plus and minus\",1,10,7,2,1,0.50\n"), std::string::npos) << csv;
        s.line("relaunch");
        s.line("print report");
        // The text taken before the relaunch must come back unchanged, so nothing in the report
        // may depend on what only the old process had in memory.
        EXPECT_EQ(s.take(), report);
    }
    // The file itself: one line per question, both days, as the report counts them.
    std::string file = practiceRead(dir.path / "practice.json");
    Record back;
    // fromJson returns the reason for a refusal, so an empty string means the text was taken.
    ASSERT_EQ(back.fromJson(file), "");
    ASSERT_EQ(back.entries.size(), 10u);
    EXPECT_EQ(dateTimeText(back.entries[0].when).substr(0, 10), "2026-03-01");
    EXPECT_EQ(dateTimeText(back.entries[9].when).substr(0, 10), "2026-03-02");
    int right = 0, wrong = 0, timeout = 0;
    for (const auto& e : back.entries) {
        right += e.outcome == practice::Right;
        wrong += e.outcome == practice::WrongSide;
        timeout += e.outcome == practice::TimeOut;
        // Each answer was given after 30 frames, half a second. The tolerance of 0.02 leaves room
        // for one frame more or less, about 0.017 seconds.
        if (e.outcome == practice::Right) EXPECT_NEAR(e.think(), 0.5, 0.02);
    }
    EXPECT_EQ(right, 7);
    EXPECT_EQ(wrong, 2);
    EXPECT_EQ(timeout, 1);
    // A new process on the same folder reads the same report.
    PracticeSession again(dir.path.string());
    // The first session's end cleared the state, so these numbers can only have come from the
    // file.
    again.line("print report");
    EXPECT_EQ(again.take(), report);
}

// A crash into an obstacle closes the question without an answer being chosen. It is recorded with
// an outcome of its own and adds to the answers asked, but to none of right, wrong and time-outs,
// so those three need not add up to the total.
TEST(Practice, AnObstacleCrashWhileTheSumsAreUpIsRecorded) {
    state::resetAll();
    fixture::RunnerRoad r;
    state::RoadBlockInstansiete.CurrentXPosRoadBlock = r.runner().position().x + 10;
    r.openQuestion();
    r.world.frames(45);
    r.markerHere("Obstecle");
    r.world.frames(2);
    ASSERT_EQ(practice::Book.entries.size(), 1u);
    const auto& e = practice::Book.entries[0];
    EXPECT_EQ(e.outcome, practice::ObstacleCrash);
    EXPECT_EQ(e.trueSentence.view(), state::Asked.TrueSentence);
    // The 45 frames before the marker and the one in which the crash is noticed make 46/60, about
    // 0.767 seconds. It is kept in hundredths, as 0.76 or 0.77, which the tolerance of 0.011
    // allows for.
    EXPECT_NEAR(e.think(), 46.0 / 60, 0.011);
    auto rep = practice::makeReport(practice::Book, r.world.engine.localTime());
    EXPECT_EQ(rep.all.answers, 1);
    EXPECT_EQ(rep.all.right + rep.all.wrong + rep.all.timeouts, 0);
    state::resetAll();
}

TEST(Practice, TheLatestTenThousandAreKeptAndOlderOnesSummedByDayForAYear) {
    practice::Record rec;
    const std::int64_t day0 = 20000LL * 86400;  // 2024-10-04
    // 400 days of 30 answers: the oldest days fall out of the entries, then out of the year.
    for (int d = 0; d < 400; ++d)
        for (int i = 0; i < 30; ++i)
            rec.add(practiceEntry(day0 + d * 86400LL + i * 60, 1 + i % 3, 1, "1 + 1 = 2", "1 + 1 = 3",
                          i % 5 == 0 ? practice::WrongSide : practice::Right, 100 + i));
    // Takes the day that counts as today, here the last of the 400. Of the 12,000 answers the
    // newest 10,000 stay as entries and the oldest 2,000 go into day totals.
    rec.fold(20000 + 399);
    ASSERT_EQ(rec.entries.size(), practice::kKeep);
    // 2,000 answers at 30 a day are 66 whole days and 20 answers more, so the oldest entry left is
    // number 20 of day 66, stamped 20 minutes past midnight.
    EXPECT_EQ(rec.entries.front().when, day0 + (400 * 30 - 10000) / 30 * 86400LL + (2000 % 30) * 60);
    // 2,000 answers folded (days 0 to 66, the last in part); those older than a year are gone.
    long long folded = 0;
    for (const auto& d : rec.days) {
        EXPECT_GT(d.day, 20399 - practice::kDaysKept);
        folded += d.answers;
    }
    // What remains is 980: days 34 to 65 in full, 32 * 30 = 960, and the 20 folded answers of day
    // 66. The rest of day 66 is still held as entries and must not be counted twice.
    EXPECT_EQ(folded, 2000 - 34 * 30);  // days 0 to 33 are more than a year old
    auto r = practice::makeReport(rec, (20000 + 399) * 86400LL + 3600);
    // Entries and day totals are added together: 10,000 + 980. The week below is today and the six
    // days before it, 7 * 30 = 210.
    EXPECT_EQ(r.all.answers, 10000 + folded);
    EXPECT_EQ(r.today_.answers, 30);
    EXPECT_EQ(r.week.answers, 7 * 30);
    // Written and read again: the same text.
    practice::Record back;
    ASSERT_EQ(back.fromJson(rec.toJson()), "");
    // Compares the texts rather than the fields, so anything lost or reordered on the way through
    // the file shows, the day totals included.
    EXPECT_EQ(back.toJson(), rec.toJson());
}

// A file the reader takes may hold a year of day totals each at its bound of 100,000,000:
// their sums reach past 32 bits and the report still shows them as they are, never below 0.
TEST(Practice, DayTotalsAtTheReadersBoundSumPastThirtyTwoBits) {
    const std::int32_t today = 20513;  // 2026-03-01
    struct Case {
        const char* what;
        int days;
    } cases[] = {{"22 days just past 2^31", 22}, {"a whole year", practice::kDaysKept - 1}};
    for (const Case& c : cases) {
        // Each day total is written as day, kind, level, answers, right, wrong and time-outs. The
        // days run from the oldest up to yesterday, with today left empty.
        std::string text = "{\"practice\":1,\"entries\":[],\"days\":[";
        for (int i = c.days; i >= 1; --i)
            text += std::string(i == c.days ? "" : ",") + "[\"" + practice::dayText(today - i) +
                    "\",1,1,100000000,100000000,0,0]";
        text += "]}";
        practice::Record rec;
        ASSERT_EQ(rec.fromJson(text), "") << c.what;
        auto r = practice::makeReport(rec, kMarch1);
        // 22 days make 2,200,000,000, just past 2^31 = 2,147,483,648, while 21 would still fit.
        // The factor is a long long so that the expected value does not overflow itself.
        const long long expected = 100000000LL * c.days;
        ASSERT_EQ(r.rows.size(), 1u) << c.what;
        EXPECT_EQ(r.rows[0].all.answers, expected) << c.what;
        EXPECT_EQ(r.rows[0].all.right, expected) << c.what;
        EXPECT_EQ(r.all.right, expected) << c.what;
        // Today has no total, so the week finds at most six filled days: 600,000,000 in both
        // cases.
        EXPECT_EQ(r.week.right, 100000000LL * std::min(c.days, 6)) << c.what;
        EXPECT_EQ(r.chart[12].right, 100000000) << c.what;
    }
}

TEST(Practice, AFileThatIsNoRecordIsKeptAsideAndANewRecordStarts) {
    // A record with one valid entry, from which most cases are made by changing a single thing, so
    // the reason given in the status can only be that change.
    std::string good = "{\"practice\":1,\"entries\":[[\"2026-03-01 09:00:00\",1,1,\"1 + 1 = 2\",\"1 + 1 = 3\",\"left\",\"right\",1.25]],\"days\":[]}";
    auto deep = std::string(40, '[') + std::string(40, ']');
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* why;  // in the status sentence
    };
    // The text is captured by value because the returned function runs later, in the loop, when
    // the argument is gone.
    auto text = [](std::string t) { return [t](const std::filesystem::path& p) { practiceWrite(p, t); }; };
    // Changes the first match only, so from must be long enough to hit the field that is meant:
    // "right",1.25 picks out the outcome. A from that does not occur throws, so a case can't
    // silently test the unchanged record.
    auto replace = [&](std::string from, std::string to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return text(t);
    };
    const Case cases[] = {
        {"not JSON", text("{\"practice\":1,"), "not a practice record"},
        {"nested too deeply", text("{\"practice\":1,\"entries\":" + deep + "}"), "nests deeper than 32"},
        {"an unknown field", replace("\"days\"", "\"nights\""), "unknown field"},
        {"a kind out of range", replace(",1,1,", ",4,1,"), "out of range"},
        {"a level out of range", replace(",1,1,", ",1,0,"), "out of range"},
        {"a date that is none", replace("2026-03-01", "2026-02-30"), "out of range"},
        {"an unknown outcome", replace("\"right\",1.25", "\"lucky\",1.25"), "out of range"},
        {"a think time out of range", replace("1.25", "-1"), "out of range"},
        {"the same sentence twice", replace("1 + 1 = 3", "1 + 1 = 2"), "out of range"},
        {"a day total with more right than answers", replace("\"days\":[]", "\"days\":[[\"2026-03-01\",1,1,2,3,0,0]]"),
         "out of range"},
        {"over its cap", text(std::string(practice::kMaxFileBytes + 10, ' ')), "larger than"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto path = dir.path / "practice.json";
        c.make(path);
        engine::Engine e;
        std::vector<std::string> log;
        e.log().echo = [&](const std::string& l) { log.push_back(l); };
        // Declared before f, whose store is given a pointer to it: locals are destroyed in reverse
        // order, so f goes first.
        platform::FileSaveStore saves(dir.path.string());
        saves.read();
        engine::RecordFile f("practice record", std::make_unique<platform::FileSaveStore>(
                                                    dir.path.string(), "practice.json", practice::kMaxFileBytes, &saves));
        state::resetAll();
        practice::Book.add(practiceEntry(kMarch1, 1, 1, "2 + 2 = 4", "2 + 2 = 5", 1, 10));  // what a bad file must not leave
        practice::bindFile(e, f);
        e.addRecordFile(&f);
        f.open(e);
        // Opening a file that is refused also empties Book, so the answer added above can't slip
        // into the new record.
        EXPECT_TRUE(practice::Book.entries.empty());
        EXPECT_NE(f.status().find(c.why), std::string::npos) << f.status();
        EXPECT_NE(f.status().find("practice.json.unreadable-1"), std::string::npos) << f.status();
        EXPECT_EQ(e.saveStatus(), f.status());
        EXPECT_EQ(log.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(dir.path / "practice.json.unreadable-1"));
        // The new record is written; the one kept aside is left as it was.
        auto asideBefore = std::filesystem::is_directory(dir.path / "practice.json.unreadable-1")
                               ? std::string("folder")
                               : practiceRead(dir.path / "practice.json.unreadable-1");
        // Gives the new record something to write. The quit must put it under the usual name
        // without touching the copy set aside, whose contents were noted just before.
        practice::Book.add(practiceEntry(kMarch1 + 60, 1, 1, "2 + 2 = 4", "2 + 2 = 5", 1, 10));
        e.create("something");  // a scene, so that the quit is a save point
        e.quit();
        EXPECT_EQ(f.writes(), 1u);
        practice::Record back;
        EXPECT_EQ(back.fromJson(practiceRead(path)), "");
        EXPECT_EQ(back.entries.size(), 1u);
        EXPECT_EQ(std::filesystem::is_directory(dir.path / "practice.json.unreadable-1")
                      ? std::string("folder")
                      : practiceRead(dir.path / "practice.json.unreadable-1"),
                  asideBefore);
        // f is destroyed before e, so the engine has to let go of its pointer first.
        e.removeRecordFile(&f);
        state::resetAll();
    }
    // And the good one is taken as it is.
    TempDir dir;
    practiceWrite(dir.path / "practice.json", good);
    engine::Engine e;
    engine::RecordFile f("practice record", std::make_unique<platform::FileSaveStore>(dir.path.string(), "practice.json",
                                                                                      practice::kMaxFileBytes));
    practice::bindFile(e, f);
    f.open(e);
    EXPECT_EQ(f.status(), "");
    ASSERT_EQ(practice::Book.entries.size(), 1u);
    // The file holds seconds and the entry hundredths: 1.25 becomes 125.
    EXPECT_EQ(practice::Book.entries[0].thinkCs, 125);
    state::resetAll();
}

TEST(Practice, AFileThatCouldNotBeReadIsNeverWrittenAndAFailedWriteIsTriedAgain) {
    TempDir dir;
    std::string old = "{\"practice\":1,\"entries\":[],\"days\":[]}";
    practiceWrite(dir.path / "practice.json", old);
    engine::Engine e;
    e.create("scene");
    {
        auto store = std::make_unique<platform::FileSaveStore>(dir.path.string(), "practice.json", practice::kMaxFileBytes);
        // The hook is asked at each named step of the store; an error number makes that step fail
        // and 0 lets it go on.
        store->failStep = [](const std::string& step) { return step == "read" ? EIO : 0; };
        engine::RecordFile f("practice record", std::move(store));
        practice::bindFile(e, f);
        f.open(e);
        // A failed read says nothing about what the file holds, so unlike a malformed record it is
        // neither set aside nor replaced. The file stays blocked: the save point below writes
        // nothing, even with a new answer waiting.
        EXPECT_TRUE(f.blocked());
        EXPECT_NE(f.status().find("can't be saved"), std::string::npos);
        practice::Book.add(practiceEntry(kMarch1 + 60, 1, 1, "2 + 2 = 4", "2 + 2 = 5", 1, 10));
        f.collect(e);
        EXPECT_EQ(f.writes(), 0u);
        EXPECT_EQ(practiceRead(dir.path / "practice.json"), old);
    }
    // Book still holds the answer from the blocked half; left there, it could be counted in the
    // second.
    state::resetAll();
    {
        auto store = std::make_unique<platform::FileSaveStore>(dir.path.string(), "practice.json", practice::kMaxFileBytes);
        int failures = 1;
        // The step is compared first, so the count goes down only at a write: the first write
        // finds the disk full and later ones succeed.
        store->failStep = [&failures](const std::string& step) { return step == "write" && failures-- > 0 ? ENOSPC : 0; };
        engine::RecordFile f("practice record", std::move(store));
        practice::bindFile(e, f);
        f.open(e);
        practice::Book.add(practiceEntry(kMarch1 + 60, 1, 1, "2 + 2 = 4", "2 + 2 = 5", 1, 10));
        f.collect(e);  // the disk is full
        EXPECT_TRUE(f.pending());
        EXPECT_NE(f.status().find("no space left"), std::string::npos) << f.status();
        EXPECT_EQ(practiceRead(dir.path / "practice.json"), old);
        f.collect(e);  // the next save point, nothing new: written now
        EXPECT_FALSE(f.pending());
        EXPECT_EQ(f.status(), "");
        practice::Record back;
        ASSERT_EQ(back.fromJson(practiceRead(dir.path / "practice.json")), "");
        EXPECT_EQ(back.entries.size(), 1u);
        f.collect(e);  // nothing changed: nothing written
        // Counts completed writes: neither the failed attempt nor the save point with nothing new
        // adds to it.
        EXPECT_EQ(f.writes(), 1u);
    }
    state::resetAll();
}

TEST(Practice, AKillDuringASaveLeavesTheOldRecordWhole) {
    TempDir dir;
    practice::Record rec;
    for (int i = 0; i < 50; ++i) rec.add(practiceEntry(kMarch1 + i, 1, 1, "3 + 4 = 7", "3 + 4 = 8", 1, 50));
    std::string old = rec.toJson();
    practiceWrite(dir.path / "practice.json", old);
    // The child gets its own copy of rec, so the answers it adds never reach the parent; the two
    // share only the folder.
    pid_t kid = fork();
    ASSERT_GE(kid, 0);
    if (kid == 0) {
        platform::FileSaveStore store(dir.path.string(), "practice.json", practice::kMaxFileBytes);
        store.read();
        // _exit ends the child at once, without destructors or the flushing of buffers inherited
        // from the test. Status 9 proves that the save got as far as the rename; had the hook not
        // been called, the child would have ended with 0.
        store.beforeRename = [] { _exit(9); };  // killed with the new text on disk, not yet in place
        for (int i = 0; i < 50; ++i) rec.add(practiceEntry(kMarch1 + 5000 + i, 1, 1, "3 + 4 = 7", "3 + 4 = 8", 2, 50));
        store.write(rec.toJson());
        _exit(0);
    }
    int status = 0;
    // Waits until the child is gone before the folder is opened again, so the session meets what a
    // killed game leaves behind and not one still running.
    waitpid(kid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    PracticeSession s(dir.path.string());
    // Fifty and not a hundred: the new text never took the record's place. The empty status below
    // shows that the interrupted save is no cause for complaint at the next start.
    EXPECT_EQ(practice::Book.entries.size(), 50u);
    EXPECT_EQ(s.s->engine().saveStatus(), "");
    s.line("print report");
    EXPECT_EQ(s.take(), "report 1 1 answers 50 right 50 wrong 0 timeout 0 median 0.50\n");
}

TEST(Practice, ARecordWithoutAFileStaysWithinItsBounds) {
    practice::Record rec;
    for (std::size_t i = 0; i < practice::kKeep + practice::kRoom + 5; ++i)
        rec.add(practiceEntry(kMarch1 + static_cast<std::int64_t>(i), 1, 1, "3 + 4 = 7", "3 + 4 = 8", 1, 50));
    // The record folds by itself when its entries reach kKeep + kRoom, which moves the oldest
    // kRoom into day totals and leaves kKeep; the last five are added after that. Folding one
    // entry later would leave kKeep + 4.
    EXPECT_EQ(rec.entries.size(), practice::kKeep + 5);
    long long summed = 0;
    for (const auto& d : rec.days) summed += d.answers;
    EXPECT_EQ(summed, static_cast<long long>(practice::kRoom));
    EXPECT_EQ(rec.entries.back().when, kMarch1 + static_cast<std::int64_t>(practice::kKeep + practice::kRoom + 4));
}

TEST(Practice, ASecondCopyWritesNothingUntilTheFirstHasGoneThenKeepsBothCopiesAnswers) {
    state::resetAll();
    practice::Record theirs;
    theirs.add(practiceEntry(kMarch1, 1, 1, "1 + 1 = 2", "1 + 1 = 3", 1, 100));
    auto memory = std::make_unique<engine::MemorySaveStore>();
    // A plain pointer kept to look into the store after f has taken ownership of it; it is valid
    // only while f lives.
    engine::MemorySaveStore* disk = memory.get();
    disk->text = theirs.toJson();
    // A text here stands for another copy holding the folder. The record can still be read, but
    // nothing is written until it is cleared.
    disk->heldBy = "the game is already running with this save folder";
    engine::Engine e;
    e.create("scene");
    engine::RecordFile f("practice record", std::move(memory));
    practice::bindFile(e, f);
    e.addRecordFile(&f);
    f.open(e);
    EXPECT_EQ(practice::Book.entries.size(), 1u);  // what the first copy had, to report
    EXPECT_NE(f.status().find("already running"), std::string::npos);
    practice::Book.add(practiceEntry(kMarch1 + 600, 2, 1, "2 X 3 = 6", "2 X 3 = 8", 2, 300));
    e.quit();
    EXPECT_EQ(disk->writes, 0);
    // The first copy answers one more and quits: the folder is free at the next save point.
    theirs.add(practiceEntry(kMarch1 + 300, 1, 2, "10 + 5 = 15", "10 + 5 = 16", 3, 500));
    disk->text = theirs.toJson();
    disk->heldBy.clear();
    e.quit();
    // The file has changed since it was opened, so this save has to merge and not overwrite. The
    // first answer, known to both copies, is kept once, giving three entries and not four, ordered
    // by time: 0, 300 and 600 seconds after kMarch1.
    EXPECT_EQ(disk->writes, 1);
    EXPECT_EQ(f.status(), "");
    practice::Record back;
    ASSERT_EQ(back.fromJson(*disk->text), "");
    ASSERT_EQ(back.entries.size(), 3u);
    EXPECT_EQ(back.entries[0].trueSentence.view(), "1 + 1 = 2");
    EXPECT_EQ(back.entries[1].trueSentence.view(), "10 + 5 = 15");
    EXPECT_EQ(back.entries[2].trueSentence.view(), "2 X 3 = 6");
    e.removeRecordFile(&f);
    state::resetAll();
}

// The pop-up writes the counts as they are summed: a parent reads asked = right + wrong + out,
// also past what a float holds exactly and past 32 bits.
TEST(Practice, ThePopUpWritesLargeCountsWhole) {
    // 33,333,333 lies above 2^24, where a float holds only even numbers, so a count passed through
    // one would come out changed. With 160 days even the right answers alone, 5,333,333,280, go
    // past 2^32.
    struct Case {
        const char* what;
        int days;
        const char* day;  // answers, right, wrong, out of each day
        const char* counts;
    } cases[] = {
        {"a day just past a float's whole numbers", 1, "33333333,11111111,11111111,11111111",
         "33,333,333 asked, 11,111,111 right, 11,111,111 wrong, 11,111,111 out"},
        {"22 days past 2^31", 22, "100000000,33333333,33333333,33333334",
         "2,200,000,000 asked, 733,333,326 right, 733,333,326 wrong, 733,333,348 out"},
        {"160 days", 160, "100000000,33333333,33333333,33333334",
         "16,000,000,000 asked, 5,333,333,280 right, 5,333,333,280 wrong, 5,333,333,440 out"},
    };
    // The record forgets its days at a load by the wall clock, before a script's date: the days
    // lie before the wall clock's today.
    std::int32_t today;
    {
        // A short session on a folder of its own, only to ask the engine which day it takes for
        // today; it is over before the cases start theirs.
        TempDir probe;
        PracticeSession s(probe.path.string());
        today = practice::dayOf(s.s->engine().localTime());
    }
    for (const Case& c : cases) {
        TempDir dir;
        std::string text = "{\"practice\":1,\"entries\":[],\"days\":[";
        // The totals are all of kind 2 and level 3, the row shown as "Double and divide 3". With a
        // single row, its counts and those of the overall line must be the same.
        for (int i = c.days; i >= 1; --i)
            text += std::string(i == c.days ? "" : ",") + "[\"" + practice::dayText(today - i) + "\",2,3," + c.day + "]";
        practiceWrite(dir.path / "practice.json", text + "]}");
        PracticeSession s(dir.path.string());
        s.line("frames 20");
        s.line("op ReportScreen.Open");
        s.line("frames 2");
        auto* totals = s.s->engine().find("UI/ReportPopUp/TotalsTxt")->get<engine::Text>();
        auto* row = s.s->engine().find("UI/ReportPopUp/Row0")->get<engine::Text>();
        ASSERT_TRUE(totals && row) << c.what;
        // Day totals keep no think times, so with no entries there is no median and a dash stands
        // in its place.
        EXPECT_EQ(totals->text(), std::string("In all: ") + c.counts + ", median -") << c.what;
        EXPECT_EQ(row->text(), std::string("Double and divide 3: ") + c.counts + ", -") << c.what;
    }
}
