// The runner's contacts, its question and difficulty timers, the last chance, the revival
// and the end screen, frame by frame on the straight road.
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "game/menu/Btns.h"
#include "game/run/MovmentBtns.h"

#include <algorithm>
#include <cmath>
#include <string>

using fixture::RunnerRoad;

TEST(RunnerContacts, AQuestionMarkerOpensAQuestionOnlyWhileArmed) {
    RunnerRoad r;
    r.markerHere("QustionTime");
    r.world.frames(2);
    EXPECT_FALSE(state::Gameplay.QustionTime);
    EXPECT_FALSE(r.p->QustionTimePopUp->active());

    // Armed, a marker along the runner's way (across a side street) opens nothing.
    state::MainPlayer.ActivateQustions = true;
    engine::Object& side = r.world.engine.create("SideMarker");
    side.tag = "QustionTime";
    side.setPosition(r.runner().position() + engine::Vec3{3, 0, 0});
    side.add<engine::Volume>(engine::Vec3{6, 3, 0.5f}, true, false);
    r.world.frames(2);
    EXPECT_FALSE(state::Gameplay.QustionTime);
    EXPECT_TRUE(state::MainPlayer.ActivateQustions);

    r.world.frames(20);
    r.openQuestion();
    EXPECT_TRUE(state::Gameplay.QustionTime);
    EXPECT_FALSE(state::MainPlayer.ActivateQustions);
    EXPECT_TRUE(r.p->QustionTimePopUp->active());
    EXPECT_FALSE(r.p->movmentBtns->active());
    EXPECT_FALSE(state::MovmentBtns.MoveEnabeld);
    EXPECT_TRUE(r.p->StartTickingSound);
    EXPECT_FLOAT_EQ(r.p->PLayerXPos, r.runner().position().x);
    EXPECT_EQ(r.effects("clock"), 1);
    EXPECT_FLOAT_EQ(r.source("MainAudioSource").volume, 0.1f);
    EXPECT_NE(r.p->TrueQustion, "");
    // The clock ticks again whenever the effects source falls silent (a 1 s clip).
    r.world.seconds(2.5);
    EXPECT_EQ(r.effects("clock"), 3);
    // The answer's turn stops it and brings the music back.
    r.g->avatarGoRight();
    r.world.frames(1);
    EXPECT_FALSE(r.p->StartTickingSound);
    EXPECT_FLOAT_EQ(r.source("MainAudioSource").volume, 1.0f);
    EXPECT_FALSE(state::Gameplay.EndClockTime);
}

TEST(RunnerContacts, MarkersSteerTheHeadingAndTheSlideLimits) {
    struct Case {
        const char* tag;
        std::function<bool()> effect;
    };
    state::SensoresRotation.YRotation = 0;
    for (Case c : {Case{"Sensor", [] { return state::SensoresRotation.YRotation == 90; }},
                   Case{"SensorX", [] { return state::SensoresRotation.YRotation == 0; }},
                   Case{"StopMovingRight", [] { return !state::MovmentBtns.KeepMovingRight; }},
                   Case{"StopMovingLeft", [] { return !state::MovmentBtns.KeepMovingLeft; }}}) {
        RunnerRoad r;
        if (std::string(c.tag) == "SensorX") state::SensoresRotation.YRotation = 90;
        r.markerHere(c.tag);
        r.world.frames(1);
        EXPECT_TRUE(c.effect()) << c.tag;
    }
}

TEST(RunnerContacts, ACoinOnlyPlaysTheCoinSound) {
    RunnerRoad r;
    r.markerHere("Coins");
    r.world.frames(1);
    EXPECT_EQ(r.effects("coin"), 1);
    EXPECT_EQ(state::Btns.MyCoins, 0);  // the coin's own script collects it
}

