// The question's clock in the city, as children meet it: a pause inside a question (by the
// control, Escape or the game sent to the background) stops the clock, silences its tick
// and puts the sums away, with never one pop-up over another; a pause tapped in any frame around a question's
// opening leaves the question whole until Continue; answered questions' countdowns never
// shorten the next question, at every speed stage, skill and stage of the clock, with
// quick answers and quick revivals; and the mix keeps asking all three kinds, never the
// same sum twice in a row, for ten minutes.
//
// Every frame runs under a watchdog: at most one of the pause pop-up, the last chance and
// the end screen is up, and the sums are never readable under the pause pop-up.
// NS_CITY_ANSWERS below 150 (the sanitizer run) shortens the runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/Audio.h"
#include "game/questions/MainPlayer.h"
#include "platform/Background.h"
#include "platform/KeySwipes.h"
#include "shared/Bot.h"

using fixture::GameProcess;

namespace question_clock {

bool shortRuns() {
    const char* v = std::getenv("NS_CITY_ANSWERS");
    return v && std::atoi(v) > 0 && std::atoi(v) < 150;
}

// The time a question lasts: 100 step waits, as the countdown reckons them (single
// precision).
double questionSeconds() {
    int stage = state::MainPlayer.TimerTime;
    float base = stage == 1 ? 0.05f : stage == 2 ? 0.04f : 0.03f;
    return 100.0 * (state::Btns.AvatarSkillValue + base);
}

struct ClockRun : GameProcess {
    std::string why;  // what the watchdog saw, empty while all is well
    double openedRun = -1;  // the run's own time at which the open question opened
    std::uint64_t openedFrame = 0;
    double openedSeconds = 0;  // its whole time
    bool wasOpen = false;

    ClockRun(const char* scene, std::uint64_t seed) : GameProcess(scene) {
        engine->random().reseed(seed);
        frames(1);
    }
    MainPlayer& runner() { return *gameplay().runner()->get<MainPlayer>(); }
    bool up(const char* path) { return at(path).active(); }
    bool questionOpen() { return state::Gameplay.QustionTime && runner().QustionTimePopUp->active(); }
    bool ended() { return runner().LoseScreenPopUp->active(); }
    bool trueIsRight() { return runner().RightSentence->text() == runner().TrueQustion; }
    void answer(bool right) { (right ? gameplay().RightAnswerBtn : gameplay().LeftAnswerBtn)->click(); }
    double runTime() { return state::runTime(engine->time()); }
    // Frames until the open question runs out: it does at the first frame at or after its
    // whole time of the run's own from its opening.
    int framesLeft() { return static_cast<int>(std::ceil((openedRun + openedSeconds - runTime()) * 60 - 1e-4)); }
    float bar() { return runner().TimeTillEndOfQustion->value(); }

