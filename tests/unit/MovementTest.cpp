// Swipes, lane changes, jumps and corner turns on the straight road, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "Fixture.h"
#include "game/run/Gameplay.h"
#include "game/run/MovmentBtns.h"
#include "platform/Background.h"
#include "scene/Scenes.h"

using engine::PointerEvent;

namespace {

struct Road {
    fixture::World world{scene::find("straight")->build};
    Gameplay* g;
    MovmentBtns* swipe;

    explicit Road(int fps = 60) {
        world.dt = 1.0 / fps;
        g = world.engine.findComponent<Gameplay>();
        swipe = world.engine.findComponent<MovmentBtns>();
        // The play pop-up's start control: the run start and the camera switch (facing +x).
        world.engine.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
        world.frames(1);
    }
    engine::Object& runner() { return *g->runner(); }
    // Press in one frame, release (dx, dy) away in the next; returns the release frame.
    std::uint64_t swipeBy(float dx, float dy) {
        world.engine.pointer().queue({PointerEvent::Down, 540, 960});
        world.frames(1);
        world.engine.pointer().queue({PointerEvent::Up, 540 + dx, 960 + dy});
        world.frames(1);
        return world.engine.frameCount();
    }
    int sounds() {
        return world.engine.find("Audio/MovmentAudioSource")->get<engine::AudioSource>()->playCount("whoosh");
    }
};

}  // namespace

class LaneChange : public ::testing::TestWithParam<int> {};

TEST_P(LaneChange, ElevenOverlappingSequencesMakeOneLaneInTwentyFrames) {
    int fps = GetParam();
    Road r(fps);
    float z0 = r.runner().position().z;
    float x0 = r.runner().position().x;
    r.swipeBy(200, 0);  // the swipe input runs before the run controller: frame n is this one
    std::vector<float> steps{-(r.runner().position().z - z0)};
    float z = r.runner().position().z;
    for (int f = 1; f < 22; ++f) {
        r.world.frames(1);
        steps.push_back(z - r.runner().position().z);
        z = r.runner().position().z;
        if (f == 10) {
            EXPECT_FALSE(state::MovmentBtns.MoveRightNow);
            EXPECT_EQ(state::MovmentBtns.StopRunningAnm, 0);
        } else if (f < 10) {
            EXPECT_TRUE(state::MovmentBtns.MoveRightNow);
        }
    }
    // 1, 2, ..., 10 steps in frames n to n+9, 10 in n+10, then 9 down to 1, then none.
    std::vector<int> want = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    for (std::size_t f = 0; f < want.size(); ++f) EXPECT_NEAR(steps[f], want[f] * 0.018f, 1e-5) << "frame n+" << f;
    EXPECT_NEAR(z0 - r.runner().position().z, 1.98f, 1e-4);
    // Forward: an eighth of a frame's run per step (110 steps), and the run controller's
    // own run in frames n+11 to n+19, after the flag fell; then two frames of plain run.
    float dt = 1.0f / fps;
    float forward = (110.0f / 8.0f + 9.0f + 2.0f) * 5.0f * dt;
    EXPECT_NEAR(r.runner().position().x - x0, forward + 5.0f * dt, 1e-3);  // + the press frame
    EXPECT_EQ(r.sounds(), 1);
    EXPECT_EQ(r.swipe->EnableMovingRight, 2);
    EXPECT_EQ(r.swipe->EnableMovingLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, LaneChange, ::testing::Values(60, 30));

TEST(Jump, LiftIsTheSumOfTwentyOneOverlappingSequences) {
    Road r;
    r.swipeBy(0, 200);
    const int n = 0;  // frames counted from the release frame, whose sequence started first
    // From the rules: a sequence started in frame s rises 0.05 in s, s+3, s+6, s+9 and
    // falls 0.05 in s+12, s+14, s+16, s+18; the first ends in frame n+20, so sequences
    // start in frames n to n+20.
    auto expected = [&](int t) {
        float h = 0;
        for (int s = n; s <= n + 20; ++s) {
            for (int k = 0; k < 4; ++k) h += (t >= s + 3 * k) ? 0.05f : 0;
            for (int k = 0; k < 4; ++k) h -= (t >= s + 12 + 2 * k) ? 0.05f : 0;
        }
        return h;
    };
    float peak = 0;
    int peakAt = -1;
    for (int t = 0; t <= 40; ++t) {
        if (t > 0) r.world.frames(1);
        float y = r.runner().position().y;
        EXPECT_NEAR(y, expected(t), 1e-4) << "frame n+" << t;
        if (y > peak + 1e-4) {
            peak = y;
            peakAt = t;
        }
        if (t == 37) {
            EXPECT_GT(y, 0.01f);
        }
    }
    EXPECT_NEAR(peak, 2.1f, 1e-4);
    EXPECT_EQ(peakAt, 17);
    EXPECT_NEAR(r.runner().position().y, 0, 1e-4);  // back down 38 frames after the first started
    EXPECT_FALSE(state::MovmentBtns.JumpNow);
}

struct SwipeCase {
    float dx, dy;
    bool right, left, jump;
};

class SwipeThreshold : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeThreshold, MoreThan150PixelsOnOneAxisAtTheRelease) {
    auto c = GetParam();
    Road r;
    r.swipeBy(c.dx, c.dy);
    EXPECT_EQ(state::MovmentBtns.MoveRightNow, c.right);
    EXPECT_EQ(state::MovmentBtns.MoveLeftNow, c.left);
    EXPECT_EQ(state::MovmentBtns.JumpNow, c.jump);
    EXPECT_EQ(r.sounds(), int(c.right) + int(c.left) + int(c.jump));
}

