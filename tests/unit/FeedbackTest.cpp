// The feedback after every answer, as a child meets it in the city: a right answer's word,
// chime and streak; a wrong turn's true sum with the pick crossed out, at once, through the
// extra life and through the revival, never over the controls the child needs next.
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "game/questions/MainPlayer.h"
#include "game/state/Asked.h"

using fixture::GameProcess;

namespace {

struct FeedbackChild : GameProcess {
    FeedbackChild() : GameProcess("city-calm") { frames(1); }
    bool up(const std::string& path) { return at(path).active(); }
    MainPlayer& player() { return *gameplay().runner()->get<MainPlayer>(); }
    bool startRun() { return tap("UI/Menu/MainMenuBtns/PlayBtn") && tap("UI/PlayPopUp/StartBtn"); }
    bool toQuestion() {
        return until([&] { return state::Gameplay.QustionTime && up("UI/Run/QustionPopUp"); }, 30);
    }
    std::string side(bool truly) {
        bool rightIsTrue = player().RightSentence->text() == player().TrueQustion;
        return rightIsTrue == truly ? "UI/Run/QustionPopUp/RightAnswerBtn" : "UI/Run/QustionPopUp/LeftAnswerBtn";
    }
    int chimes() { return at("Audio/FeedbackAudioSource").get<engine::AudioSource>()->playCount("right"); }
    bool overlaps(const std::string& a, const std::string& b) {
        auto r = engine::UiEvents::screenRect(at(a)), s = engine::UiEvents::screenRect(at(b));
        return r.x0 < s.x1 && s.x0 < r.x1 && r.y0 < s.y1 && s.y0 < r.y1;
    }
};

}  // namespace

TEST(Feedback, ARightAnswerIsCelebratedAndAStreakCountedFromThree) {
    FeedbackChild u;
    ASSERT_TRUE(u.startRun());
    for (int right = 1; right <= 6; ++right) {
        ASSERT_TRUE(u.toQuestion()) << right;
        EXPECT_FALSE(u.up("UI/Run/Celebration")) << "gone before the next question, " << right;
        ASSERT_TRUE(u.tap(u.side(true)));
        ASSERT_TRUE(u.until([&] { return u.up("UI/Run/Celebration"); }, 1)) << right;
        EXPECT_EQ(state::Asked.Outcome, state::AskedRecord::Right);
        EXPECT_FALSE(u.text("UI/Run/Celebration/Word").empty());
        EXPECT_EQ(u.text("UI/Run/Celebration/Streak"), right >= 3 ? std::to_string(right) + " in a row!" : "")
            << right;
        EXPECT_EQ(u.chimes(), right);
        EXPECT_FALSE(u.up("UI/Run/WrongNote"));
        // A second and a half of the run's own time, then gone.
        u.frames(60);
        EXPECT_TRUE(u.up("UI/Run/Celebration"));
        u.frames(40);
        EXPECT_FALSE(u.up("UI/Run/Celebration")) << right;
    }
    EXPECT_EQ(u.text("UI/Run/Celebration/Word"), "Great!");  // the words take turns
}

// A wrong turn shows the true sum and the pick crossed out at once, holds it while the
// runner stands, and takes it away once the run goes on; it never lies over the last
// chance's controls, and the streak starts again after it.
TEST(Feedback, AWrongTurnShowsTheTrueSumThroughTheExtraLifeAndTheRevival) {
    enum Way { ExtraLife, Revive, GiveUp };
    for (Way way : {ExtraLife, Revive, GiveUp}) {
        SCOPED_TRACE(way == ExtraLife ? "extra life" : way == Revive ? "revival" : "give-up");
        FeedbackChild u;
        if (way == ExtraLife) state::MainPlayer.SaveMyLifeChance = 3;
        ASSERT_TRUE(u.startRun());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(u.toQuestion());
            ASSERT_TRUE(u.tap(u.side(true)));
            u.frames(5);
        }
        ASSERT_TRUE(u.toQuestion());
        const std::string truth = u.player().TrueQustion, pick = u.player().FalseQustion;
        ASSERT_TRUE(u.tap(u.side(false)));
        u.frames(1);
        ASSERT_TRUE(u.up("UI/Run/WrongNote")) << "at once";
        EXPECT_FALSE(u.up("UI/Run/Celebration"));
        EXPECT_EQ(u.text("UI/Run/WrongNote/Card/TrueSum"), truth);
        EXPECT_EQ(u.text("UI/Run/WrongNote/Picked"), pick);
        EXPECT_TRUE(u.up("UI/Run/WrongNote/Picked/CrossedOut"));
        ASSERT_TRUE(u.until([&] { return state::Gameplay.avatarMovmantSpeed == 0; }, 5)) << "the crash";
        EXPECT_TRUE(u.up("UI/Run/WrongNote")) << "over the crash";
        if (way != ExtraLife) {
            ASSERT_TRUE(u.until([&] { return u.up("UI/Run/LastChancePopUp"); }, 1));
            EXPECT_TRUE(u.up("UI/Run/WrongNote")) << "with the last chance";
            for (const char* b : {"UI/Run/LastChancePopUp/ReviveBtn", "UI/Run/LastChancePopUp/GiveUpBtn",
                                  "UI/Run/LastChancePopUp"})
                EXPECT_FALSE(u.overlaps("UI/Run/WrongNote", b)) << b;
            u.frames(20);
            if (way == GiveUp) {
                ASSERT_TRUE(u.tap("UI/Run/LastChancePopUp/GiveUpBtn"));
                ASSERT_TRUE(u.until([&] { return u.up("UI/Run/LoseScreenPopUp"); }, 3));
                u.frames(1);
                EXPECT_FALSE(u.up("UI/Run/WrongNote")) << "the end screen says it itself";
                EXPECT_EQ(u.text("UI/Run/LoseScreenPopUp/Missed/Card/MissedQuestion"), truth);
                continue;
            }
            ASSERT_TRUE(u.click("UI/Run/LastChancePopUp/ReviveBtn"));
            for (int f = 0; f < 5 && !u.engine->suspended(); ++f) u.frames(1);
            ASSERT_TRUE(u.engine->suspended()) << "no advertisement";
            u.engine->ads().player.finish();
            u.frames(1);
        }
        ASSERT_TRUE(u.until([&] { return state::Gameplay.avatarMovmantSpeed > 0 && !u.up("UI/Run/LastChancePopUp"); }, 5));
        EXPECT_TRUE(u.up("UI/Run/WrongNote")) << "as the run goes on";
        EXPECT_EQ(u.text("UI/Run/WrongNote/Card/TrueSum"), truth);
        // Gone after three seconds of running, or at the next question.
        ASSERT_TRUE(u.until([&] { return !u.up("UI/Run/WrongNote"); }, 3.2));
        EXPECT_FALSE(state::MainPlayer.RunOver);
        ASSERT_TRUE(u.toQuestion());
        ASSERT_TRUE(u.tap(u.side(true)));
        ASSERT_TRUE(u.until([&] { return u.up("UI/Run/Celebration"); }, 1));
        EXPECT_EQ(u.text("UI/Run/Celebration/Streak"), "") << "the streak starts again";
    }
}