TEST(RunnerContacts, ACrashWithoutAnExtraLifeStopsTheRunnerAndOpensTheLastChance) {
    RunnerRoad r;
    r.world.frames(30);
    r.markerHere("RoadBlock");
    r.world.frames(1);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
    EXPECT_EQ(state::Gameplay.CorrentMovmentSpeed, 5.0f);
    EXPECT_EQ(state::Btns.MainStatsCorrectAnswers, -1);  // also below zero
    EXPECT_EQ(state::Btns.MainWrongAnswers, 1);
    EXPECT_TRUE(r.p->UseLifeSave);
    EXPECT_TRUE(r.p->LastChancePopUp->active());
    EXPECT_FALSE(r.p->movmentBtns->active());
    EXPECT_EQ(r.runner().get<engine::Animator>()->state(), "fallbackFLY");
    EXPECT_EQ(r.effects("crash"), 1);
}

TEST(RunnerContacts, ACrashWithAnExtraLifeTurnsTheRunnerAround) {
    RunnerRoad r;
    state::MainPlayer.SaveMyLifeChance = 3;
    r.p->HeartImage->setShown(true);
    r.world.frames(30);
    r.markerHere("Obstecle");
    // The contact comes first in the frame; the runner's own per-frame step in the same
    // frame then spends the extra life and starts the revival turn.
    r.world.frames(1);
    EXPECT_EQ(state::Btns.MainWrongAnswers, 1);
    EXPECT_EQ(state::Btns.MainStatsCorrectAnswers, -1);
    EXPECT_FALSE(r.p->LastChancePopUp->active());
    EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, 1);
    EXPECT_FALSE(r.p->UseLifeSave);
    EXPECT_EQ(state::Gameplay.CorrentMovmentSpeed, 5.0f);
    EXPECT_EQ(r.effects("lostHeart"), 1);
    EXPECT_FALSE(r.p->HeartImage->active());
    EXPECT_FLOAT_EQ(r.source("MainAudioSource").volume, 0.1f);
    EXPECT_FLOAT_EQ(r.runner().yaw(), 100);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
        r.world.frames(1);
    }
    EXPECT_FLOAT_EQ(r.runner().yaw(), 270);  // 18 steps of 10 degrees
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
    r.world.frames(1);  // after the last step's wait: the speed of the crash comes back
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 5.0f);
    EXPECT_TRUE(state::MainPlayer.SwitchMovmentSides);
    EXPECT_FALSE(state::Gameplay.QustionTime);
    EXPECT_TRUE(r.p->movmentBtns->active());
    EXPECT_FLOAT_EQ(r.source("MainAudioSource").volume, 1.0f);
    float x = r.runner().position().x;
    r.world.frames(10);
    EXPECT_FALSE(state::MainPlayer.SwitchMovmentSides);  // the swipe input mirrored its lanes
    EXPECT_LT(r.runner().position().x, x);  // running back towards -x
}

TEST(RunnerContacts, OnlyTriggerRoadBlocksCrashASolidOneIsIgnored) {
    RunnerRoad r;
    r.markerHere("RoadBlock", false);
    r.world.frames(1);
    EXPECT_EQ(state::Btns.MainWrongAnswers, 0);
    RunnerRoad r2;
    r2.markerHere("Obstecle", false);  // a solid obstacle is a crash
    r2.world.frames(1);
    EXPECT_EQ(state::Btns.MainWrongAnswers, 1);
}

TEST(RunnerContacts, ASecondCrashAfterTheLastChanceWasUsedEndsTheRunOneSecondLater) {
    RunnerRoad r;
    r.p->LastChancePopupUsed = true;
    r.markerHere("RoadBlock");
    r.world.frames(1);
    EXPECT_FALSE(r.p->LastChancePopUp->active());  // shown and hidden in the same frame
    r.world.frames(59);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    r.world.frames(1);
    EXPECT_TRUE(r.p->LoseScreenPopUp->active());
}

TEST(QuestionTimer, AnsweredAtAnyMomentBeforeTheLastWaitEndsDoesNotTimeOut) {
    for (int answerAfter : {0, 1, 150, 299}) {
        RunnerRoad r;
        r.openQuestion();
        r.world.frames(answerAfter);
        r.g->avatarGoLeft();
        r.world.frames(400 - answerAfter);
        EXPECT_FALSE(r.p->LoseScreenPopUp->active()) << answerAfter;
        EXPECT_EQ(r.effects("timeOut"), 0);
        EXPECT_GE(r.p->TimeTillEndOfQustion->value(), 0.01000067f);
    }
}