INSTANTIATE_TEST_SUITE_P(
    Releases, SwipeThreshold,
    ::testing::Values(SwipeCase{150, 0, false, false, false}, SwipeCase{151, 0, true, false, false},
                      SwipeCase{-150, 0, false, false, false}, SwipeCase{-151, 0, false, true, false},
                      SwipeCase{0, 150, false, false, false}, SwipeCase{0, 151, false, false, true},
                      SwipeCase{0, -400, false, false, false},
                      SwipeCase{151, 151, true, false, false},  // right and up: the lane change only
                      SwipeCase{-300, -300, false, true, false}));

TEST(Swipe, ARefusedLaneChangeStillJumps) {
    Road r;
    r.swipe->EnableMovingRight = 2;  // the right lane
    r.swipe->EnableMovingLeft = 0;
    r.swipeBy(200, 200);
    EXPECT_FALSE(state::MovmentBtns.MoveRightNow);
    EXPECT_TRUE(state::MovmentBtns.JumpNow);
    EXPECT_EQ(r.swipe->EnableMovingRight, 2);
    EXPECT_EQ(r.sounds(), 1);
}

TEST(Swipe, AnUpwardSwipeDuringALaneChangeRequestsNothing) {
    Road r;
    r.swipeBy(200, 0);
    r.world.frames(3);
    r.swipeBy(0, 300);
    EXPECT_FALSE(state::MovmentBtns.JumpNow);
    EXPECT_EQ(r.sounds(), 1);
}

TEST(Swipe, ASecondSwipeWhileTheFlagStandsMovesTheCountersButNotTheRunner) {
    Road r;
    r.swipe->EnableMovingRight = 0;  // the left lane
    r.swipe->EnableMovingLeft = 2;
    float z0 = r.runner().position().z;
    r.swipeBy(200, 0);
    r.swipeBy(200, 0);  // two frames later: the flag still stands
    EXPECT_EQ(r.swipe->EnableMovingRight, 2);
    EXPECT_EQ(r.swipe->EnableMovingLeft, 0);
    r.world.frames(30);
    EXPECT_NEAR(z0 - r.runner().position().z, 1.98f, 1e-4);  // one lane only
    r.swipeBy(200, 0);  // now in the right lane by the counters: refused
    r.world.frames(30);
    EXPECT_NEAR(z0 - r.runner().position().z, 1.98f, 1e-4);
    r.swipeBy(-200, 0);  // a swipe after the flag fell starts a full lane change
    r.world.frames(30);
    EXPECT_NEAR(z0 - r.runner().position().z, 0.0f, 1e-4);
}

