// The city proves its design over many seeds, with a watchdog on every frame (never stuck,
// never off the road): true answers at every think time from one frame to the last safe
// frame always find the road going on, false ones always meet the closed side, pauses of
// any length outside a question end in a fair question, every kind of revival keeps the
// runner on the road with questions coming, the bot gets through the obstacles, the
// streets vary, and the scene stays the same size for an hour.
//
// NS_CITY_SEEDS sets how many seeds each cell of the tables runs (2 by default; the tables
// then cover 32 seeds each); NS_CITY_SEEDS=30 is the long sweep. NS_CITY_ANSWERS sets the
// true answers of a run (150), shorter for the sanitizer run of ./test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "Fixture.h"
#include "GameProcess.h"
#include "game/questions/MainPlayer.h"
#include "scene/City.h"
#include "shared/Bot.h"

using fixture::GameProcess;

namespace {

int fromEnv(const char* name, int otherwise) {
    const char* v = std::getenv(name);
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : otherwise;
}
int seedsPerCell() { return fromEnv("NS_CITY_SEEDS", 2); }
int answersPerRun() { return fromEnv("NS_CITY_ANSWERS", 150); }
// The sanitizer run asks for fewer answers: the other sweeps shrink with it.
bool shortRuns() { return answersPerRun() < 150; }

struct CityRun : GameProcess {
    sim::Bot dodger;  // swipes past obstacles; never answers (the test does)
    std::vector<scene::RoadArea*> roads;
    engine::Vec3 last;
    int still = 0;
    std::string why;  // what the watchdog saw, empty while all is well

    std::uint64_t seed;
    explicit CityRun(const char* scene, std::uint64_t seed_) : GameProcess(scene), seed(seed_) {
        engine->random().reseed(seed);
        frames(1);
        roads = engine->findComponents<scene::RoadArea>();
        dodger.delay = 1e9;
    }
    MainPlayer& runner() { return *gameplay().runner()->get<MainPlayer>(); }
    engine::Object& avatar() { return *gameplay().runner(); }
    bool questionOpen() { return state::Gameplay.QustionTime && runner().QustionTimePopUp->active(); }
    bool trueIsRight() { return runner().RightSentence->text == runner().TrueQustion; }
    bool ended() { return runner().LoseScreenPopUp->active(); }
    bool lastChance() { return runner().LastChancePopUp->active(); }
    void answer(bool right) { (right ? gameplay().RightAnswerBtn : gameplay().LeftAnswerBtn)->click(); }
    scene::RoadArea* lastRoad = nullptr;
    bool onRoad() {
        engine::Vec3 p = avatar().position();
        if (lastRoad && lastRoad->contains(p)) return true;
        for (auto* r : roads)
            if (r->contains(p)) return (lastRoad = r), true;
        return false;
    }
    // One frame under the watchdog: the runner stands on a street, a junction or the lobby
    // street, and it moves unless a question, a pop-up, the pause, an advertisement, the
    // revival turn or the end of the run explains why not.
    void step(int n = 1) {
        for (int k = 0; k < n && why.empty(); ++k) {
            // An advertisement on screen is watched to the end, as a player does.
            if (engine->suspended()) engine->ads().player.finish();
            dodger.beforeFrame(*engine);
            frames(1);
            engine::Vec3 p = avatar().position();
            if (!onRoad() && !ended()) {
                std::ostringstream s;
                s << "off the road at (" << p.x << ", " << p.z << ") at " << engine->time() << " s";
                why = s.str();
            }
            bool moved = std::fabs(p.x - last.x) + std::fabs(p.z - last.z) > 1e-5f;
            last = p;
            bool explained = questionOpen() || lastChance() || ended() || gameplay().PausePopUp->active() ||
                             engine->suspended();
            still = moved || explained ? 0 : still + 1;
            if (still > 60) {
                std::ostringstream s;
                s << "stuck at (" << p.x << ", " << p.z << ") at " << engine->time() << " s, speed "
                  << state::Gameplay.avatarMovmantSpeed;
                why = s.str();
            }
        }
    }
    // Runs until a question opens; false if none opened within the limit.
    bool untilQuestion(double seconds) {
        for (int f = 0; f < seconds * 60 && why.empty(); ++f) {
            if (questionOpen()) return true;
            step();
        }
        return questionOpen();
    }
    // The frames of a question's countdown: it ends at the first frame at or after its 100
    // step waits.
    static int questionFrames() {
        float base = state::MainPlayer.TimerTime == 1 ? 0.05f : state::MainPlayer.TimerTime == 2 ? 0.04f : 0.03f;
        double wait = state::Btns.AvatarSkillValue + base;
        return static_cast<int>(std::ceil(100 * wait * 60 - 1e-4));
    }
    // Waits `frames` frames into the open question (the last safe moment is one frame
    // before its countdown's last wait ends) and answers it truly.
    void answerTrulyAfter(int frames) {
        step(std::max(frames, 0));
        if (questionOpen()) answer(trueIsRight());
    }
};

std::string where(std::uint64_t seed, int q) {
    return "seed " + std::to_string(seed) + " question " + std::to_string(q);
}

}  // namespace