// A question left unanswered lasts its 100 step waits (5, 4 or 3 seconds plus 100 times
// the avatar's skill) to within one frame, at any frame rate: the bar's last step ends at
// the first frame at or after that time.
TEST(QuestionTimer, UnansweredItLastsItsWholeTimeWithinAFrameAtAnyRate) {
    const float skills[] = {0, 0.0025f, 0.005f, 0.0075f, 0.01f, 0.0125f, 0.015f};
    for (int fps : {30, 60, 144})
        for (int stage : {1, 2, 3})
            for (float skill : skills) {
                SCOPED_TRACE(std::to_string(fps) + " steps a second, stage " + std::to_string(stage) + ", skill " +
                             std::to_string(skill));
                RunnerRoad r;
                r.world.dt = 1.0 / fps;
                state::MainPlayer.TimerTime = stage;
                state::Btns.AvatarSkillValue = skill;
                r.openQuestion();
                const double opened = r.world.engine.time();
                const double wait = skill + (stage == 1 ? 0.05f : stage == 2 ? 0.04f : 0.03f);
                const double total = 100 * wait;
                while (!r.p->LoseScreenPopUp->active() && r.world.engine.time() - opened < total + 1) {
                    // In every frame the bar shows the steps begun so far: the first at once,
                    // the next each time a step wait has passed.
                    double t = r.world.engine.time() - opened;
                    int begun = std::min(100, 1 + static_cast<int>(std::floor((t + 1e-6) / wait)));
                    ASSERT_NEAR(r.p->TimeTillEndOfQustion->value(), 1 - 0.01 * begun, 1e-4) << t << " s";
                    r.world.frames(1);
                }
                ASSERT_TRUE(r.p->LoseScreenPopUp->active());
                double took = r.world.engine.time() - opened;
                EXPECT_GE(took, total - 1e-6);
                EXPECT_LT(took, total + 1.0 / fps - 1e-9);
                EXPECT_FALSE(r.p->QustionTimePopUp->active());
                EXPECT_EQ(r.effects("timeOut"), 1);
                EXPECT_EQ(state::GoogleAds.ShowThisAd, 1);
                EXPECT_FALSE(r.p->StartTickingSound);
                EXPECT_EQ(state::MainPlayer.RunEndReason, 2);
                r.world.seconds(2);
                EXPECT_EQ(r.effects("timeOut"), 1);  // once
            }
}

// The overlap case: a countdown whose question was answered lowers the bar no more and
// ends nothing, so the next question has its whole time.
TEST(QuestionTimer, AnAnsweredQuestionsCountdownLeavesTheBarToTheNext) {
    RunnerRoad r;
    r.openQuestion();
    r.world.frames(30);
    r.g->avatarGoLeft();  // answered: the bar is full again
    r.world.frames(30);
    EXPECT_EQ(r.p->TimeTillEndOfQustion->value(), 1.0f);  // and left alone
    r.world.frames(179);
    state::Gameplay.QustionTime = false;
    std::uint64_t k = r.openQuestion();  // 240 frames after the first, whose 300 are not over
    float bar = r.p->TimeTillEndOfQustion->value();
    r.world.frames(30);  // ten waits of one countdown
    EXPECT_NEAR(bar - r.p->TimeTillEndOfQustion->value(), 0.1f, 1e-4);
    r.world.frames(static_cast<int>(k + 300 - r.frame()) - 1);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    r.world.frames(1);  // 100 waits after the second question began: its time ran out
    EXPECT_TRUE(r.p->LoseScreenPopUp->active());
    EXPECT_EQ(r.effects("timeOut"), 1);
}