TEST(Swipe, MirroredCountersSwapTheRunnersLeftAndRight) {
    Road r;
    r.swipe->EnableMovingRight = 2;  // its right lane
    r.swipe->EnableMovingLeft = 0;
    // Where the half turn leaves it: that lane, now on its left (+z while it faces +x here).
    r.runner().translate({0, 0, 1.98f});
    state::MainPlayer.SwitchMovmentSides = true;
    r.world.frames(1);
    EXPECT_FALSE(state::MainPlayer.SwitchMovmentSides);
    EXPECT_EQ(r.swipe->EnableMovingRight, -2);
    EXPECT_EQ(r.swipe->EnableMovingLeft, 0);
    r.swipeBy(-200, 0);
    EXPECT_FALSE(state::MovmentBtns.MoveLeftNow);  // now its left lane: refused
    r.swipeBy(200, 0);
    EXPECT_TRUE(state::MovmentBtns.MoveRightNow);
    EXPECT_EQ(r.swipe->EnableMovingRight, -1);
    EXPECT_EQ(r.swipe->EnableMovingLeft, -1);
}

TEST(Swipe, PressAndReleaseInOneFrameRequestNothingAndAreLogged) {
    Road r;
    r.world.engine.log().clear();
    r.world.engine.pointer().queue({PointerEvent::Down, 100, 100});
    r.world.engine.pointer().queue({PointerEvent::Up, 900, 900});
    r.world.frames(1);
    EXPECT_FALSE(state::MovmentBtns.MoveRightNow || state::MovmentBtns.JumpNow);
    auto& lines = r.world.engine.log().lines();
    std::vector<std::string> got(lines.begin(), lines.end());
    EXPECT_EQ(got, (std::vector<std::string>{"clicked", "(900.0, 900.0, 0.0)", "click released",
                                             "(900.0, 900.0, 0.0)", "(900.0, 900.0, 0.0)"}));
}

TEST(Swipe, AReleaseWhosePressCameWhileHiddenIsNoSwipe) {
    Road r;
    r.g->movmentBtns->setShown(false);
    r.world.engine.pointer().queue({PointerEvent::Down, 100, 100});
    r.world.frames(1);
    r.g->movmentBtns->setShown(true);  // as the start control or a corner turn shows it
    r.world.engine.pointer().queue({PointerEvent::Up, 900, 900});
    r.world.frames(1);
    EXPECT_FALSE(state::MovmentBtns.MoveRightNow || state::MovmentBtns.JumpNow);
    r.swipeBy(200, 0);  // the next whole swipe counts
    EXPECT_TRUE(state::MovmentBtns.MoveRightNow);
}

TEST(Swipe, NothingWhileTheMovementControlsAreHidden) {
    Road r;
    r.world.engine.log().clear();
    r.g->movmentBtns->setShown(false);
    r.swipeBy(300, 0);
    EXPECT_FALSE(state::MovmentBtns.MoveRightNow);
    EXPECT_TRUE(r.world.engine.log().lines().empty());
}

