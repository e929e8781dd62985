// The run controller on the straight road: camera switch, forward motion, the speed
// schedule, score and high score, pause and continue, question time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Fixture.h"
#include "game/menu/Btns.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "scene/Scenes.h"

namespace {

struct RunFixture {
    fixture::World world{scene::find("straight")->build};
    Gameplay* g = nullptr;
    int fps;

    explicit RunFixture(int fps_ = 60) : fps(fps_) {
        world.dt = 1.0 / fps;
        g = world.engine.findComponent<Gameplay>();
    }
    void start() { g->cameraToPlayMode(); }
    engine::Object& runner() { return *g->runner(); }
    // Runs until `seconds` after the run's first frame (the frame that starts the schedule).
    void at(double seconds) {
        auto target = static_cast<std::uint64_t>(1 + std::llround(seconds * fps));
        while (world.engine.frameCount() < target) world.frames(1);
    }
};

}  // namespace

TEST(RunController, CameraSwitchPutsTheAvatarIntoRunMode) {
    RunFixture r;
    engine::Object& avatar = r.runner();
    EXPECT_TRUE(r.g->MainCamera->active());
    r.start();
    EXPECT_TRUE(r.g->GameCamera[0]->active());
    EXPECT_FALSE(r.g->MainCamera->active());
    EXPECT_FLOAT_EQ(avatar.yaw(), 90);
    EXPECT_EQ(avatar.get<engine::Animator>()->state(), "TTB_IP_run");
    r.world.frames(60);
    EXPECT_NEAR(avatar.position().x, 5.0f, 1e-3);  // 5 units a second towards +x
    EXPECT_EQ(avatar.position().z, 0.0f);
}

class Schedule : public ::testing::TestWithParam<int> {};