TEST(QuestionTimer, AQuickAnswerWhileAnOlderCountdownWouldStillRunKeepsTheBarFull) {
    RunnerRoad r;
    r.openQuestion();
    r.world.frames(30);
    r.g->avatarGoLeft();
    r.world.frames(209);
    state::Gameplay.QustionTime = false;
    r.openQuestion();  // 240 frames after the first
    r.world.frames(10);
    r.g->avatarGoLeft();  // answered at once
    r.world.frames(400);
    EXPECT_EQ(r.p->TimeTillEndOfQustion->value(), 1.0f);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    EXPECT_EQ(r.effects("timeOut"), 0);
}

TEST(DifficultyTimer, SingleKindModesRiseEvery30SecondsUpToTheMaximum) {
    struct Case {
        int kind, max, min;
        std::vector<int> levelsEvery30s;  // at 0, 30, 60, ... 330 s
    };
    for (Case c : {Case{1, 8, 0, {1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8}}, Case{2, 1, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                   Case{3, 10, 6, {6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10}}}) {
        state::resetAll();
        fixture::World w(scene::find("straight")->build);
        state::MainPlayer.GamplayChoose = c.kind;
        state::MainPlayer.GamplayPlusAndMinusMax = c.max;
        state::MainPlayer.GamplayDoubleAndDivideMax = c.max;
        state::MainPlayer.GamplayPresentageMax = c.max;
        state::MainPlayer.GamplayPresentageMin = c.min;
        state::MainPlayer.GameStartedStartLevelCoroutine = true;
        w.frames(1);
        MainPlayer* p = w.engine.findComponent<Gameplay>()->runner()->get<MainPlayer>();
        EXPECT_TRUE(p->CorrentlyPlaying);
        for (std::size_t i = 0; i < c.levelsEvery30s.size(); ++i) {
            EXPECT_EQ(p->GamplayLevel, c.levelsEvery30s[i]) << "kind " << c.kind << " at " << 30 * i << " s";
            w.frames(1800);
        }
    }
}

TEST(DifficultyTimer, MixModeFollowsTheMixTableTenTimes) {
    struct Case {
        int difficulty;
        std::vector<int> one, two, three;  // GamplayMax1..3 after each raise, with no question between
    };
    // With no question in between the level is the one the raises leave: 1, 2, 3, ...
    for (Case c : {Case{1, {2, 3, 4, 4, 4, 4, 4, 4, 4, 4}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
                   Case{2, {2, 3, 4, 5, 6, 6, 6, 6, 6, 6}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {2, 3, 4, 5, 5, 5, 5, 5, 5, 5}},
                   Case{3, {2, 3, 4, 5, 6, 7, 8, 8, 8, 8}, {2, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 10}},
                   Case{0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}}) {
        state::resetAll();
        fixture::World w(scene::find("straight")->build);
        state::MainPlayer.GamplayChoose = 4;
        state::MainPlayer.MixDifficulty = c.difficulty;
        state::MainPlayer.GameStartedStartLevelCoroutine = true;
        w.frames(1);
        MainPlayer* p = w.engine.findComponent<Gameplay>()->runner()->get<MainPlayer>();
        for (int raise = 0; raise < 10; ++raise) {
            w.frames(1800);
            EXPECT_EQ(p->GamplayMax1, c.one[raise]) << "difficulty " << c.difficulty << " raise " << raise + 1;
            EXPECT_EQ(p->GamplayMax2, c.two[raise]) << "difficulty " << c.difficulty << " raise " << raise + 1;
            EXPECT_EQ(p->GamplayMax3, c.three[raise]) << "difficulty " << c.difficulty << " raise " << raise + 1;
        }
        EXPECT_EQ(p->GamplayLevel, 11);
        w.frames(1800 * 3);
        EXPECT_EQ(p->GamplayLevel, 11);  // nothing after the tenth raise
    }
}

TEST(DifficultyTimer, MixModeReadsTheLevelOfTheKindGeneratedLast) {
    fixture::RunnerRoad r(9, false);
    state::MainPlayer.GamplayChoose = 4;
    state::MainPlayer.MixDifficulty = 1;
    state::MainPlayer.GameStartedStartLevelCoroutine = true;
    r.world.frames(1);
    r.p->GamplayMax1 = 5;  // as if the sums had risen; a sum question copies 5 into the level
    r.p->PlusAndMinusQustions();
    EXPECT_EQ(r.p->GamplayLevel, 5);
    r.world.frames(1800);  // L = 5: "4 or above" raises nothing, then the level becomes 6
    EXPECT_EQ(r.p->GamplayMax1, 5);
    EXPECT_EQ(r.p->GamplayMax2, 1);
    EXPECT_EQ(r.p->GamplayMax3, 1);
    EXPECT_EQ(r.p->GamplayLevel, 6);
}

TEST(LastChance, RunningOutShowsTheEndScreenAfter100Steps) {
    RunnerRoad r;
    r.world.frames(60);
    r.markerHere("RoadBlock");
    r.world.frames(1);
    std::uint64_t crash = r.frame();
    EXPECT_NEAR(r.p->TimeTillGameOver->value(), 0.99f, 1e-6);
    // Steps of 0.025 s last two frames each.
    r.world.frames(199);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    r.world.frames(1);
    EXPECT_EQ(r.frame(), crash + 200);
    EXPECT_TRUE(r.p->LoseScreenPopUp->active());
    EXPECT_FALSE(r.p->LastChancePopUp->active());
    EXPECT_TRUE(r.p->LastChancePopupUsed);
    EXPECT_TRUE(state::MainPlayer.SetEndOfGameScreen);
    EXPECT_EQ(r.p->TimeTillGameOver->value(), 1.0f);
    EXPECT_EQ(r.p->EndGameScore->text(), Btns::WriteMyMoneyCorectly(state::Gameplay.Score));
    EXPECT_EQ(r.runner().get<engine::Animator>()->state(), "TTB_IP_runOUT");
}

TEST(LastChance, GivingUpShowsTheEndScreenOneSecondAfterTheButton) {
    for (int after : {2, 100, 190}) {
        RunnerRoad r;
        r.markerHere("Obstecle");
        r.world.frames(1);
        r.world.frames(after);
        state::MainPlayer.GiveUpActivate = true;  // the give-up button
        r.world.frames(1);                        // the runner acts on it
        EXPECT_FALSE(r.p->LastChancePopUp->active());
        r.world.frames(59);
        EXPECT_FALSE(r.p->LoseScreenPopUp->active()) << after;
        r.world.frames(1);
        EXPECT_TRUE(r.p->LoseScreenPopUp->active()) << after;
        r.p->LoseScreenPopUp->setShown(false);
        r.world.frames(300);
        EXPECT_FALSE(r.p->LoseScreenPopUp->active()) << "the first countdown ended without a second end screen";
    }
}

namespace {
// What a revive reward does when it completes.
void reviveReward() {
    state::MainPlayer.SaveMyLifeChance = 3;
    state::MainPlayer.SetEndOfGameScreen = false;
    state::MainPlayer.YouSavedYourLife = true;
}
}  // namespace

TEST(LastChance, ARewardRevivesTheRunnerAndPlaysTheBackToLifeSound) {
    RunnerRoad r;
    r.world.frames(60);
    r.markerHere("RoadBlock");
    r.world.frames(1);
    r.world.frames(50);
    reviveReward();
    r.world.frames(1);  // the revival turn starts in the runner's next per-frame step
    EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, 1);
    r.world.frames(2);  // the countdown's next step hides the pop-up and finishes
    EXPECT_FALSE(r.p->LastChancePopUp->active());
    EXPECT_FALSE(state::MainPlayer.YouSavedYourLife);
    EXPECT_TRUE(r.p->LastChancePopupUsed);
    EXPECT_EQ(r.effects("backToLife"), 1);
    r.world.frames(16);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 5.0f);
    EXPECT_FLOAT_EQ(r.runner().yaw(), 270);
    r.world.seconds(10);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    EXPECT_EQ(r.effects("backToLife"), 1);
}