// A pause holds the runner where it is: a lane change or a jump under way, or asked for
// while paused, waits for Continue and then comes out as it would have without the pause
// (gliding on under the pause pop-up, it could meet an obstacle there).
TEST(Swipe, MovesWhilePausedWaitForContinueAndComeOutWhole) {
    // into: frames of the move run before the pause; -1, asked while paused.
    auto move = [](float dx, float dy, int into, float& peak) {
        Road r;
        if (into < 0) r.g->Pause();
        engine::Vec3 start = r.runner().position();
        r.swipeBy(dx, dy);
        if (into >= 0) {
            r.world.frames(into);
            r.g->Pause();
        }
        engine::Vec3 held = r.runner().position();
        peak = std::max(start.y, held.y);
        r.world.frames(90);
        EXPECT_EQ(r.runner().position(), held) << "moved while paused";
        r.g->PauseContinue();
        for (int f = 0; f < 90; ++f) {
            r.world.frames(1);
            peak = std::max(peak, r.runner().position().y);
        }
        EXPECT_FALSE(state::MovmentBtns.JumpNow || state::MovmentBtns.MoveLeftNow || state::MovmentBtns.MoveRightNow);
        engine::Vec3 end = r.runner().position();
        peak -= start.y;
        return engine::Vec3{end.x - start.x, end.y - start.y, end.z - start.z};
    };
    float unpausedPeak = 0;
    {
        Road r;
        float y0 = r.runner().position().y;
        r.swipeBy(0, 200);
        for (int f = 0; f < 90; ++f) {
            r.world.frames(1);
            unpausedPeak = std::max(unpausedPeak, r.runner().position().y - y0);
        }
    }
    EXPECT_NEAR(unpausedPeak, 2.1f, 0.06f);
    for (int into : {-1, 0, 3, 7, 12}) {
        SCOPED_TRACE(into);
        float peak = 0;
        engine::Vec3 lane = move(-200, 0, into, peak);
        EXPECT_NEAR(lane.z, 1.98f, 1e-4) << "one lane to the left";
        EXPECT_NEAR(lane.y, 0, 1e-5);
        engine::Vec3 jump = move(0, 200, into, peak);
        EXPECT_NEAR(jump.y, 0, 1e-4) << "back on the ground";
        EXPECT_NEAR(jump.z, 0, 1e-5);
        EXPECT_FLOAT_EQ(peak, unpausedPeak) << "the same jump";
    }
}

TEST(HoldToSlide, RepeatsWhileHeldUntilAStopMarkerOrTheQuestion) {
    Road r;
    float z0 = r.runner().position().z;
    r.swipe->RightBtn();
    EXPECT_FLOAT_EQ(r.runner().position().z, z0 - 2);
    EXPECT_EQ(state::MovmentBtns.StopRunningAnm, 1);
    r.world.engine.pointer().queue({PointerEvent::Down, 10, 10});
    r.world.frames(3);  // held: one more slide every frame
    EXPECT_FLOAT_EQ(r.runner().position().z, z0 - 8);
    EXPECT_EQ(r.swipe->MovmentCounterRight, 4);
    EXPECT_EQ(r.swipe->MovmentCounterLeft, -4);
    EXPECT_EQ(r.swipe->EnableMovingRight, 1);  // the lane counters are not touched
    state::MovmentBtns.KeepMovingRight = false;  // a "StopMovingRight" marker
    r.world.frames(2);
    EXPECT_FLOAT_EQ(r.runner().position().z, z0 - 8);
    r.swipe->LeftBtn();  // sets KeepMovingRight again
    EXPECT_TRUE(state::MovmentBtns.KeepMovingRight);
    r.world.frames(2);
    EXPECT_FLOAT_EQ(r.runner().position().z, z0 - 2);
    state::MovmentBtns.MoveEnabeld = false;
    r.world.frames(2);
    EXPECT_FLOAT_EQ(r.runner().position().z, z0 - 2);
}

TEST(CornerTurn, NineStepsOfTenDegreesThenTheSnapToTheNewCentreLine) {
    Road r;
    r.world.frames(10);
    state::Gameplay.QustionTime = true;
    r.g->QustionPopUp->setShown(true);
    r.g->QustionsSlider->setValue(0.4f);
    r.g->movmentBtns->setShown(false);
    state::MovmentBtns.MoveEnabeld = false;
    r.swipe->EnableMovingRight = 2;
    r.swipe->EnableMovingLeft = 0;
    state::SensoresRotation.YRotation = 0;
    state::RoadBlockInstansiete.ValuePosToSend = 42.0f;
    r.world.frames(1);

    r.g->avatarGoLeft();  // answered between frames: the first rotation runs at once
    EXPECT_FLOAT_EQ(r.runner().yaw(), 80);
    EXPECT_FALSE(state::Gameplay.QustionTime);
    EXPECT_TRUE(state::Gameplay.EndClockTime);
    EXPECT_FALSE(r.g->QustionPopUp->active());
    EXPECT_EQ(r.g->QustionsSlider->value(), 1.0f);
    EXPECT_FALSE(r.g->QustionCollidersSet->active());
    for (int f = 1; f <= 8; ++f) {
        r.world.frames(1);
        EXPECT_FLOAT_EQ(r.runner().yaw(), 80 - 10 * f) << f;
        EXPECT_NE(r.runner().position().x, 42.0f);
    }
    r.world.frames(1);  // the frame after the ninth rotation: the snap
    EXPECT_FLOAT_EQ(r.runner().yaw(), 0);
    EXPECT_TRUE(r.g->movmentBtns->active());
    EXPECT_TRUE(state::MovmentBtns.MoveEnabeld);
    EXPECT_FLOAT_EQ(r.runner().position().x, 42.0f + 0.0f);
    r.world.frames(1);
    EXPECT_EQ(r.swipe->EnableMovingRight, 1);
    EXPECT_EQ(r.swipe->EnableMovingLeft, 1);
    EXPECT_GT(r.runner().position().z, 0.0f);  // running on towards +z
    r.world.seconds(2);
    EXPECT_TRUE(r.g->QustionCollidersSet->active());
}

