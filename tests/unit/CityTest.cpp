// The city proves its design over many seeds: true answers always find the road going on,
// false ones always meet the closed side, the bot gets through the obstacles, a long pause
// still ends in a question or a crash, and the scene stays the same size for an hour.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "GameProcess.h"
#include "game/questions/MainPlayer.h"
#include "sim/Bot.h"

using fixture::GameProcess;

namespace {

struct CityRun : GameProcess {
    explicit CityRun(const char* scene, std::uint64_t seed) : GameProcess(scene) {
        engine->random().reseed(seed);
        frames(1);
    }
    MainPlayer& runner() { return *gameplay().runner()->get<MainPlayer>(); }
    bool questionOpen() { return state::Gameplay.QustionTime && runner().QustionTimePopUp->active(); }
    bool trueIsRight() { return runner().RightSentence->text == runner().TrueQustion; }
    void answer(bool right) { (right ? gameplay().RightAnswerBtn : gameplay().LeftAnswerBtn)->click(); }
    // Runs until a question opens; false if none opened within the limit.
    bool untilQuestion(double seconds) {
        for (int f = 0; f < seconds * 60; ++f) {
            if (questionOpen()) return true;
            frames(1);
        }
        return questionOpen();
    }
    // The frames of a question's countdown, from its step wait as the engine rounds it.
    static int questionFrames() {
        double base = state::MainPlayer.TimerTime == 1 ? 0.05 : state::MainPlayer.TimerTime == 2 ? 0.04 : 0.03;
        double wait = static_cast<float>(state::Btns.AvatarSkillValue + static_cast<float>(base));
        int perWait = static_cast<int>(std::ceil(wait * 60 - 1e-4));
        return 100 * std::max(perWait, 1);
    }
};

}  // namespace

TEST(City, TrueAnswersAtTheLastSafeMomentAlwaysFindTheRoad) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        CityRun c("city-calm", seed);
        state::Btns.AvatarSkillValue = 0.015f;  // the longest questions
        c.startRun();
        int right = state::Btns.MainStatsCorrectAnswers;
        for (int q = 0; q < 50; ++q) {
            ASSERT_TRUE(c.untilQuestion(12)) << "seed " << seed << " question " << q;
            EXPECT_EQ(state::Btns.MainStatsCorrectAnswers, right + (q > 0 ? 1 : 0))
                << "a sensor counted the last answer, seed " << seed << " question " << q;
            right = state::Btns.MainStatsCorrectAnswers;
            c.frames(static_cast<int>(CityRun::questionFrames() * 0.95));
            ASSERT_TRUE(c.questionOpen());
            c.answer(c.trueIsRight());
        }
        EXPECT_EQ(state::Btns.MainWrongAnswers, 0) << "seed " << seed;
        EXPECT_FALSE(c.runner().LoseScreenPopUp->active());
    }
}

TEST(City, FalseAnswersMeetTheClosedSideWithinTwoSeconds) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        CityRun c("city-calm", seed);
        state::MainPlayer.SaveMyLifeChance = 3;  // each crash spends a heart and runs on
        c.startRun();
        for (int q = 0; q < 12; ++q) {
            ASSERT_TRUE(c.untilQuestion(12)) << "seed " << seed << " question " << q;
            int wrong = state::Btns.MainWrongAnswers;
            bool lie = q % 3 == 0;
            c.frames(30);
            c.answer(lie ? !c.trueIsRight() : c.trueIsRight());
            if (!lie) continue;
            int f = 0;
            while (state::Btns.MainWrongAnswers == wrong && f < 120) {
                c.frames(1);
                ++f;
            }
            ASSERT_LT(f, 120) << "no crash after a false answer, seed " << seed << " question " << q;
            c.frames(40);  // the revival turn carries the runner across onto the open road
            state::MainPlayer.SaveMyLifeChance = 3;
        }
    }
}

TEST(City, TheBotSurvives50QuestionsWithObstacles) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        CityRun c("city", seed);
        sim::Bot bot;
        bot.on = true;
        bot.delay = 1.0;
        c.startRun();
        for (int f = 0; f < 60 * 400 && bot.answered() < 50; ++f) {
            bot.beforeFrame(*c.engine);
            c.frames(1);
            ASSERT_EQ(state::Btns.MainWrongAnswers, 0) << "seed " << seed << " after " << bot.answered() << " answers";
        }
        EXPECT_GE(bot.answered(), 50) << "seed " << seed;
        EXPECT_GT(state::Btns.TotalCoins, 0);
    }
}

TEST(City, APauseOfAMinuteStillEndsInAQuestionOrACrash) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        CityRun c("city-calm", seed);
        c.startRun();
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(c.untilQuestion(12));
            c.answer(c.trueIsRight());
        }
        c.frames(80 + static_cast<int>(seed) * 7);  // somewhere in the middle of a stretch
        c.gameplay().Pause();
        c.frames(60 * 60);
        c.gameplay().PauseContinue();
        int wrong = state::Btns.MainWrongAnswers;
        bool ended = false;
        for (int f = 0; f < 60 * 60 && !ended; ++f) {
            c.frames(1);
            ended = c.questionOpen() || state::Btns.MainWrongAnswers > wrong;
        }
        EXPECT_TRUE(ended) << "seed " << seed;
    }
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
    EXPECT_GE(bot.answered(), 400);
}