TEST(LastChance, ARewardInTheCountdownsLastWaitRevivesWithoutTheEndScreen) {
    // The player tapped the revival while the pop-up was up: the end screen must not come
    // up over the runner that the reward turns round and sends on.
    RunnerRoad r;
    r.markerHere("RoadBlock");
    r.world.frames(1);
    r.world.frames(198);  // the bar has been lowered the 100th time; its last wait runs
    reviveReward();
    r.world.frames(1);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    r.world.frames(1);  // the next step looks at the reward before it would set the end flag
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    EXPECT_FALSE(state::MainPlayer.SetEndOfGameScreen);
    EXPECT_FALSE(r.p->LastChancePopUp->active());
    r.world.frames(1);
    EXPECT_FALSE(r.world.engine.suspended());  // no end screen, so no interstitial
    r.world.frames(16);
    EXPECT_FLOAT_EQ(r.runner().yaw(), 270);  // the revival turn ran
    r.world.frames(60);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    EXPECT_GT(state::Gameplay.avatarMovmantSpeed, 0.0f);
}

TEST(EndScreen, TheTitleTellsANewHighScoreOnlyWhenTheOldBestIsBeaten) {
    struct Case {
        float oldBest;
        int frames;
        bool newBest;
    };
    // The score rises 0.01 a frame: 100 frames reach 1 (within rounding), 101 pass it.
    for (Case c : {Case{0.5f, 100, true}, Case{2.0f, 100, false}, Case{0, 0, false}}) {
        RunnerRoad r(1, false);
        state::Gameplay.HighScore = c.oldBest;  // as the run start copies the stored best
        state::MainPlayer.GameStartedStartLevelCoroutine = true;
        r.g->cameraToPlayMode();
        r.world.frames(c.frames);
        if (c.frames == 0) state::Gameplay.Score = c.oldBest;  // exactly the old best
        r.p->LoseScreenTime();
        EXPECT_EQ(r.p->EndGameTitle->text(), c.newBest ? "New HighScore" : "Game over") << c.oldBest;
        EXPECT_TRUE(r.p->LoseScreenPopUp->active());
        EXPECT_EQ(r.p->HighScore->text(), Btns::WriteMyMoneyCorectly(state::Gameplay.HighScore));
    }
}

