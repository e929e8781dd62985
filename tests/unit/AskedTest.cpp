// What became of each question: the class-wide record that the practice record and the
// feedback read, filled where the run's events happen, frame by frame on the straight road.
#include <gtest/gtest.h>

#include <functional>

#include "RunnerFixture.h"
#include "game/state/Asked.h"

using fixture::RunnerRoad;
using state::AskedRecord;

namespace {

// Opens a question whose true sentence is on the right (the road goes on towards +x).
void openOnTheRight(RunnerRoad& r) {
    // Ten units further along +x than the runner, set before the question opens so that the
    // opening finds it there; the first test then expects `TrueOnRight`.
    state::RoadBlockInstansiete.CurrentXPosRoadBlock = r.runner().position().x + 10;
    r.openQuestion();
}

}  // namespace

// Walks a table of endings. Each row gets its own road, opens a question, waits, runs its `end`
// step, then compares the class-wide record with the row and checks that 200 more frames leave the
// outcome and the think time as they were.
TEST(Asked, EachWayAQuestionEndsIsRecordedOnceWithItsThinkTime) {
    struct Case {
        const char* name;
        int waitFrames;  // after the question opens
        std::function<void(RunnerRoad&)> end;
        int outcome;
        bool pickedTrue, pickedFalse;
        // A negative value means no exact time is expected: the check then only asks for more than
        // 4.9 seconds.
        double think;  // seconds, pauses left out
    };
    const Case cases[] = {
        {"the true side", 90, [](RunnerRoad& r) { r.g->avatarGoRight(); }, AskedRecord::Right, true, false, 1.5},
        {"the false side", 30, [](RunnerRoad& r) { r.g->avatarGoLeft(); }, AskedRecord::WrongSide, false, true, 0.5},
        {"a pause of two seconds, then the true side", 60,
         [](RunnerRoad& r) {
             // The 120 frames under the pause must not count: 60 before it and 30 after make 90
             // frames, 1.5 s at 60 frames a second.
             r.g->Pause();
             r.world.frames(120);
             r.g->PauseContinue();
             r.world.frames(30);
             r.g->avatarGoRight();
         },
         AskedRecord::Right, true, false, 1.5},
        {"the clock runs out", 0, [](RunnerRoad& r) { r.world.seconds(8); }, AskedRecord::TimeOut, false, false, -1},
        {"an obstacle with the sums up", 45,
         [](RunnerRoad& r) {
             // The marker takes effect in the frame that follows, so the expected time is 45 + 1 =
             // 46 frames.
             r.markerHere("Obstecle");
             r.world.frames(1);
         },
         AskedRecord::ObstacleCrash, false, false, 46.0 / 60},
        {"\"No, thanks\" with the sums up", 20,
         [](RunnerRoad& r) {
             state::MainPlayer.GiveUpActivate = true;
             r.world.frames(1);
         },
         AskedRecord::GiveUp, false, false, 21.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerRoad r;
        // Compared as a difference, because the record is class-wide and its count need not start
        // at zero here.
        const std::int64_t before = state::Asked.Opened;
        openOnTheRight(r);
        // A reference, not a copy: the checks after `end` read the same record as it has become.
        const auto& a = state::Asked;
        ASSERT_EQ(a.Opened, before + 1);
        EXPECT_TRUE(a.open());
        EXPECT_TRUE(a.TrueOnRight);
        EXPECT_EQ(a.TrueSentence, r.p->TrueQustion);
        EXPECT_EQ(a.FalseSentence, r.p->FalseQustion);
        EXPECT_EQ(r.p->RightSentence->text(), a.TrueSentence);
        EXPECT_EQ(a.Kind, 1);
        EXPECT_EQ(a.Level, r.p->GamplayLevel);
        r.world.frames(c.waitFrames);
        c.end(r);
        EXPECT_FALSE(a.open());
        EXPECT_EQ(a.Ended, a.Opened);
        EXPECT_EQ(a.Outcome, c.outcome);
        // With neither side picked, as when time runs out, `Picked` must be empty.
        EXPECT_EQ(a.Picked, c.pickedTrue ? a.TrueSentence : c.pickedFalse ? a.FalseSentence : std::string());
        if (c.think >= 0) EXPECT_NEAR(a.ThinkSeconds, c.think, 1e-6);
        else EXPECT_GT(a.ThinkSeconds, 4.9);
        // Nothing later ends it a second time: a crash into the closed side, the scene going.
        const std::int32_t outcome = a.Outcome;
        // Copied by value, since `a` would follow any later change and the comparison would prove
        // nothing.
        const double think = a.ThinkSeconds;
        r.world.frames(200);
        EXPECT_EQ(a.Outcome, outcome);
        EXPECT_EQ(a.ThinkSeconds, think);
    }
}

TEST(Asked, AQuestionLeftOpenWhenTheSceneGoesWasGivenUp) {
    RunnerRoad r;
    openOnTheRight(r);
    r.world.frames(10);
    r.g->Pause();
    r.world.frames(50);
    // A pause alone does not end the question; only the load below does. The 50 paused frames stay
    // out of the think time, leaving 10 / 60 s.
    EXPECT_TRUE(state::Asked.open());
    // The menu from the pause pop-up: the scene is built anew.
    r.world.engine.load({"again", scene::find("straight")->build});
    EXPECT_FALSE(state::Asked.open());
    EXPECT_EQ(state::Asked.Outcome, AskedRecord::GiveUp);
    EXPECT_NEAR(state::Asked.ThinkSeconds, 10.0 / 60, 1e-6);
}

TEST(Asked, TheKindIsTheOneAskedInTheMix) {
    RunnerRoad r;
    state::MainPlayer.GamplayChoose = 4;
    r.p->GamplayMax1 = r.p->GamplayMax2 = r.p->GamplayMax3 = 1;
    // Indexed by kind, 1 to 3, with slot 0 unused; the two range assertions keep the index inside
    // the array.
    int seen[4] = {};
    for (int i = 0; i < 40; ++i) {
        openOnTheRight(r);
        const auto& a = state::Asked;
        ASSERT_GE(a.Kind, 1);
        ASSERT_LE(a.Kind, 3);
        seen[a.Kind] += 1;
        // Kind 1 covers both sums and differences, so a sentence without " + " must contain " - ".
        const char* mark = a.Kind == 1 ? (a.TrueSentence.find(" + ") != std::string::npos ? " + " : " - ")
                           : a.Kind == 2 ? " X "
                                         : "% of ";
        EXPECT_NE(a.TrueSentence.find(mark), std::string::npos) << a.TrueSentence << " as kind " << a.Kind;
        r.g->avatarGoRight();
        r.world.frames(130);  // past the turn and the markers' two seconds
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

TEST(Asked, TheLevelIsTheRowTheSumsCameFrom) {
    struct Case {
        int kind, level, row;
    };
    // The expected row is the level kept within its kind's range: for kind 1, level 0 gives row 1,
    // 5 stays 5 and 12 gives 8, while level 7 of kind 2 gives 3.
    for (Case c : {Case{1, 0, 1}, Case{1, 5, 5}, Case{1, 12, 8}, Case{2, 7, 3}, Case{3, 11, 10}, Case{3, 4, 4}}) {
        RunnerRoad r;
        state::MainPlayer.GamplayChoose = c.kind;
        r.p->GamplayLevel = c.level;
        openOnTheRight(r);
        EXPECT_EQ(state::Asked.Kind, c.kind);
        EXPECT_EQ(state::Asked.Level, c.row) << "kind " << c.kind << " at level " << c.level;
    }
}