// Think times in frames; 0 stands for the last safe frame of each question, -1 for a think
// time drawn anew for every question between one frame and the last safe frame.
void trueAnswersFindTheRoad(const char* scene, std::uint64_t seed) {
    const int thinks[] = {1, 6, 18, 30, 60, 120, 0, -1};
    for (int think : thinks)
        for (int k = 0; k < seedsPerCell(); ++k) {
            CityRun c(scene, ++seed);
            state::Btns.AvatarSkillValue = seed % 2 ? 0.015f : 0;  // with and without the longest questions
            c.startRun();
            c.dodger.on = std::string(scene) == "city";
            // Every speed stage from 5 to 14, as a run reaches it or a pause adds a schedule.
            float speed = 5 + static_cast<float>(seed % 10);
            engine::Random pick(seed);
            int right = state::Btns.MainStatsCorrectAnswers;
            for (int q = 0; q < answersPerRun(); ++q) {
                ASSERT_TRUE(c.untilQuestion(25)) << scene << " think " << think << " " << where(seed, q) << " " << c.why;
                state::Gameplay.avatarMovmantSpeed = speed;  // held there: the schedule would go on
                ASSERT_EQ(state::Btns.MainStatsCorrectAnswers, right + (q > 0 ? 1 : 0))
                    << "a sensor did not count the last answer once, " << scene << " " << where(seed, q);
                right = state::Btns.MainStatsCorrectAnswers;
                int last = CityRun::questionFrames() - 1;
                int wait = think > 0 ? think : think == 0 ? last : pick.range(1, last);
                c.answerTrulyAfter(wait - 1);
                ASSERT_EQ(state::Btns.MainWrongAnswers, 0) << scene << " think " << think << " " << where(seed, q);
                ASSERT_FALSE(c.ended()) << scene << " think " << think << " " << where(seed, q);
            }
            EXPECT_EQ(c.why, "") << scene << " seed " << seed;
        }
}

TEST(City, TrueAnswersAtEveryThinkTimeAndSpeedAlwaysFindTheRoad) { trueAnswersFindTheRoad("city", 100); }
TEST(City, TrueAnswersAtEveryThinkTimeAndSpeedAlwaysFindTheRoadWithoutObstacles) {
    trueAnswersFindTheRoad("city-calm", 200);
}

TEST(City, FalseAnswersMeetTheClosedSideWithinTwoSeconds) {
    for (std::uint64_t seed = 1; seed <= (shortRuns() ? 4u : 12u); ++seed) {
        CityRun c("city-calm", seed);
        state::MainPlayer.SaveMyLifeChance = 3;  // each crash spends a heart and runs on
        c.startRun();
        for (int q = 0; q < 12; ++q) {
            ASSERT_TRUE(c.untilQuestion(25)) << where(seed, q) << " " << c.why;
            int wrong = state::Btns.MainWrongAnswers;
            bool lie = q % 3 == 0;
            c.step(30);
            c.answer(lie ? !c.trueIsRight() : c.trueIsRight());
            if (!lie) continue;
            int f = 0;
            while (state::Btns.MainWrongAnswers == wrong && f < 120) {
                c.step();
                ++f;
            }
            ASSERT_LT(f, 120) << "no crash after a false answer, " << where(seed, q) << " at "
                              << c.avatar().position().x << ", " << c.avatar().position().z;
            c.step(40);  // the revival turn carries the runner across onto the open road
            state::MainPlayer.SaveMyLifeChance = 3;
        }
        EXPECT_EQ(c.why, "") << "seed " << seed;
    }
}