TEST_P(Schedule, AnUndisturbedRunFollowsTheTable) {
    RunFixture r(GetParam());
    r.start();
    struct Row {
        double t;
        float speed, add;
        int timer;
    };
    for (Row row : {Row{0, 5, 0.01f, 1}, Row{30, 6, 0.31f, 1}, Row{60, 7, 0.61f, 1}, Row{90, 8, 0.91f, 1},
                    Row{120, 9, 1.21f, 2}, Row{300, 9, 1.21f, 2}}) {
        if (row.t > 0) {
            r.at(row.t - 1.0 / r.fps);  // one frame before the step
            EXPECT_FLOAT_EQ(state::Gameplay.avatarMovmantSpeed, row.speed - (row.t <= 120 ? 1 : 0)) << row.t;
        }
        r.at(row.t);
        EXPECT_FLOAT_EQ(state::Gameplay.avatarMovmantSpeed, row.speed) << row.t;
        EXPECT_NEAR(r.g->ScoreNumToAdd, row.add, 1e-5) << row.t;
        EXPECT_EQ(state::MainPlayer.TimerTime, row.timer) << row.t;
        float before = state::Gameplay.Score;
        r.world.frames(r.fps);  // one second: the score grows per frame, not per second
        // Summing in single precision drifts a little once the score is large.
        EXPECT_NEAR(state::Gameplay.Score - before, row.add * r.fps, 1e-2 + 1e-3 * state::Gameplay.Score) << row.t;
    }
    EXPECT_EQ(r.world.engine.scheduler().running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rates, Schedule, ::testing::Values(60, 30));

// A pause holds the speed schedule and the difficulty timer where they stand and Continue
// lets the same ones go on: after any number of pauses the run's speed, score, question pace
// and question levels (of one kind, and of each kind in the mix) at each moment of its own
// (unpaused) time are those of a run never paused, frame for frame.
TEST(RunController, SpeedAndScoreAfterPausesFollowTheUnpausedSchedule) {
    struct Pause {
        double at, seconds;  // run time at which it is tapped, and how long it lasts
    };
    struct Case {
        const char* name;
        std::vector<Pause> pauses;
    };
    std::vector<Pause> ten, tenQuick;
    for (int i = 0; i < 10; ++i) ten.push_back({1.0 + 1.4 * i, 0.5 + 0.3 * i});  // ten in the first 15 s
    for (int i = 0; i < 10; ++i) tenQuick.push_back({29.9, 1.0 / 60});               // a frame each, at a step
    const std::vector<Case> cases = {{"none", {}},
                                     {"one", {{10, 5}}},
                                     {"ten in the first 15 s", ten},
                                     {"ten of a frame just before a step", tenQuick},
                                     {"one of ten minutes over a step", {{25, 600}}}};
    struct Seen {
        float speed, score, add;
        int timer, level, mix1, mix2, mix3;
        bool operator==(const Seen&) const = default;
    };
    for (int kind : {1, 4})
    for (int fps : {60, 30}) {
        const int runFrames = 150 * fps;  // past the last step, at 120 s
        std::vector<Seen> unpaused;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fps) + " frames a second, kind " +
                         std::to_string(kind));
            RunFixture r(fps);
            // Plus and minus up to 1000, or the hard mix: levels that climb at every raise.
            state::MainPlayer.GamplayChoose = kind;
            state::MainPlayer.GamplayPlusAndMinusMax = 8;
            state::MainPlayer.MixDifficulty = 3;
            MainPlayer& runner = *r.runner().get<MainPlayer>();
            state::MainPlayer.GameStartedStartLevelCoroutine = true;  // as the start control does
            r.start();
            std::size_t next = 0;
            int run = 0;  // frames run unpaused
            std::vector<Seen> seen;
            while (run < runFrames) {
                if (next < c.pauses.size() && run >= std::llround(c.pauses[next].at * fps)) {
                    r.g->Pause();
                    r.world.frames(std::max(1, static_cast<int>(std::llround(c.pauses[next].seconds * fps))));
                    r.g->PauseContinue();
                    ++next;
                    continue;
                }
                r.world.frames(1);
                ++run;
                seen.push_back({state::Gameplay.avatarMovmantSpeed, state::Gameplay.Score, r.g->ScoreNumToAdd,
                                state::MainPlayer.TimerTime, runner.GamplayLevel, runner.GamplayMax1,
                                runner.GamplayMax2, runner.GamplayMax3});
            }
            EXPECT_EQ(next, c.pauses.size());
            if (unpaused.empty()) {
                unpaused = seen;
                EXPECT_FLOAT_EQ(unpaused.back().speed, 9);
                EXPECT_EQ(unpaused.back().timer, 2);
                if (kind == 1) EXPECT_EQ(unpaused.back().level, 5);  // raised at 30, 60, 90 and 120 s

                continue;
            }
            for (int f = 0; f < runFrames; ++f)
                ASSERT_EQ(seen[f], unpaused[f]) << "run frame " << f << ": speed " << seen[f].speed << " against "
                                                << unpaused[f].speed << ", score " << seen[f].score << " against "
                                                << unpaused[f].score << ", level " << seen[f].level << " against "
                                                << unpaused[f].level;
            while (state::runTime(r.world.engine.time()) < 400) r.world.frames(1);
            EXPECT_FLOAT_EQ(state::Gameplay.avatarMovmantSpeed, 9);  // one schedule, ended at 9
            if (kind == 1) EXPECT_EQ(runner.GamplayLevel, 8);  // and one difficulty timer, at its top
            EXPECT_EQ(r.world.engine.scheduler().running(), 0u);
        }
    }
}

TEST(RunController, PauseFreezesTheRunnerAndContinueGivesItBack) {
    RunFixture r;
    r.start();
    r.at(10);
    r.g->Pause();
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
    EXPECT_FALSE(r.runner().get<engine::Animator>()->enabled());
    EXPECT_TRUE(r.g->PausePopUp->active());
    float score = state::Gameplay.Score;
    float x = r.runner().position().x;
    r.at(15);
    EXPECT_EQ(state::Gameplay.Score, score);  // the score stands still while paused
    EXPECT_EQ(r.runner().position().x, x);
    r.g->PauseContinue();
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 5.0f);
    EXPECT_TRUE(r.runner().get<engine::Animator>()->enabled());
    EXPECT_FALSE(r.g->PausePopUp->active());
    EXPECT_EQ(r.world.engine.find("Audio/UiAudioSource")->get<engine::AudioSource>()->playCount("click"), 2);
}