TEST(EndScreen, BackToTheLobby) {
    RunnerRoad r;
    r.p->BackToMainMenu();
    EXPECT_EQ(r.runner().position(), (engine::Vec3{-103.1f, 0.32537f, 17.99799f}));
    EXPECT_FLOAT_EQ(r.runner().yaw(), 270);
    EXPECT_FALSE(r.p->GampleyCamera->active());
    EXPECT_TRUE(r.p->MainGameCamera->active());
    EXPECT_EQ(r.runner().get<engine::Animator>()->state(), "TTB_idle1");
}

TEST(EndScreen, TheRunsEndSaysWhyAndWhichQuestionWasMissed) {
    enum Way { WrongSide, TimeOut, GiveUpAfterObstacle, GiveUpAfterWrongSide, Obstacle };
    struct Case {
        Way way;
        int reason;
        bool missed;  // the true sentence of the last question is named
    };
    // "No, thanks" after a crash ends the run for the crash's mistake, as without the tap.
    for (Case c : {Case{WrongSide, 1, true}, Case{TimeOut, 2, true}, Case{GiveUpAfterObstacle, 4, false},
                   Case{GiveUpAfterWrongSide, 1, true}, Case{Obstacle, 4, false}}) {
        RunnerRoad r;
        state::MainPlayer.RunEndReason = 4;  // left over from an earlier run
        state::MainPlayer.MissedQuestion = "1 + 1 = 2";
        r.world.engine.findComponent<Btns>()->OnPlaySetUNactive();  // a run starts
        EXPECT_EQ(state::MainPlayer.RunEndReason, 0);
        EXPECT_EQ(state::MainPlayer.MissedQuestion, "");
        r.openQuestion();
        std::string truth = r.p->TrueQustion;
        ASSERT_FALSE(truth.empty());
        if (c.way != TimeOut) {
            r.g->avatarGoLeft();
            r.world.frames(20);
            r.markerHere(c.way == WrongSide || c.way == GiveUpAfterWrongSide ? "RoadBlock" : "Obstecle");
            r.world.frames(1);
            if (c.way == GiveUpAfterObstacle || c.way == GiveUpAfterWrongSide) {
                r.world.frames(30);
                state::MainPlayer.GiveUpActivate = true;
            }
        }
        for (int f = 0; f < 60 * 10 && !r.p->LoseScreenPopUp->active(); ++f) {
            EXPECT_EQ(state::MainPlayer.RunEndReason, 0) << "set before the end, way " << c.way;
            r.world.frames(1);
        }
        ASSERT_TRUE(r.p->LoseScreenPopUp->active()) << "way " << c.way;
        EXPECT_EQ(state::MainPlayer.RunEndReason, c.reason) << "way " << c.way;
        EXPECT_EQ(state::MainPlayer.MissedQuestion, c.missed ? truth : "") << "way " << c.way;
    }
}