TEST(City, APauseOfAnyLengthOutsideAQuestionEndsInAFairQuestion) {
    // 0: pause and continue ten times in a row, a frame each, as an impatient child does.
    std::uint64_t seed = 300;
    for (int pause : {2, 8, 20, 60, 0})
        for (int k = 0; k < 4 * seedsPerCell(); ++k) {
            // Without obstacles: a crash there would be a fair end, and this is about pauses.
            CityRun c("city-calm", ++seed);
            c.startRun();
            engine::Random pick(seed);
            for (int q = 0; q < (shortRuns() ? 5 : 12); ++q) {
                ASSERT_TRUE(c.untilQuestion(25)) << "pause " << pause << " " << where(seed, q) << " " << c.why;
                c.answerTrulyAfter(pick.range(1, 90));
                ASSERT_EQ(state::Btns.MainWrongAnswers, 0) << "pause " << pause << " " << where(seed, q);
                ASSERT_LE(state::Gameplay.avatarMovmantSpeed, 14.0f) << "pause " << pause << " " << where(seed, q);
                if (q % 3 != 1) continue;
                // Somewhere in the stretch after the answer, never inside a question.
                c.step(pick.range(1, 200));
                if (c.questionOpen()) continue;
                for (int tap = 0; tap < (pause ? 1 : 10); ++tap) {
                    ASSERT_TRUE(c.click("UI/Run/PauseBtn")) << "pause " << pause << " " << where(seed, q);
                    c.step(pause ? pause * 60 : 1);
                    ASSERT_FALSE(c.ended()) << "pause " << pause << " " << where(seed, q);
                    ASSERT_TRUE(c.click("UI/Run/PausePopUp/ContinueBtn")) << "pause " << pause << " " << where(seed, q);
                    if (!pause) c.step(1);
                }
            }
            EXPECT_EQ(c.why, "") << "pause " << pause << " seed " << seed;
        }
}