TEST(RunController, AStepDueWhileStoppedKeepsTheSpeedAtZero) {
    RunFixture r;
    r.start();
    r.at(20);
    state::Gameplay.avatarMovmantSpeed = 0;  // as a crash leaves it
    float score = state::Gameplay.Score;
    r.at(30);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
    EXPECT_NEAR(r.g->ScoreNumToAdd, 0.31f, 1e-6);
    EXPECT_EQ(state::Gameplay.CorrentMovmentSpeed, 0.0f);
    EXPECT_EQ(state::Gameplay.Score, score);
    EXPECT_EQ(r.g->GameScore->text(), Btns::WriteMyMoneyCorectly(score));  // still refreshed
}

TEST(RunController, QuestionTimeHoldsTheRunnerWhileTheScoreCounts) {
    RunFixture r;
    r.start();
    r.world.frames(10);
    state::Gameplay.QustionTime = true;
    float x = r.runner().position().x;
    float score = state::Gameplay.Score;
    r.world.frames(60);
    EXPECT_EQ(r.runner().position().x, x);
    EXPECT_NEAR(state::Gameplay.Score - score, 0.6f, 1e-4);
    EXPECT_EQ(r.runner().get<engine::Animator>()->state(), "TTB_IP_run Slow");
    EXPECT_EQ(state::Gameplay.CorrentMovmentSpeed, 5.0f);
    state::Gameplay.QustionTime = false;
    r.world.frames(1);
    EXPECT_GT(r.runner().position().x, x);
    EXPECT_EQ(r.runner().get<engine::Animator>()->state(), "TTB_IP_run");
}

TEST(RunController, HighScoreFollowsTheScoreOnceTheOldBestIsPassed) {
    RunFixture r;
    state::Gameplay.HighScore = 1.0f;
    r.start();
    r.world.frames(100);  // score 1.00 (within rounding), not above the old best yet
    EXPECT_EQ(state::Gameplay.HighScore, 1.0f);
    r.world.frames(1);
    EXPECT_GT(state::Gameplay.Score, 1.0f);
    EXPECT_EQ(state::Gameplay.HighScore, state::Gameplay.Score);
    r.world.frames(500);
    EXPECT_EQ(state::Gameplay.HighScore, state::Gameplay.Score);
    EXPECT_EQ(r.g->GameScore->text(), "6");
}

TEST(RunController, NothingMovesInTheMenu) {
    RunFixture r;
    r.world.frames(120);
    EXPECT_EQ(r.runner().position(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(state::Gameplay.Score, 0.0f);
    EXPECT_EQ(r.world.engine.scheduler().running(), 0u);
}

TEST(RunController, RestartRequestSwitchesTheCameraInTheNextFrame) {
    RunFixture r;
    state::Gameplay.setCamera = true;
    r.world.frames(1);
    EXPECT_FALSE(state::Gameplay.setCamera);
    EXPECT_TRUE(r.g->gameStarted);
    EXPECT_FALSE(r.g->StartSpeedCalculate);  // the schedule started in the same frame
    r.world.seconds(30);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 6.0f);
}

struct MoneyCase {
    float value;
    const char* text;
};

class NumberFormat : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(NumberFormat, GroupsDigitsInThreesAfterCuttingTheFraction) {
    EXPECT_EQ(Btns::WriteMyMoneyCorectly(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NumberFormat,
    ::testing::Values(MoneyCase{0, "0"}, MoneyCase{100, "100"}, MoneyCase{999, "999"}, MoneyCase{1000, "1,000"},
                      MoneyCase{20000, "20,000"}, MoneyCase{999999, "999,999"}, MoneyCase{1000000, "1,000,000"},
                      MoneyCase{1234567, "1,234,567"}, MoneyCase{0.99f, "0"}, MoneyCase{12.9f, "12"},
                      MoneyCase{-0.5f, "0"}, MoneyCase{-5, "-5"}, MoneyCase{-2500, "-2,500"},
                      MoneyCase{-123456, "-123,456"},
                      MoneyCase{16777217.0f, "16,777,216"},  // the nearest float32
                      MoneyCase{3e9f, "2,147,483,647"}, MoneyCase{-3e9f, "-2,147,483,648"},
                      MoneyCase{NAN, "0"}));