// A pause that comes in any frame of a corner's turn, by the control or by the game going
// to the background, for a frame or a minute and a half: the runner faces where it faced
// when the pause came in every frame under the pause pop-up, is not lined up there, and
// Continue lets the turn finish from that step to the same heading and the same snap.
TEST(CornerTurn, APauseHoldsTheTurnWhereItIsAndContinueFinishesIt) {
    for (bool background : {false, true})
        for (int into = 0; into <= 9; ++into)
            for (int held : {1, 5400}) {
                SCOPED_TRACE(std::string(background ? "gone to the background " : "paused ") + std::to_string(into) +
                             " frames into the turn, for " + std::to_string(held) + " frames");
                Road r;
                r.world.frames(10);
                state::SensoresRotation.YRotation = 0;
                state::RoadBlockInstansiete.ValuePosToSend = 42.0f;
                r.g->avatarGoLeft();
                r.world.frames(into);
                if (background)
                    platform::goToBackground(r.world.engine);
                else
                    r.g->Pause();
                ASSERT_TRUE(r.g->PausePopUp->active());
                const float facing = r.runner().yaw();
                const engine::Vec3 at = r.runner().position();
                for (int f = 0; f < held; ++f) {
                    r.world.frames(1);
                    ASSERT_FLOAT_EQ(r.runner().yaw(), facing) << "frame " << f << " of the pause";
                    ASSERT_EQ(r.runner().position(), at) << "frame " << f << " of the pause";
                }
                r.g->PauseContinue();
                // The steps left (9 - into, each in its own frame), then the snap.
                const int left = std::max(0, 9 - into);
                for (int f = 1; f < left; ++f) {
                    r.world.frames(1);
                    EXPECT_FLOAT_EQ(r.runner().yaw(), facing - 10 * f) << f;
                }
                r.world.frames(left > 0 ? 1 : 0);
                EXPECT_FLOAT_EQ(r.runner().yaw(), 0);
                r.world.frames(1);
                EXPECT_FLOAT_EQ(r.runner().position().x, 42.0f);
                EXPECT_TRUE(state::MovmentBtns.MoveEnabeld);
            }
}

TEST(CornerTurn, TheSnapFollowsTheRoadHeading) {
    struct Case {
        float heading;
        bool snapsX, snapsZ;
    };
    for (Case c : {Case{0, true, false}, Case{90, false, true}, Case{45, false, false}}) {
        Road r;
        state::SensoresRotation.YRotation = c.heading;
        state::RoadBlockInstansiete.ValuePosToSend = 7.0f;
        state::Gameplay.avatarMovmantSpeed = 0;
        engine::Vec3 before = r.runner().position();
        r.g->avatarGoRight();
        r.world.frames(9);
        engine::Vec3 p = r.runner().position();
        EXPECT_FLOAT_EQ(r.runner().yaw(), 180);
        EXPECT_EQ(p.x, c.snapsX ? 7.0f : before.x) << c.heading;
        EXPECT_EQ(p.z, c.snapsZ ? 7.0f : before.z) << c.heading;
    }
}