TEST(City, EveryRevivalKeepsTheRunnerOnTheRoadWithQuestionsComing) {
    // LastMomentAd: the slowest way to a revival. At the start speed with the longest
    // question, the crash's question is answered at its last frame and the revive
    // advertisement is taken in the last frame of the last chance.
    enum Kind { ExtraLife, ReviveAd, LastMomentAd };
    enum Crash { Obstacle, Barrier };
    std::uint64_t seed = 500;
    for (Kind kind : {ExtraLife, ReviveAd, LastMomentAd})
        for (Crash crash : {Obstacle, Barrier})
            for (bool swipes : {false, true})
                for (int k = 0; k < 2 * seedsPerCell(); ++k) {
                    ++seed;
                    std::string cell = std::string(kind == ExtraLife ? "extra life"
                                                   : kind == ReviveAd ? "revive ad"
                                                                      : "revive ad at the last moment") +
                                       ", " +
                                       (crash == Obstacle ? "obstacle" : "barrier") +
                                       (swipes ? ", swipes in the turn" : "") + ", seed " + std::to_string(seed);
                    CityRun c("city", seed);
                    bool late = kind == LastMomentAd;
                    if (late) state::Btns.AvatarSkillValue = 0.015f;
                    c.startRun();
                    c.dodger.on = true;
                    float speed = late ? 5 : 5 + static_cast<float>(seed % 10);
                    // Play truly until the crash: at a question's closed side, or into the
                    // obstacles of a street where the runner stops dodging.
                    int wrong = 0;
                    bool crashed = false;
                    for (int q = 0; q < 40 && !crashed; ++q) {
                        ASSERT_TRUE(c.untilQuestion(25)) << cell << " " << c.why;
                        state::Gameplay.avatarMovmantSpeed = speed;
                        if (kind == ExtraLife) state::MainPlayer.SaveMyLifeChance = 3;
                        bool lie = crash == Barrier && q >= 2;
                        c.step(late && q >= 2 ? CityRun::questionFrames() - 2 : static_cast<int>(seed % 40));
                        c.answer(lie ? !c.trueIsRight() : c.trueIsRight());
                        c.dodger.on = !(crash == Obstacle && q >= 2);
                        for (int f = 0; f < 60 * 20 && !c.questionOpen() && c.why.empty(); ++f) {
                            // Swipes on the way to the crash: a lane change the turn may cut short.
                            if ((lie && f == 12) || (!c.dodger.on && f % 14 == 0)) {
                                c.engine->pointer().queue({engine::PointerEvent::Down, 540, 300});
                                c.step();
                                c.engine->pointer().queue({engine::PointerEvent::Up, f % 28 ? 240.0f : 840.0f, 300});
                            }
                            c.step();
                            if (state::Btns.MainWrongAnswers > wrong) {
                                crashed = true;
                                break;
                            }
                        }
                    }
                    ASSERT_TRUE(crashed) << cell << " " << c.why;
                    if (kind != ExtraLife) {
                        for (int f = 0; f < 30 && !c.lastChance(); ++f) c.step();
                        ASSERT_TRUE(c.lastChance()) << cell;
                        // At the last moment: the last frame of the bar's hundred steps of
                        // 0.025 s, two frames each.
                        c.step(late ? 2 * 100 - 1 : 10);
                        ASSERT_TRUE(c.click("UI/Run/LastChancePopUp/ReviveBtn")) << cell;
                        for (int f = 0; f < 5 && !c.engine->suspended(); ++f) c.step();
                        ASSERT_TRUE(c.engine->suspended()) << "no advertisement, " << cell;
                        c.engine->ads().player.finish();
                        c.step();
                        ASSERT_FALSE(c.ended()) << "a revival taken and the run ended too, " << cell;
                    }
                    // Swipes low on the screen, below the pop-ups' buttons.
                    if (swipes)  // swipes to one side all through the turn
                        for (int f = 0; f < 24; f += 2) {
                            c.engine->pointer().queue({engine::PointerEvent::Down, 540, 300});
                            c.step();
                            c.engine->pointer().queue({engine::PointerEvent::Up, 840, 300});
                            c.step();
                        }
                    c.dodger.on = true;
                    // Swipes to that side after the turn too: the lanes must still end at the road's edge.
                    for (int s = 0; s < 3; ++s) {
                        c.engine->pointer().queue({engine::PointerEvent::Down, 540, 300});
                        c.step();
                        c.engine->pointer().queue({engine::PointerEvent::Up, 840, 300});
                        c.step(25);
                    }
                    // The first question comes within 15 s, or the run ends by the rules; then
                    // the next ones come as usual (a through street at speed 5 takes 22 s).
                    for (int q = 0; q < 4 && !c.ended(); ++q) {
                        bool open = false;
                        for (int f = 0; f < (q ? 25 : 15) * 60 && c.why.empty() && !c.ended(); ++f) {
                            if ((open = c.questionOpen())) break;
                            c.step();
                        }
                        if (c.ended()) break;
                        ASSERT_TRUE(open) << "no question " << q << " in time after the revival, " << cell << " " << c.why;
                        c.answerTrulyAfter(20);
                    }
                    EXPECT_EQ(c.why, "") << cell;
                }
}