    // One frame under the watchdog.
    void step(int n = 1) {
        for (int k = 0; k < n && why.empty(); ++k) {
            if (engine->suspended()) engine->ads().player.finish();
            frames(1);
            int popUps = up("UI/Run/PausePopUp") + up("UI/Run/LastChancePopUp") + up("UI/Run/LoseScreenPopUp");
            std::ostringstream s;
            if (popUps > 1) s << popUps << " pop-ups up at once";
            if (up("UI/Run/PausePopUp") && (up("UI/Run/QustionPopUp/LeftAnswerBtn") ||
                                            up("UI/Run/QustionPopUp/RightAnswerBtn")))
                s << "the sums show under the pause pop-up";
            bool open = questionOpen();
            if (open && !wasOpen) {
                openedRun = runTime();
                openedFrame = engine->frameCount();
                openedSeconds = questionSeconds();  // the pace is read when the question opens
            }
            wasOpen = open;
            if (!s.str().empty()) {
                s << " at " << engine->time() << " s";
                why = s.str();
            }
        }
    }
    bool untilQuestion(double seconds) {
        for (int f = 0; f < seconds * 60 && why.empty(); ++f) {
            if (questionOpen()) return true;
            step();
        }
        return questionOpen();
    }
    bool until(const std::function<bool()>& f, double seconds) {
        for (int i = 0; i < seconds * 60 && why.empty(); ++i) {
            if (f()) return true;
            step();
        }
        return f();
    }
    // The steps begun by the open question's countdown show on the bar, and nothing else
    // lowers it: the first at once, the next after each step wait of the run's own time.
    bool barIsTheQuestionsOwn() {
        double wait = openedSeconds / 100;
        int begun = std::min(100, 1 + static_cast<int>(std::floor((runTime() - openedRun + 1e-6) / wait)));
        return std::fabs(bar() - (1 - 0.01f * begun)) < 1e-4f;
    }
    // A tap on the pause control pressed in the next frame and released in the one after;
    // the pause then holds from the end of that second frame.
    void tapPause() {
        engine::ScreenRect r = engine::UiEvents::screenRect(at("UI/Run/PauseBtn"));
        float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
        engine->pointer().queue({engine::PointerEvent::Down, x, y});
        step();
        engine->pointer().queue({engine::PointerEvent::Up, x, y});
        step();
    }
};

std::string where(std::uint64_t seed, int q) { return "seed " + std::to_string(seed) + " question " + std::to_string(q); }


// Ten seconds of pause inside a question, by each way a child or a phone pauses: the bar
// stays where it was, the sums are put away, no end screen comes over the pause pop-up,
// and after Continue the question has exactly the time it had left.
TEST(QuestionClock, ATenSecondPauseInsideAQuestionLeavesTheBarWhereItWas) {
    enum Way { Control, Escape, Background };
    std::uint64_t seed = 700;
    for (Way way : {Control, Escape, Background})
        for (int into : {1, 60, 150, 280}) {  // frames into the question when the pause is asked
            SCOPED_TRACE("way " + std::to_string(way) + ", " + std::to_string(into) + " frames in");
            ClockRun c("city-calm", ++seed);
            c.startRun();
            ASSERT_TRUE(c.untilQuestion(30)) << c.why;
            c.step(into);
            platform::KeySwipes keys;
            if (way == Control) {
                c.tapPause();
            } else {
                if (way == Escape) keys.press(*c.engine, platform::KeySwipes::Key::Escape);
                if (way == Background) platform::goToBackground(*c.engine);
                c.step();
            }
            ASSERT_TRUE(c.up("UI/Run/PausePopUp"));
            float bar = c.bar();
            double leftAtPause = c.openedRun + c.openedSeconds - c.runTime();
            // The clock's tick stops with the clock: silent from the pause's frame on, and
            // never started again under the pop-up.
            auto& effects = *c.at("Audio/ClockAndObjAudioSource").get<engine::AudioSource>();
            auto ticking = [&] {
                const auto& v = effects.voices();
                return std::any_of(v.begin(), v.end(), [](const auto& x) { return x.clip->name == "clock"; });
            };
            int ticks = effects.playCount("clock");
            c.step(1);
            EXPECT_FALSE(ticking());
            c.step(599);
            EXPECT_FALSE(ticking());
            EXPECT_EQ(effects.playCount("clock"), ticks);
            EXPECT_EQ(c.bar(), bar);
            EXPECT_FALSE(c.ended());
            EXPECT_TRUE(c.questionOpen());
            if (way == Control) {
                ASSERT_TRUE(c.tap("UI/Run/PausePopUp/ContinueBtn"));
            } else {
                keys.press(*c.engine, platform::KeySwipes::Key::Escape);
                c.step();
            }
            ASSERT_FALSE(c.up("UI/Run/PausePopUp"));
            EXPECT_TRUE(c.up("UI/Run/QustionPopUp/LeftAnswerBtn"));
            double resumed = c.runTime();
            c.step(1);
            EXPECT_TRUE(ticking());  // and ticks again after Continue
            ASSERT_TRUE(c.until([&] { return c.ended(); }, 10)) << c.why;
            double took = c.runTime() - resumed;
            EXPECT_GE(took, leftAtPause - 1.0 / 60 - 1e-6);
            EXPECT_LE(took, leftAtPause + 1.0 / 60 + 1e-6);
            EXPECT_EQ(state::MainPlayer.RunEndReason, 2);
            EXPECT_EQ(c.why, "");
        }
}

// A pause tapped at every frame from five before a question opens to five after: the
// question waits, unanswered and complete, under the pause pop-up (it opens there, or after
// Continue), then has its whole time: left to run out it lasts exactly its time, answered
// truly in its last safe frame the run goes on.
TEST(QuestionClock, APauseAroundTheOpeningOfAQuestionLeavesItWhole) {
    for (const char* scene : {"city-calm", "city"})
        for (std::uint64_t seed : {801u, 802u, 803u}) {
            if (shortRuns() && seed > 801) break;
            // Where the question opens, unpaused.
            std::uint64_t opens = 0;
            {
                ClockRun c(scene, seed);
                c.startRun();
                ASSERT_TRUE(c.untilQuestion(30)) << scene << " " << seed << " " << c.why;
                opens = c.openedFrame;
            }
            for (int offset = -5; offset <= 5; ++offset)
                for (bool answer : {false, true}) {
                    SCOPED_TRACE(std::string(scene) + " seed " + std::to_string(seed) + ", pause " +
                                 std::to_string(offset) + " frames from the opening" + (answer ? ", answered" : ""));
                    ClockRun c(scene, seed);
                    c.startRun();
                    // The release, and so the pause, lands in the frame `offset` from the opening.
                    while (c.engine->frameCount() + 2 < opens + offset) c.step();
                    ASSERT_FALSE(c.ended());
                    c.tapPause();
                    ASSERT_TRUE(c.up("UI/Run/PausePopUp"));
                    ASSERT_EQ(c.engine->frameCount(), opens + offset);
                    c.step(8 * 60);
                    EXPECT_FALSE(c.ended());
                    if (c.questionOpen()) {
                        EXPECT_FALSE(c.runner().TrueQustion.empty());
                        EXPECT_TRUE(c.runner().RightSentence->text() == c.runner().TrueQustion ||
                                    c.runner().LeftSentence->text() == c.runner().TrueQustion);
                        EXPECT_GE(c.bar(), 0.99f - 0.01f * (offset > 0 ? offset / 3 + 1 : 0) - 1e-4f);
                    }
                    ASSERT_TRUE(c.tap("UI/Run/PausePopUp/ContinueBtn"));
                    ASSERT_TRUE(c.untilQuestion(30)) << c.why;
                    ASSERT_TRUE(c.barIsTheQuestionsOwn());
                    if (answer) {
                        c.step(c.framesLeft() - 1);
                        ASSERT_TRUE(c.questionOpen());
                        c.answer(c.trueIsRight());
                        c.step(120);
                        EXPECT_FALSE(c.ended());
                        EXPECT_EQ(state::Btns.MainWrongAnswers, 0);
                    } else {
                        ASSERT_TRUE(c.until([&] { return c.ended(); }, 10)) << c.why;
                        double took = c.runTime() - c.openedRun;
                        EXPECT_GE(took, c.openedSeconds - 1e-6);
                        EXPECT_LT(took, c.openedSeconds + 1.0 / 60);
                        EXPECT_EQ(state::MainPlayer.RunEndReason, 2);
                    }
                    EXPECT_EQ(c.why, "");
                }
        }
}

// The overlap case: a question answered at once (or a wrong side crashed into, revived by
// a heart and run back) leaves its countdown far from over when the next question opens.
// That countdown lowers the bar no more: at every speed stage, every skill and every pace
// of the clock the next question's bar is its own, frame by frame, and a true answer in its
// last safe frame goes on.
TEST(QuestionClock, AnAnsweredQuestionNeverShortensTheNext) {
    const float skills[] = {0, 0.0025f, 0.005f, 0.0075f, 0.01f, 0.0125f, 0.015f};
    std::uint64_t seed = 900;
    for (int stage : {1, 2, 3})
        for (float skill : skills) {
            ClockRun c("city-calm", ++seed);
            state::Btns.AvatarSkillValue = skill;
            c.startRun();
            engine::Random pick(seed);
            int questions = shortRuns() ? 6 : 20;
            int wrong = 0;
            for (int q = 0; q < questions; ++q) {
                SCOPED_TRACE("stage " + std::to_string(stage) + ", skill " + std::to_string(skill) + ", " +
                             where(seed, q));
                // Every speed stage from 5 to 14, held there.
                state::Gameplay.avatarMovmantSpeed = 5 + static_cast<float>(q / 2 % 10);
                state::MainPlayer.TimerTime = stage;
                ASSERT_TRUE(c.untilQuestion(25)) << c.why;
                if (q % 2 == 0) {
                    // Quick: a true answer, or a wrong one that a heart revives.
                    bool truly = q % 4 == 0;
                    if (!truly) state::MainPlayer.SaveMyLifeChance = 3;
                    c.step(pick.range(1, 7));
                    ASSERT_TRUE(c.questionOpen());
                    c.answer(c.trueIsRight() == truly);
                    if (!truly) ++wrong;
                    continue;
                }
                // The next one, under an answered countdown: its bar alone, to its last safe frame.
                for (int f = 0, last = c.framesLeft() - 1; f < last && c.why.empty(); ++f) {
                    ASSERT_TRUE(c.barIsTheQuestionsOwn()) << "frame " << f << ": bar " << c.bar() << " at " << c.runTime() - c.openedRun << " s, timer "
                                                   << state::MainPlayer.TimerTime << " skill " << state::Btns.AvatarSkillValue;
                    c.step();
                }
                ASSERT_TRUE(c.questionOpen());
                c.answer(c.trueIsRight());
                c.step();
                ASSERT_FALSE(c.ended()) << c.why;
            }
            EXPECT_EQ(state::Btns.MainWrongAnswers, wrong);
            EXPECT_FALSE(c.ended());
            EXPECT_EQ(c.why, "");
        }
}

// "A mix of all - Hard" for ten minutes over five seeds: levels beyond the tables ask their
// last rows, every kind is asked in every minute after the first, and no question repeats
// the sum just asked.
TEST(QuestionClock, TheHardMixKeepsAskingEveryKindForTenMinutes) {
    const int minutes = shortRuns() ? 3 : 10;
    bool pastTheTable = false;
    for (std::uint64_t seed : {1001u, 1002u, 1003u, 1004u, 1005u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ClockRun c("city-calm", seed);
        state::MainPlayer.GamplayChoose = 4;
        state::MainPlayer.MixDifficulty = 3;
        sim::Bot bot;
        bot.on = true;
        bot.delay = 0.5;
        c.startRun();
        std::vector<std::set<int>> kinds(minutes);
        std::string last;
        int asked = 0;
        bool wasOpen = false;
        for (int f = 0; f < minutes * 3600 && c.why.empty() && !c.ended(); ++f) {
            bot.beforeFrame(*c.engine);
            c.step();
            bool open = c.questionOpen();
            if (open && !wasOpen) {
                const std::string& t = c.runner().TrueQustion;
                ASSERT_FALSE(t.empty());
                ASSERT_NE(t, last) << "asked twice in a row at " << c.engine->time() << " s";
                last = t;
                int kind = t.find(" X ") != std::string::npos ? 2 : t.find("% of") != std::string::npos ? 3 : 1;
                kinds[std::min(minutes - 1, f / 3600)].insert(kind);
                ++asked;
            }
            wasOpen = open;
        }
        ASSERT_FALSE(c.ended()) << "the run ended at " << c.engine->time() << " s";
        EXPECT_EQ(c.why, "");
        for (int m = 1; m < minutes; ++m) EXPECT_EQ(kinds[m].size(), 3u) << "minute " << m + 1;
        EXPECT_GE(asked, 5 * minutes);
        pastTheTable = pastTheTable || c.runner().GamplayMax1 > 8;
    }
    // The sums' level went past its table's last row, where the mix used to repeat itself,
    // in some of the runs: how far it climbs depends on which kind comes last before each
    // raise, and so on the city's pace.
    if (minutes == 10) EXPECT_TRUE(pastTheTable);
}

}  // namespace question_clock