TEST(QuestionTimer, AQuestionLeftUpByACrashAndRevivalStillTimesOut) {
    // A crash and revival while a question is open close question time but leave the
    // question on screen: its countdown must still end the run when the bar runs out.
    RunnerRoad r;
    state::MainPlayer.SaveMyLifeChance = 3;
    std::uint64_t k = r.openQuestion();
    r.world.frames(30);
    r.markerHere("Obstecle");
    r.world.frames(40);  // the revival turn is over: question time has been closed
    EXPECT_FALSE(state::Gameplay.QustionTime);
    EXPECT_TRUE(r.p->QustionTimePopUp->active());
    r.world.frames(static_cast<int>(k + 300 - r.frame()) - 1);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    r.world.frames(1);
    EXPECT_TRUE(r.p->LoseScreenPopUp->active());
    EXPECT_FALSE(r.p->QustionTimePopUp->active());
    EXPECT_EQ(state::MainPlayer.RunEndReason, 2);
}

TEST(LastChance, ARevivalGivesBackTheSpeedTheRunReachedNeverZero) {
    // A speed step of the schedule (30 s into the run) falls while the runner stands: it
    // saves a speed of 0, and the revival must not restore that.
    for (bool extraLife : {true, false}) {
        RunnerRoad r;
        if (extraLife) state::MainPlayer.SaveMyLifeChance = 3;
        r.world.frames(extraLife ? 30 * 60 - 10 : 29 * 60);
        r.markerHere("Obstecle");
        r.world.frames(1);
        if (!extraLife) {
            r.world.frames(90);  // the step falls during the last chance
            reviveReward();
        }
        r.world.frames(40);
        EXPECT_EQ(state::Gameplay.CorrentMovmentSpeed, 0.0f) << extraLife;  // as the schedule left it
        EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 5.0f) << extraLife;   // running again
        EXPECT_FLOAT_EQ(r.runner().yaw(), 270) << extraLife;
    }
}

TEST(LastChance, ALaneChangeCutShortByTheRevivalTurnLeavesTheRunnerOnALane) {
    RunnerRoad r;
    state::MainPlayer.SaveMyLifeChance = 3;
    float centre = r.runner().position().z;
    r.world.frames(30);
    state::MovmentBtns.MoveRightNow = true;  // a swipe to the right, then a crash at once
    state::MovmentBtns.StopRunningAnm = 1;
    auto* swipe = r.world.engine.findComponent<MovmentBtns>();
    swipe->EnableMovingRight = 2;
    swipe->EnableMovingLeft = 0;
    r.world.frames(2);
    r.markerHere("Obstecle");
    r.world.frames(60);
    // Facing -x now: its lanes lie at the centre and 1.98 to either side, and it stands on one.
    float off = r.runner().position().z - centre;
    EXPECT_NEAR(std::fabs(off - 1.98f * std::round(off / 1.98f)), 0, 0.06f) << off;
    // As many swipes to one side as the input takes never carry it past the outer lane.
    for (int s = 0; s < 3; ++s) {
        r.world.engine.pointer().queue({engine::PointerEvent::Down, 540, 300});
        r.world.frames(1);
        r.world.engine.pointer().queue({engine::PointerEvent::Up, 900, 300});
        r.world.frames(30);
    }
    EXPECT_LE(std::fabs(r.runner().position().z - centre), 1.98f + 0.06f);
}