TEST(City, APauseAtAnyMomentOfARevivalNeverLeavesTheRunnerStanding) {
    // The pause control is tapped in every other frame from the first frame of the revival
    // (the crash with an extra life, the end of the advertisement) to past its half turn,
    // held for a moment or for seconds: the runner stands while the pop-up is up and runs
    // on after Continue.
    enum Kind { ExtraLife, ReviveAd };
    std::uint64_t seed = 700;
    for (Kind kind : {ExtraLife, ReviveAd})
        for (int at = 0; at <= 26; at += 2)
            for (int hold : {2, 90}) {
                ++seed;
                std::string cell = std::string(kind == ExtraLife ? "extra life" : "revive ad") + ", pause " +
                                   std::to_string(at) + " frames in, held " + std::to_string(hold) + ", seed " +
                                   std::to_string(seed);
                CityRun c("city-calm", seed);
                c.startRun();
                ASSERT_TRUE(c.untilQuestion(25)) << cell;
                c.answerTrulyAfter(20);
                ASSERT_TRUE(c.untilQuestion(25)) << cell;
                if (kind == ExtraLife) state::MainPlayer.SaveMyLifeChance = 3;
                c.step(20);
                c.answer(!c.trueIsRight());
                for (int f = 0; f < 120 && state::Btns.MainWrongAnswers == 0; ++f) c.step();
                ASSERT_EQ(state::Btns.MainWrongAnswers, 1) << cell;
                if (kind == ReviveAd) {
                    for (int f = 0; f < 30 && !c.lastChance(); ++f) c.step();
                    ASSERT_TRUE(c.click("UI/Run/LastChancePopUp/ReviveBtn")) << cell;
                    for (int f = 0; f < 5 && !c.engine->suspended(); ++f) c.step();
                    ASSERT_TRUE(c.engine->suspended()) << "no advertisement, " << cell;
                    c.engine->ads().player.finish();
                }
                c.step(at);
                if (c.click("UI/Run/PauseBtn")) {
                    c.step(1);
                    engine::Vec3 p = c.avatar().position();
                    c.step(hold);
                    engine::Vec3 q = c.avatar().position();
                    EXPECT_LT(std::fabs(q.x - p.x) + std::fabs(q.z - p.z), 1e-4f) << "ran under the pause pop-up, " << cell;
                    ASSERT_TRUE(c.click("UI/Run/PausePopUp/ContinueBtn")) << cell;
                }
                c.step(120);  // the watchdog sees a runner left standing
                EXPECT_GT(state::Gameplay.avatarMovmantSpeed, 0.0f) << cell;
                EXPECT_EQ(c.why, "") << cell;
            }
}

TEST(City, TheBotSurvives50QuestionsWithObstacles) {
    for (std::uint64_t seed = 1; seed <= (shortRuns() ? 3u : 8u); ++seed) {
        CityRun c("city", seed);
        sim::Bot bot;
        bot.on = true;
        bot.delay = 1.0;
        c.startRun();
        for (int f = 0; f < 60 * 600 && bot.answered() < 50; ++f) {
            bot.beforeFrame(*c.engine);
            c.step();
            ASSERT_EQ(state::Btns.MainWrongAnswers, 0) << "seed " << seed << " after " << bot.answered() << " answers";
        }
        EXPECT_GE(bot.answered(), 50) << "seed " << seed;
        EXPECT_GT(state::Btns.TotalCoins, 0);
        EXPECT_EQ(c.why, "") << "seed " << seed;
    }
}

