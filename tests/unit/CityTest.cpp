// The city proves its design over many seeds, with a watchdog on every frame (never stuck,
// never off the road): true answers at every think time from one frame to the last safe
// frame always find the road going on, false ones always meet the closed side, pauses of
// any length outside a question end in a fair question, every kind of revival keeps the
// runner on the road with questions coming, the bot gets through the obstacles, the
// streets vary, and the scene stays the same size for an hour. A child who swipes and
// jumps at any moment (one swipe at every frame before a question, a jump at every frame
// around a revival's question, swipes at random all through a run, after browsing the shop,
// swipes all the time, pauses between swipes) is treated as fairly, and nothing but the
// game's rules takes the runner out.
//
// NS_CITY_SEEDS sets how many seeds each cell of the tables runs (2 by default; the tables
// then cover 32 seeds each); NS_CITY_SEEDS=30 is the long sweep (about 80 s for all of
// them). NS_CITY_ANSWERS sets the true answers of a run (150), shorter for the sanitizer
// run of ./test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    bool trueIsRight() { return runner().RightSentence->text() == runner().TrueQustion; }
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
    // A child's swipe low on the screen, below the pop-ups' controls: right (1), left (-1)
    // or up, a jump (0). Pressed in this frame, released in the next.
    void swipe(int dir) {
        engine->pointer().queue({engine::PointerEvent::Down, 540, 300});
        step();
        engine->pointer().queue({engine::PointerEvent::Up, 540.0f + 300.0f * static_cast<float>(dir),
                                 dir ? 300.0f : 600.0f});
    }
    // Whether the runner touches a shown volume of that tag (a crash's cause).
    bool touching(const std::string& tag) {
        engine::Aabb me = avatar().volumes().front()->bounds();
        me.min = me.min - engine::Vec3{0.25f, 0.25f, 0.25f};
        me.max = me.max + engine::Vec3{0.25f, 0.25f, 0.25f};
        for (engine::Component* k : engine->components())
            if (auto* v = dynamic_cast<engine::Volume*>(k);
                v && v->object().tag == tag && v->object().active() && v->bounds().overlaps(me))
                return true;
        return false;
    }
    // How far before the centre of the nearest junction the runner stands, along its
    // heading, and that junction's name.
    float beforeJunction(std::string* name = nullptr) {
        engine::Vec3 p = avatar().position();
        float yaw = avatar().yaw() * 3.14159265f / 180;
        engine::Vec3 fwd{std::sin(yaw), 0, std::cos(yaw)};
        float best = 1e9f, along = 1e9f;
        for (auto* r : roads) {
            if (r->object().name().rfind("Junction", 0) != 0) continue;
            engine::Vec3 k = r->object().position();
            float d = std::fabs(p.x - k.x) + std::fabs(p.z - k.z);
            if (d >= best) continue;
            best = d;
            along = (k.x - p.x) * fwd.x + (k.z - p.z) * fwd.z;
            if (name) *name = r->object().name();
        }
        return along;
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
                            // The crash may come in the swipe's own frame: the last chance is
                            // timed from the crash's frame.
                            if (state::Btns.MainWrongAnswers == wrong) c.step();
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
    for (const Case& k : {Case{{25, 10, 25}, {24, 25}, "_1E is 10 units long, too short for its chain triggers", 3},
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


namespace {

// Plays a run truly, `think` frames into each question, until question `q` opens; false if
// a question did not come in time. The city's own dodger swipes past obstacles in `city`.
bool playTo(CityRun& c, int q, int think = 20) {
    c.startRun();
    c.dodger.on = c.sceneName == "city";
    for (int k = 0; k < q; ++k) {
        if (!c.untilQuestion(25)) return false;
        c.answerTrulyAfter(think);
    }
    return c.untilQuestion(25);
}

// Questions open at their junction: about 1.7 units before its centre (farther out at the
// two through junctions, a little nearer from a revival's own marker), never at a side
// street's marker.
void expectAtItsJunction(CityRun& c, const std::string& cell) {
    std::string junction;
    float before = c.beforeJunction(&junction);
    bool through = junction == "Junction0_1" || junction == "Junction2_2";
    if (through && before > 3.0f) {
        EXPECT_LE(before, 3.8f) << junction << " " << cell;
    } else {
        EXPECT_GE(before, 1.5f) << junction << " " << cell;
        EXPECT_LE(before, 2.3f) << junction << " " << cell;
    }
}

}  // namespace

// One swipe (right, left or a jump, in turn) released at every frame from 40 frames before
// a question opens to the end of its turn (answered 20 frames in, nine frames of turn), in
// both scenes, at the first corner in the city: the question opens at its junction from the
// runner's own road, and the true answer runs on (the sensor of the open side counts it, no
// barrier in the way). About 0.2 s a seed for both scenes.
TEST(City, OneSwipeAtEveryFrameFromBeforeAQuestionToItsTurnLeavesItFair) {
    std::uint64_t seed = 900;
    for (const char* scene : {"city", "city-calm"})
        for (int k = 0; k < seedsPerCell(); ++k) {
            ++seed;
            std::uint64_t opens = 0;
            {
                CityRun ref(scene, seed);
                ASSERT_TRUE(playTo(ref, 1)) << scene << " seed " << seed << " " << ref.why;
                opens = ref.engine->frameCount();
            }
            for (int at = -40; at <= 30; ++at) {
                std::string cell = std::string(scene) + " seed " + std::to_string(seed) + ", released " +
                                   std::to_string(at) + " frames from the opening";
                CityRun c(scene, seed);
                ASSERT_TRUE(playTo(c, 0)) << cell << " " << c.why;
                c.answerTrulyAfter(20);
                // The swipe is released in frame opens + at; the question is answered truly
                // 20 frames after it opens.
                bool swiped = false, answered = false;
                std::uint64_t openedAt = 0;
                for (int f = 0; f < 60 * 30 && c.why.empty() && !(swiped && answered); ++f) {
                    std::uint64_t now = c.engine->frameCount();
                    if (!swiped && now + 2 >= opens + at) {
                        c.swipe((at % 3 + 3) % 3 - 1);
                        swiped = true;
                    } else if (c.questionOpen() && !answered) {
                        if (!openedAt) {
                            openedAt = now;
                            expectAtItsJunction(c, cell);
                        }
                        if (now >= openedAt + 20) {
                            c.answer(c.trueIsRight());
                            answered = true;
                        }
                    }
                    c.step();
                }
                ASSERT_TRUE(swiped && answered) << cell << " " << c.why;
                c.step(180);
                EXPECT_EQ(state::Btns.MainStatsCorrectAnswers, 2) << cell;  // both answers counted once
                EXPECT_EQ(state::Btns.MainWrongAnswers, 0) << cell;
                EXPECT_FALSE(c.ended()) << cell;
                EXPECT_EQ(c.why, "") << cell;
            }
        }
}

// A child who swipes and jumps at random every 8 to 240 frames all through the run (on
// the way, in questions, in turns and in revivals) with think times drawn anew for every
// question: every true answer finds the road; the only crashes are the child's lies
// (one question in five, spending the extra life) and, in `city`, obstacles; the run never
// leaves the road and never stands. About 0.05 s a seed in both scenes.
TEST(City, ASwipingChildIsTreatedFairly) {
    std::uint64_t seed = 1100;
    for (const char* scene : {"city-calm", "city"})
        for (int k = 0; k < seedsPerCell(); ++k) {
            ++seed;
            std::string cell = std::string(scene) + " seed " + std::to_string(seed);
            CityRun c(scene, seed);
            c.startRun();
            c.dodger.on = std::string(scene) == "city";
            engine::Random pick(seed);
            int nextSwipe = pick.range(8, 241), think = -1, questions = 0, lies = 0, obstacles = 0;
            int lieSince = -1;  // frames since the last lie, while its crash is due
            bool lie = false;
            state::MainPlayer.SaveMyLifeChance = 3;
            for (int f = 0; f < 60 * 60 * 4 && (questions < (shortRuns() ? 10 : 20) || lieSince >= 0) && c.why.empty(); ++f) {
                int wrong = state::Btns.MainWrongAnswers;  // a swipe steps a frame too
                if (--nextSwipe <= 0) {
                    c.swipe(pick.range(-1, 2));
                    nextSwipe = pick.range(8, 241);
                }
                if (c.questionOpen() && think < 0) {
                    ++questions;
                    think = pick.range(1, CityRun::questionFrames() - 1);
                    lie = questions % 5 == 0;
                }
                if (think > 0 && --think == 0 && c.questionOpen()) {
                    c.answer(lie ? !c.trueIsRight() : c.trueIsRight());
                    if (lie) lieSince = 0, ++lies;
                }
                if (!c.questionOpen()) think = -1;
                c.step();
                if (lieSince >= 0) ++lieSince;
                if (state::Btns.MainWrongAnswers > wrong) {
                    if (lieSince >= 0 && lieSince < 150) {
                        lieSince = -1;
                    } else {
                        ASSERT_TRUE(c.dodger.on && c.touching("Obstecle"))
                            << "a crash after a true answer at (" << c.avatar().position().x << ", "
                            << c.avatar().position().z << "), " << cell << ", question " << questions;
                        ++obstacles;
                    }
                }
                ASSERT_FALSE(lieSince >= 150) << "a lie that met no closed side, " << cell;
                if (!c.lastChance() && !c.ended()) state::MainPlayer.SaveMyLifeChance = 3;
                ASSERT_FALSE(c.ended()) << cell << ", question " << questions;
            }
            EXPECT_GE(questions, shortRuns() ? 10 : 20) << cell;
            EXPECT_EQ(state::Btns.MainWrongAnswers, lies + obstacles) << cell;
            EXPECT_EQ(c.why, "") << cell;
        }
}

// After an obstacle crash the revival runs the runner back to the junction it came from,
// where a question of its own opens. A jump released at every frame from 24 frames before
// that question opens to 4 after, at speeds 5, 9 and 14: the jump stands with the
// question, and the true answer runs on (before, at 14 the jump carried the runner into
// the barrier of its own earlier corner). About 0.3 s a seed for the three
// speeds.
TEST(City, AJumpAtEveryFrameAroundARevivalsQuestionLeavesItFair) {
    std::uint64_t seed = 1300;
    for (float speed : {5.0f, 9.0f, 14.0f})
        for (int k = 0; k < seedsPerCell(); ++k) {
            ++seed;
            // Plays truly without dodging until an obstacle crash with the extra life; runs on
            // until the revival's question. Returns its frame.
            auto toRevivalQuestion = [&](CityRun& c, std::uint64_t stopAt) -> std::uint64_t {
                // Stops early, one frame before `stopAt`, if that comes first.
                c.startRun();
                c.dodger.on = true;
                for (int q = 0; q < 40; ++q) {
                    if (!c.untilQuestion(25)) return 0;
                    state::Gameplay.avatarMovmantSpeed = speed;
                    state::MainPlayer.SaveMyLifeChance = 3;
                    c.answerTrulyAfter(10);
                    c.dodger.on = false;
                    for (int f = 0; f < 60 * 20 && !c.questionOpen() && c.why.empty(); ++f) {
                        if (c.engine->frameCount() + 1 == stopAt) return stopAt;
                        c.step();
                        if (state::Btns.MainWrongAnswers > 0) {
                            c.dodger.on = true;
                            for (int g = 0; g < 60 * 10 && !c.questionOpen() && c.why.empty(); ++g) {
                                if (c.engine->frameCount() + 1 == stopAt) return stopAt;
                                c.step();
                            }
                            return c.questionOpen() ? c.engine->frameCount() : 0;
                        }
                    }
                }
                return 0;
            };
            std::uint64_t opens = 0;
            {
                CityRun ref("city", seed);
                opens = toRevivalQuestion(ref, 0);
                ASSERT_GT(opens, 0u) << "no revival's question, speed " << speed << " seed " << seed << " " << ref.why;
            }
            for (int at = -24; at <= 4; ++at) {
                std::string cell = "speed " + std::to_string(static_cast<int>(speed)) + " seed " +
                                   std::to_string(seed) + ", jump released " + std::to_string(at) +
                                   " frames from the opening";
                CityRun c("city", seed);
                std::uint64_t stopAt = opens + at - 1;  // the press; the release is a frame later
                ASSERT_GT(toRevivalQuestion(c, stopAt), 0u) << cell << " " << c.why;
                while (c.engine->frameCount() + 1 < stopAt && c.why.empty()) c.step();
                ASSERT_EQ(c.engine->frameCount() + 1, stopAt) << cell << " " << c.why;
                c.swipe(0);
                if (!c.questionOpen()) ASSERT_TRUE(c.untilQuestion(10)) << cell << " " << c.why;
                expectAtItsJunction(c, cell);
                c.answerTrulyAfter(20);
                c.step(60);  // through the turn and onto the open arm, short of its obstacles
                EXPECT_EQ(state::Btns.MainWrongAnswers, 1) << cell;
                EXPECT_EQ(c.why, "") << cell;
            }
        }
}

// The shop browsed to another avatar (one, five or all seventeen steps on) and closed
// without choosing, then quick swipes: the lanes still end at the road's edges, because the
// swipe input guards the avatar that runs. About 0.01 s a seed.
TEST(City, BrowsingTheShopThenSwipingQuicklyKeepsTheRunnerOnTheRoad) {
    std::uint64_t seed = 1500;
    for (int browse : {1, 5, 17})
        for (int k = 0; k < seedsPerCell(); ++k) {
            ++seed;
            std::string cell = "browsed " + std::to_string(browse) + ", seed " + std::to_string(seed);
            CityRun c("city-calm", seed);
            ASSERT_TRUE(c.click("UI/Menu/MainMenuBtns/ShopBtn")) << cell;
            c.frames(20);
            for (int b = 0; b < browse; ++b) {
                ASSERT_TRUE(c.click("UI/ShopPopUp/RightArrowBtn")) << cell;
                c.frames(20);
            }
            ASSERT_TRUE(c.click("UI/ShopPopUp/CloseBtn")) << cell;
            c.frames(20);
            ASSERT_NE(state::Btns.avatrChooseNum, state::Btns.PlayingAvatarNum) << cell;
            c.startRun();
            engine::Random pick(seed);
            int dir = 1;
            for (int q = 0; q < 4 && c.why.empty(); ++q) {
                // Right, left 14 frames later, right...: then swipes 8 to 30 frames apart.
                for (int s = 0; s < 12 && !c.questionOpen() && c.why.empty(); ++s) {
                    c.swipe(dir);
                    dir = pick.range(0, 4) ? -dir : dir;
                    c.step(s < 3 ? 14 : pick.range(8, 31));
                }
                ASSERT_TRUE(c.untilQuestion(25)) << cell << " question " << q << " " << c.why << (c.ended() ? " ended" : "") << " wrong " << state::Btns.MainWrongAnswers << " at " << c.avatar().position().x << ", " << c.avatar().position().z << " t " << c.engine->time();
                c.answerTrulyAfter(pick.range(1, 60));
            }
            EXPECT_EQ(state::Btns.MainWrongAnswers, 0) << cell;
            EXPECT_EQ(c.why, "") << cell;
        }
}

// A runner that strays off the road to the north of the lobby street walks into the crowd's
// remover: it stays in the scene (the remover takes the street's characters only) and the
// run ends by the game's rules, at the city's wall, with no memory fault (the sanitizer run
// of ./test runs this too).
TEST(City, TheCrowdsRemoverNeverTakesTheRunner) {
    CityRun c("city", 1);
    c.startRun();
    c.step(30);
    engine::Object* remover = c.engine->find("City/StreetLife/Remover");
    ASSERT_NE(remover, nullptr);
    std::string path = c.avatar().path();
    engine::Vec3 r = remover->position();
    c.avatar().setPosition({r.x - 1.5f, c.avatar().position().y, r.z});
    for (int f = 0; f < 600 && !c.ended(); ++f) {
        if (c.engine->suspended()) c.engine->ads().player.finish();
        c.frames(1);
        ASSERT_EQ(c.engine->find(path), &c.avatar()) << "the runner was taken out at frame " << f;
    }
    EXPECT_EQ(c.engine->find(path), c.gameplay().runner());
}

// The pace: from the end of one question (the answer) to the start of the next, true
// answers 20 frames in, at speeds 5, 9 and 14 held all through the run, through streets
// included. Printed as a table (median, 90th percentile, longest, over every gap of every
// seed); at the start speed the median is at most 5 s and every gap at most 8 s. About
// 0.02 s a seed for the three speeds.
TEST(City, ThePaceAsksASumEveryFiveSecondsAtTheStartSpeed) {
    std::printf("pace between questions (s), %d seeds of 20 questions:\n", seedsPerCell());
    std::printf("  speed  median  90th pct  longest\n");
    std::uint64_t seed = 1700;
    for (float speed : {5.0f, 9.0f, 14.0f}) {
        std::vector<double> gaps;
        for (int k = 0; k < seedsPerCell(); ++k) {
            ++seed;
            CityRun c("city-calm", seed);
            c.startRun();
            double answered = -1;
            for (int q = 0; q < 20; ++q) {
                ASSERT_TRUE(c.untilQuestion(25)) << "speed " << speed << " " << where(seed, q) << " " << c.why;
                if (answered >= 0) gaps.push_back(c.engine->time() - answered);
                state::Gameplay.avatarMovmantSpeed = speed;
                c.step(19);
                answered = c.engine->time();
                c.answer(c.trueIsRight());
            }
            EXPECT_EQ(state::Btns.MainWrongAnswers, 0) << "speed " << speed << " seed " << seed;
            EXPECT_EQ(c.why, "") << "speed " << speed << " seed " << seed;
        }
        std::sort(gaps.begin(), gaps.end());
        ASSERT_FALSE(gaps.empty());
        double median = gaps[gaps.size() / 2], p90 = gaps[gaps.size() * 9 / 10], longest = gaps.back();
        std::printf("  %5.0f  %6.2f  %8.2f  %7.2f\n", speed, median, p90, longest);
        if (speed == 5) EXPECT_LE(median, 5.0) << "the median gap at the start speed";
        EXPECT_LE(longest, 8.0) << "the longest gap at speed " << speed;
    }
}

// Ten minutes at the start speed, the built-in player answering each question a second
// after it opens: at least 90 questions. About 0.1 s.
TEST(City, TenMinutesAtTheStartSpeedAskNinetyQuestions) {
    CityRun c("city-calm", 1800);
    sim::Bot bot;
    bot.on = true;
    bot.delay = 1.0;
    c.startRun();
    int questions = 0;
    bool open = false;
    for (int f = 0; f < 60 * 600 && c.why.empty(); ++f) {
        state::Gameplay.avatarMovmantSpeed = state::Gameplay.avatarMovmantSpeed != 0 ? 5.0f : 0.0f;
        bot.beforeFrame(*c.engine);
        c.step();
        if (c.questionOpen() && !open) ++questions;
        open = c.questionOpen();
    }
    std::printf("questions in ten minutes at speed 5: %d\n", questions);
    EXPECT_GE(questions, 90);
    EXPECT_EQ(state::Btns.MainWrongAnswers, 0);
    EXPECT_EQ(c.why, "");
}



namespace {

// Where the runner stands across the street it is on: its distance to the right of the
// street's centre line, seen along the street's axis; false off the streets (a junction,
// the lobby's stage) or while it faces no axis of its street.
bool acrossTheStreet(CityRun& c, float& off) {
    engine::Vec3 p = c.avatar().position();
    for (auto* r : c.roads) {
        const std::string& n = r->object().name();
        if (n.rfind("Street", 0) != 0 && n != "LobbyStreet") continue;
        if (!r->contains(p)) continue;
        bool alongX = r->half.x > r->half.z;
        float yaw = std::fmod(c.avatar().yaw() + 360.0f, 360.0f);
        float axis = std::fmod(yaw, 90.0f);
        if (axis > 0.01f && axis < 89.99f) return false;  // in a turn
        int quarter = static_cast<int>(std::lround(yaw / 90.0f)) % 4;  // 0 +z, 1 +x, 2 -z, 3 -x
        if (alongX != (quarter % 2 == 1)) return false;
        engine::Vec3 k = r->object().position();
        switch (quarter) {
            case 0: off = p.x - k.x; break;
            case 1: off = k.z - p.z; break;
            case 2: off = k.x - p.x; break;
            default: off = p.z - k.z; break;
        }
        return true;
    }
    return false;
}

struct SwipeRhythm {
    const char* name;
    int every;     // frames from one swipe's release to the next press, drawn from every..most
    int most;
    bool jumps;    // up swipes among the left and right ones
};

}  // namespace

// A swipe released just after a wrong turn, on the way into the closed side's barrier: its
// lane change is still under way at the crash, and the revival's half turn must not carry it
// on along the turning heading (it stepped the runner along the closed street, past the
// junction's edge). From each lane, to each side, once or twice three frames apart, released
// in every frame (every other one by default) from the answer to past the crash, with an
// extra life or the revive advertisement, at speed 5 or 9 (at 9 the crash can come in the
// frame the corner turn ends): the watchdog sees the runner on the road all
// through the half turn, it stands on a lane line after it and the next true answer runs on,
// at the second to the fourth corner. NS_CITY_SEEDS=3 or more takes every frame. About 1 s
// for the table.
TEST(City, ASwipeIntoTheBarrierEndsWithTheHalfTurnOnTheRoad) {
    enum Kind { ExtraLife, ReviveAd };
    const int every = seedsPerCell() > 2 ? 1 : 2;
    std::uint64_t seed = 1100;
    int runs = 0, offRoad = 0;
    for (Kind kind : {ExtraLife, ReviveAd})
        for (int lane : {-1, 0, 1})
            for (int dir : {1, -1})
                for (int twice : {0, 1})
                    for (int at = 0; at <= 22; at += every) {
                        ++seed;
                        const int corner = 1 + static_cast<int>(seed % 3);  // the second to the fourth question
                        std::string cell = std::string(kind == ExtraLife ? "extra life" : "revive ad") + ", lane " +
                                           std::to_string(lane) + ", swipe " + (dir > 0 ? "right" : "left") +
                                           (twice ? " twice" : "") + " " + std::to_string(at) +
                                           " frames after the answer, question " + std::to_string(corner + 1) +
                                           ", seed " + std::to_string(seed);
                        CityRun c("city-calm", seed);
                        c.startRun();
                        for (int q = 0; q < corner; ++q) {
                            ASSERT_TRUE(c.untilQuestion(25)) << cell << " " << c.why;
                            c.answerTrulyAfter(5);
                        }
                        c.step(30);  // the corner turned: into a lane of the next street
                        if (lane) c.swipe(lane);
                        ASSERT_TRUE(c.untilQuestion(25)) << cell << " " << c.why;
                        if (kind == ExtraLife) state::MainPlayer.SaveMyLifeChance = 3;
                        state::Gameplay.avatarMovmantSpeed = seed % 2 ? 9.0f : 5.0f;
                        c.step(2);
                        c.answer(!c.trueIsRight());
                        c.step(at);
                        c.swipe(dir);
                        if (twice) {
                            c.step(2);
                            c.swipe(dir);
                        }
                        for (int f = 0; f < 120 && state::Btns.MainWrongAnswers == 0; ++f) c.step();
                        ASSERT_EQ(state::Btns.MainWrongAnswers, 1) << cell << " " << c.why;
                        if (kind == ReviveAd) {
                            for (int f = 0; f < 30 && !c.lastChance(); ++f) c.step();
                            ASSERT_TRUE(c.click("UI/Run/LastChancePopUp/ReviveBtn")) << cell;
                            for (int f = 0; f < 5 && !c.engine->suspended(); ++f) c.step();
                            ASSERT_TRUE(c.engine->suspended()) << "no advertisement, " << cell;
                            c.engine->ads().player.finish();
                        }
                        c.step(60);  // the half turn and the first steps back
                        ++runs;
                        if (!c.why.empty()) {
                            ADD_FAILURE() << c.why << ", " << cell;
                            ++offRoad;
                            continue;
                        }
                        float off = 0;
                        if (acrossTheStreet(c, off)) {
                            float line = 1.98f * std::round(off / 1.98f);
                            EXPECT_LT(std::fabs(off - line), 0.02f) << "between lanes at " << off << ", " << cell;
                            EXPECT_LE(std::fabs(line), 1.99f) << "beyond the outer lane, " << cell;
                        }
                        ASSERT_TRUE(c.untilQuestion(25)) << "no question after the revival, " << cell << " " << c.why;
                        c.answerTrulyAfter(20);
                        c.step(120);
                        EXPECT_FALSE(c.ended()) << "a true answer ended the run, " << cell;
                        EXPECT_EQ(state::Btns.MainWrongAnswers, 1) << "a true answer crashed, " << cell;
                        EXPECT_EQ(c.why, "") << cell;
                    }
    std::printf("a swipe into the barrier: %d runs, %d off the road in the half turn\n", runs, offRoad);
}

// A child who swipes all the time: every 5 frames, or in a rhythm of 1 to 30 frames, or
// every 8 to 60 frames with jumps among them, to a side drawn at random, through whole
// runs of true answers at several think times. The watchdog adds to the city's: whenever
// no lane change is under way the runner stands on one of its street's three lane lines, never beyond the outer ones, and
// a true answer never crashes. Each failure is counted by kind and the counts are printed
// for the whole table. NS_CITY_SEEDS=41 runs seeds 40 to 80 in every cell. About 0.1 s a
// seed for the table.
TEST(City, AChildWhoSwipesAllTheTimeStaysOnALaneLine) {
    const SwipeRhythm rhythms[] = {{"every 5", 5, 5, false}, {"1 to 30", 1, 30, false}, {"8 to 60, jumps", 8, 60, true}};
    const int thinks[] = {1, 30, 0, -1};  // 0 the last safe frame, -1 drawn anew for every question
    int runs = 0, offLine = 0, trueCrashes = 0, offRoad = 0, stuck = 0, noQuestion = 0;
    float worst = 0;
    for (const SwipeRhythm& rhythm : rhythms)
        for (int think : thinks)
            for (int k = 0; k < seedsPerCell(); ++k) {
                std::uint64_t seed = 40 + k;
                std::string cell = std::string("rhythm ") + rhythm.name + ", think " + std::to_string(think) +
                                   ", seed " + std::to_string(seed);
                CityRun c("city-calm", seed);
                c.startRun();
                engine::Random pick(seed * 31 + static_cast<std::uint64_t>(think + 7) * 7 + rhythm.every);
                int nextSwipe = pick.range(rhythm.every, rhythm.most + 1), questions = 0;
                std::uint64_t due = 0;  // the frame of the answer, while a question is open
                bool failed = false, wasOffLine = false;
                std::string first;
                // Each kind counts once a run; a run goes on after it stood off its lane line, to
                // see where that leads.
                auto fail = [&](int& count, const std::string& what) {
                    if (&count == &offLine && wasOffLine) return;
                    first += (first.empty() ? "" : "; then ") + what;
                    ++count;
                    if (&count == &offLine) {
                        wasOffLine = true;
                        return;
                    }
                    failed = true;
                };
                ++runs;
                for (int f = 0; f < 60 * 60 * 3 && questions < (shortRuns() ? 10 : 20) && !failed; ++f) {
                    int wrong = state::Btns.MainWrongAnswers;
                    std::uint64_t now = c.engine->frameCount();
                    if (c.questionOpen() && !due) {
                        ++questions;
                        int last = CityRun::questionFrames() - 1;
                        due = now + static_cast<std::uint64_t>(think > 0 ? think : think == 0 ? last : pick.range(1, last + 1)) - 1;
                    }
                    // A swipe takes a frame for its press: none that would delay the answer.
                    if (--nextSwipe <= 0 && !(due && now + 1 >= due)) {
                        int dir = pick.range(0, 2) ? 1 : -1;
                        if (rhythm.jumps && pick.range(0, 4) == 0) dir = 0;
                        c.swipe(dir);
                        nextSwipe = pick.range(rhythm.every, rhythm.most + 1);
                        now = c.engine->frameCount();
                    }
                    if (due && now >= due && c.questionOpen()) {
                        c.answer(c.trueIsRight());
                        due = 0;
                    }
                    if (!c.questionOpen()) due = 0;
                    c.step();
                    if (!c.why.empty()) {
                        fail(c.why.rfind("stuck", 0) == 0 ? stuck : offRoad, c.why);
                        break;
                    }
                    if (state::Btns.MainWrongAnswers > wrong || c.lastChance() || c.ended()) {
                        std::ostringstream s;
                        s << "a crash after a true answer at (" << c.avatar().position().x << ", "
                          << c.avatar().position().z << "), question " << questions << ", end reason "
                          << state::MainPlayer.RunEndReason;
                        fail(trueCrashes, s.str());
                        break;
                    }
                    float off = 0;
                    bool on = acrossTheStreet(c, off);
                    // No lane change under way, and none has just ended (the line-up after the
                    // last one comes in the frame after its end).
                    if (on && !c.gameplay().laneChangeUnderWay() && !state::MovmentBtns.LaneChangesOver) {
                        float lane = std::round(off / scene::kLane);
                        float error = std::fabs(off - lane * scene::kLane);
                        if (std::fabs(lane) > 1) error = std::max(error, std::fabs(off) - scene::kLane);
                        worst = std::max(worst, error);
                        if (error > 0.02f) {
                            std::ostringstream s;
                            s << "standing " << off << " from the centre line, question " << questions << ", at "
                              << c.engine->time() << " s";
                            fail(offLine, s.str());
                        }
                    }
                }
                if (!failed && questions < (shortRuns() ? 10 : 20)) fail(noQuestion, "too few questions");
                EXPECT_TRUE(first.empty()) << cell << ": " << first;
            }
    std::printf("a child who swipes all the time, %d runs: %d off a lane line, %d true answers crashed, "
                "%d off the road, %d stuck, %d short of questions; worst distance from a lane line %.3f\n",
                runs, offLine, trueCrashes, offRoad, stuck, noQuestion, worst);
}

// A child who swipes in a rhythm of 1 to 30 frames and pauses twice in a run, at a frame
// drawn at random (on the way, in a question, in a turn, in a lane change), holding the pause
// for 1 to 120 frames before Continue, with a finger's taps, with taps aimed at the control
// (as the simulator's `click` makes them) and with the controls' own clicks: the game is paused exactly while the pause pop-up is up, and the pause pop-up
// never shares the screen with the last chance or the end screen. NS_CITY_SEEDS=41 runs
// seeds 40 to 80 for each. About 0.02 s a seed.
TEST(City, APauseBetweenSwipesAlwaysShowsItsPopUp) {
    int runs = 0, pauses = 0, unseen = 0, unpaused = 0, twoPopUps = 0, lost = 0;
    enum Way { Finger, Aimed, Click };
    for (Way way : {Finger, Aimed, Click})
        for (int k = 0; k < seedsPerCell(); ++k) {
            std::uint64_t seed = 40 + k;
            std::string cell = std::string(way == Finger ? "taps" : way == Aimed ? "aimed taps" : "clicks") +
                               ", seed " + std::to_string(seed);
            CityRun c("city-calm", seed);
            c.startRun();
            engine::Random pick(seed * 7919 + way);
            engine::Object& pausePopUp = *c.gameplay().PausePopUp;
            int pauseAt[2] = {pick.range(30, 600), 0};
            pauseAt[1] = pauseAt[0] + pick.range(30, 900);
            int taps = 0, tappedAt = -1, continueAt = -1, nextSwipe = pick.range(1, 31), questions = 0;
            std::uint64_t due = 0;
            std::string first;
            double changedBefore = 0;
            ++runs;
            // A tap at the centre of a control through the pointer (pressed now, released in
            // the next frame), or its click.
            auto tap = [&](const char* path) {
                engine::Object* o = c.engine->find(path);
                if (!o || !o->active()) return false;
                if (way == Click) return c.click(path);
                engine::ScreenRect r = engine::UiEvents::screenRect(*o, c.engine->screenWidth(), c.engine->screenHeight());
                float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
                c.engine->pointer().queue({engine::PointerEvent::Down, x, y, way == Aimed});
                c.step();
                c.engine->pointer().queue({engine::PointerEvent::Up, x, y});
                return true;
            };
            for (int f = 0; f < 60 * 60 && questions < 12 && first.empty() && c.why.empty(); ++f) {
                std::uint64_t now = c.engine->frameCount();
                if (c.questionOpen() && !due) {
                    ++questions;
                    due = now + static_cast<std::uint64_t>(pick.range(1, CityRun::questionFrames()));
                }
                if (taps < 2 && f >= pauseAt[taps] && continueAt < 0) {
                    changedBefore = c.engine->time() - c.engine->uiEvents().screenChangedAt();
                    if (tap("UI/Run/PauseBtn")) {
                        ++taps, ++pauses;
                        tappedAt = f;
                        continueAt = f + pick.range(1, 121);
                    }
                } else if (continueAt >= 0 && f >= continueAt && pausePopUp.active()) {
                    // A pop-up that has just come up takes no tap for a moment: the child taps
                    // again a third of a second later.
                    tap("UI/Run/PausePopUp/ContinueBtn");
                    continueAt = f + 20;
                } else if (--nextSwipe <= 0 && !(due && now + 1 >= due)) {
                    c.swipe(pick.range(0, 2) ? 1 : -1);
                    nextSwipe = pick.range(1, 31);
                }
                now = c.engine->frameCount();
                if (due && now >= due && c.questionOpen() && !state::Gameplay.Paused) {
                    c.answer(c.trueIsRight());
                    due = 0;
                }
                if (due && state::Gameplay.Paused) due = std::max(due, now + 2);  // the sums wait under the pause
                if (!c.questionOpen()) due = 0;
                c.step();
                bool paused = state::Gameplay.Paused, popUp = pausePopUp.active();
                std::ostringstream s;
                s << " at frame " << c.engine->frameCount() << ", question " << questions << ", pause " << taps;
                if (f == tappedAt && !popUp) {
                    // Only a finger's tap in the quarter second after the screen changed (the
                    // pause pop-up just put away, the run just begun) is not taken.
                    ++lost;
                    if (way != Finger || changedBefore >= engine::UiEvents::kSettleSeconds - 1e-9)
                        first = "a tap on Pause not taken, " + std::to_string(changedBefore) + " s after the screen changed" +
                                s.str();
                }
                // Once the pause has come and gone, or a tap on Pause was not taken.
                if (continueAt >= 0 && !popUp && f > tappedAt) continueAt = -1;
                bool held = c.engine->paused() && !c.lastChance() && !c.ended();
                if ((paused || held) && !popUp) ++unseen, first = "paused with no pause pop-up" + s.str();
                if (!paused && popUp) ++unpaused, first = "the pause pop-up up over a running game" + s.str();
                if (popUp && (c.lastChance() || c.ended())) ++twoPopUps, first = "two pop-ups" + s.str();
            }
            EXPECT_EQ(first, "") << cell;
            EXPECT_EQ(c.why, "") << cell;
            EXPECT_EQ(taps, 2) << cell;
            EXPECT_EQ(state::Btns.MainWrongAnswers, 0) << cell;
        }
    std::printf("pauses between swipes, %d runs, %d taps on Pause (%d by a finger just after the screen changed, "
                "not taken): %d paused with no pop-up, %d pop-ups over a running game, %d with two pop-ups\n", runs, pauses, lost, unseen, unpaused, twoPopUps);
}