TEST(City, StreetsVaryAndEveryJunctionIsReachedAlongBothAxes) {
    CityRun c("city-calm", 7);
    std::set<int> lengths;
    for (auto* r : c.roads)
        if (r->object().name().rfind("Street", 0) == 0)
            lengths.insert(static_cast<int>(std::lround(2 * std::max(r->half.x, r->half.z))));
    EXPECT_GE(lengths.size(), 3u);

    c.startRun();
    // Junction: the axes it was reached along, on the way to a question there or straight on.
    // The run ends early once every junction has been reached both ways.
    std::map<std::string, std::set<char>> axes;
    auto allSeen = [&] {
        std::size_t both = 0;
        for (auto& [name, seen] : axes) both += seen.size() == 2;
        return both >= 12;
    };
    auto heading = [&](bool& x, bool& z) {
        float yaw = c.avatar().yaw();
        x = std::fabs(std::sin(yaw * 3.14159265f / 180)) > 0.9f;
        z = std::fabs(std::cos(yaw * 3.14159265f / 180)) > 0.9f;
    };
    for (int q = 0; q < 400 && !allSeen(); ++q) {
        for (int f = 0; f < 25 * 60 && !c.questionOpen() && c.why.empty(); ++f) {
            c.step();
            float yaw = c.avatar().yaw();
            bool x = std::fabs(std::sin(yaw * 3.14159265f / 180)) > 0.9f, z = std::fabs(std::cos(yaw * 3.14159265f / 180)) > 0.9f;
            engine::Vec3 p = c.avatar().position();
            for (auto* r : c.roads)
                if ((x || z) && r->object().name().rfind("Junction", 0) == 0 && r->contains(p))
                    axes[r->object().name()].insert(x ? 'x' : 'z');
        }
        ASSERT_TRUE(c.questionOpen()) << "question " << q << " " << c.why;
        // A question opens on the way into its junction, sometimes a frame before the
        // runner stands on it (the through junctions' markers lie farther out): the
        // junction nearest to it is reached along the runner's heading.
        {
            bool x = false, z = false;
            heading(x, z);
            engine::Vec3 p = c.avatar().position();
            scene::RoadArea* nearest = nullptr;
            float best = 8;
            for (auto* r : c.roads) {
                if (r->object().name().rfind("Junction", 0) != 0) continue;
                engine::Vec3 k = r->object().position();
                float d = std::fabs(p.x - k.x) + std::fabs(p.z - k.z);
                if (d < best) best = d, nearest = r;
            }
            if (nearest && (x || z)) axes[nearest->object().name()].insert(x ? 'x' : 'z');
        }
        state::Gameplay.avatarMovmantSpeed = 14;
        c.answerTrulyAfter(1);
    }
    int junctions = 0;
    for (auto* r : c.roads)
        if (r->object().name().rfind("Junction", 0) == 0) {
            ++junctions;
            EXPECT_EQ(axes[r->object().name()].size(), 2u)
                << r->object().name() << " " << (axes[r->object().name()].count('x') ? "x" : "z");
        }
    EXPECT_GE(junctions, 12);
    EXPECT_EQ(c.why, "");
}

TEST(City, AnHourOfPlayKeepsTheSceneTheSameSize) {
    CityRun c("city", 5);
    sim::Bot bot;
    bot.on = true;
    std::size_t start = c.engine->objectCount(), most = 0, mostEarly = 0;
    for (int minute = 0; minute < 60; ++minute) {
        if (!state::MainPlayer.GameStarted) c.startRun();
        for (int f = 0; f < 3600; ++f) {
            if (c.engine->suspended()) c.engine->ads().player.finish();
            if (c.runner().LoseScreenPopUp->active()) c.btns().RestartGame();
            bot.beforeFrame(*c.engine);
            c.frames(1);
        }
        most = std::max(most, c.engine->objectCount());
        if (minute == 9) mostEarly = most;
    }
    // Coin packs (six objects each, 15 s) and pedestrians come and go; nothing piles up.
    EXPECT_LE(most, start + 150);
    EXPECT_LE(most, mostEarly + 60);
    EXPECT_GE(bot.answered(), 300);
}

TEST(City, SceneErrorsAreOneLogLineNamingTheObject) {
    struct Case {
        std::vector<float> columns, rows;
        std::string expected;
        int lines;  // one per object at fault
    };
    for (const Case& k : {Case{{48, 20, 52}, {50, 54}, "_1E is 20 units long, too short for its chain triggers", 3},
                          Case{{48, 56}, {}, " has no way on for a runner heading ", 5}}) {
        scene::CityOptions options;
        options.columnGaps = k.columns;
        options.rowGaps = k.rows;
        fixture::World w([&](engine::Engine& e) { scene::buildCity(e, options); });
        int found = 0;
        for (std::string_view line : w.engine.log().lines())
            found += line.rfind("city: ", 0) == 0 && line.find(k.expected) != std::string::npos;
        EXPECT_EQ(found, k.lines) << k.expected;
    }
}

