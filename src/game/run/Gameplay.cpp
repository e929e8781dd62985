#include "game/run/Gameplay.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scheduler.h"
#include "game/menu/Btns.h"
#include "game/run/Headings.h"
#include "game/state/Asked.h"
#include "game/state/State.h"

using engine::Routine;

namespace {
constexpr float kTopSpeed = 14.0f;
}
using engine::wait;

engine::Object* Gameplay::runner() const {
    int n = state::Btns.PlayingAvatarNum;
    if (n < 0 || n >= static_cast<int>(MyAvatar.size())) return nullptr;
    return MyAvatar[n];
}

double Gameplay::runNow() const { return state::runTime(engine().time()); }

void Gameplay::playOnRunner(const char* name) {
    if (AvatarAnimator) AvatarAnimator->play(name);
}

void Gameplay::onFrame() {
    auto& g = state::Gameplay;
    auto& m = state::MovmentBtns;
    engine::Object* avatar = runner();
    float dt = static_cast<float>(engine().frameTime());

    // Gone to the background between two frames without a save point: the pause comes now,
    // before the runner moves.
    followBackground();
    if (g.setCamera) {
        cameraToPlayMode();
        g.setCamera = false;
    }
    // A movement request starts one new sequence in every frame in which it stands; the
    // lane width and the jump height come out of the overlapping sequences. A pause holds
    // the sequences under way, so it starts none: the lane and the jump come out as they
    // would have without it.
    const bool held = g.Paused;
    if (m.JumpNow && !held) {
        // A jump that runs on into a question stands with the question, as the runner does:
        // carried on at full speed, it would land past the junction's centre (at speed 14,
        // in the barrier of a corner laid out earlier).
        float speed = g.QustionTime ? avatarMovmantSpeedSlow : g.avatarMovmantSpeed;
        if (g.avatarMovmantSpeed != 0 && avatar) avatar->moveForward(speed * dt);
        startRoutine(waitForAnmJump());
    }
    if (laneChanges_.capacity() == 0) laneChanges_.reserve(16);
    // A revival's half turn turns the runner on the spot: a lane change would step along its
    // turning heading, so it ends, and the half turn lines the runner up with a lane after.
    if (m.EndLaneChanges) {
        m.EndLaneChanges = false;
        endLaneChanges();
    }
    if ((m.MoveRightNow || m.MoveLeftNow) && !held)
        std::erase_if(laneChanges_, [this](engine::RoutineTicket t) { return !engine().scheduler().alive(t); });
    if (m.MoveRightNow && !held) laneChanges_.push_back(startRoutine(MoveRight()));
    if (m.MoveLeftNow && !held) laneChanges_.push_back(startRoutine(MoveLeft()));

    bool moving = m.JumpNow || m.MoveRightNow || m.MoveLeftNow;
    if (g.QustionTime && gameStarted && !moving) {
        g.CorrentMovmentSpeed = g.avatarMovmantSpeed;
        if (avatar) avatar->moveForward(avatarMovmantSpeedSlow * dt);
        playOnRunner("TTB_IP_run Slow");
    }
    if (gameStarted && !g.QustionTime && !moving) {
        if (g.avatarMovmantSpeed != 0 && avatar) avatar->moveForward(g.avatarMovmantSpeed * dt);
        if (g.avatarMovmantSpeed != 0 && m.StopRunningAnm == 0) playOnRunner("TTB_IP_run");
    }
    if (StartSpeedCalculate) {
        startRoutine(ChangeGameSpeed());
        StartSpeedCalculate = false;
    }
    if (StartScoreCalculate) {
        // The score counts while the runner runs, until the run is over: after a time-out
        // the runner keeps its speed behind the end screen, and a score that went on
        // growing there would reach the high score and the saved record.
        if (g.avatarMovmantSpeed != 0 && !state::MainPlayer.RunOver) g.Score += ScoreNumToAdd;
        if (GameScore) GameScore->setText(Btns::WriteMyMoneyCorectly(g.Score));
        if (g.Score > g.HighScore) g.HighScore = g.Score;
    }
}

void Gameplay::cameraToPlayMode() {
    int n = state::Btns.PlayingAvatarNum;
    if (n >= 0 && n < static_cast<int>(GameCamera.size()) && GameCamera[n]) GameCamera[n]->setShown(true);
    if (MainCamera) MainCamera->setShown(false);
    AvaterToGameMode();
}

void Gameplay::AvaterToGameMode() {
    if (engine::Object* avatar = runner()) {
        avatar->setEulerAngles({0, 90, 0});
        AvatarAnimator = avatar->get<engine::Animator>();
    }
    playOnRunner("TTB_IP_run");
    StartScoreCalculate = true;
    gameStarted = true;
    StartSpeedCalculate = true;
}

// The speed schedule: every 30 seconds of the run one step faster, up to 9. The seconds
// are the run's own: a pause holds the schedule where it stands, and Continue lets the same
// schedule go on from there.
Routine Gameplay::ChangeGameSpeed() {
    auto& g = state::Gameplay;
    std::int32_t i = 0;
    while (true) {
        if (g.avatarMovmantSpeed == 9.0f) co_return;
        for (const double until = runNow() + 30; runNow() < until - engine::Scheduler::kTolerance;)
            co_await wait(g.Paused ? 0.0 : until - runNow());
        // The city is built for speeds up to 14; no schedule steps past it.
        if (g.avatarMovmantSpeed != 0) g.avatarMovmantSpeed = std::min(g.avatarMovmantSpeed + 1.0f, kTopSpeed);
        ScoreNumToAdd += 0.3f;
        g.CorrentMovmentSpeed = g.avatarMovmantSpeed;
        if (i == 6) {
            state::MainPlayer.TimerTime = 3;
        } else if (i == 3) {
            state::MainPlayer.TimerTime = 2;
        }
        ++i;
        if (i == 7) co_return;
    }
}

void Gameplay::onCreate() {
    // A new scene starts unpaused (the engine's pause ends with the scene too).
    auto& g = state::Gameplay;
    if (g.Paused) g.PausedSeconds += engine().time() - g.PausedSince;
    g.Paused = false;
    g.WentToBackground = false;
}

// A phone's game that a call interrupts, or a window put aside, comes back to its pause
// pop-up: the child finds "Continue", not a runner already on its way or a question's
// clock that ran on. Only where the child could have tapped Pause: on the menu, at the last
// chance, under an advertisement and once the run is over the game is left as it is (the
// last chance and an advertisement wait, as the game gets no frames meanwhile).
void Gameplay::followBackground() {
    auto& g = state::Gameplay;
    if (!g.WentToBackground) return;
    g.WentToBackground = false;
    if (engine().suspended() || !gameStarted || g.Paused || state::MainPlayer.RunOver) return;
    if (PauseBtn && !PauseBtn->active()) return;
    if (PausePopUp && PausePopUp->active()) return;
    pause(false);  // no one tapped: no click
}

// The answer controls, which carry the sums: under the pause pop-up they are put away, so
// that a pause gives no time to think, and a question that opens in the frame after the
// pause waits there, whole, until Continue.
void Gameplay::showAnswers(bool shown) {
    for (engine::Button* b : {RightAnswerBtn, LeftAnswerBtn})
        if (b) b->object().setShown(shown);
}

void Gameplay::Pause() { pause(true); }

void Gameplay::pause(bool click) {
    auto& g = state::Gameplay;
    if (click && UiAudioSource) UiAudioSource->play(clickSound);
    g.PauseMovmentSpeed = g.avatarMovmantSpeed;
    g.avatarMovmantSpeed = 0;
    if (AvatarAnimator) AvatarAnimator->setEnabled(!AvatarAnimator->enabled());
    if (PausePopUp) PausePopUp->setShown(true);
    showAnswers(false);
    if (!g.Paused) {
        g.Paused = true;
        g.PausedSince = engine().time();
    }
    engine().setPaused(true);
}

void Gameplay::PauseContinue() {
    auto& g = state::Gameplay;
    if (UiAudioSource) UiAudioSource->play(clickSound);
    g.avatarMovmantSpeed = g.PauseMovmentSpeed;
    if (AvatarAnimator) AvatarAnimator->setEnabled(true);
    if (PausePopUp) PausePopUp->setShown(false);
    showAnswers(true);
    if (g.Paused) {
        g.PausedSeconds += engine().time() - g.PausedSince;
        g.Paused = false;
    }
    engine().setPaused(false);
    // The schedule that was running goes on by itself: none is added.
}

// One tenth of a lane change: a step sideways by the heading windows, and an eighth of
// a frame's run forward. Eleven overlapping sequences make one lane of 1.98 units.
Routine Gameplay::MoveLeft() { return laneChange(false); }
Routine Gameplay::MoveRight() { return laneChange(true); }

Routine Gameplay::laneChange(bool right) {
    auto& g = state::Gameplay;
    const float step = 0.018f;
    bool first = true;
    ++laneChangesUnderWay_;
    for (std::int32_t i = 0; i < 10; ++i) {
        if (first) {
            playOnRunner(right ? "TTB_IP_runR" : "TTB_IP_runL");
            first = false;
        }
        if (engine::Object* avatar = runner()) {
            float dt = static_cast<float>(engine().frameTime());
            if (g.avatarMovmantSpeed != 0) avatar->moveForward((g.avatarMovmantSpeed / g.SideMovingChanger) * dt);
            float d = right ? -step : step;  // MoveLeft's column of the windows
            engine::Vec3 pos = avatar->position();
            switch (headingOf(avatar->yaw())) {
                case Heading::PlusX: pos.z += d; break;
                case Heading::MinusX: pos.z -= d; break;
                case Heading::MinusZ: pos.x += d; break;
                case Heading::PlusZ: pos.x -= d; break;
                case Heading::None: break;
            }
            avatar->setPosition(pos);
        }
        // The runner's own motion counts the run's own time: a pause holds it where it is
        // (gliding on under the pause pop-up it could meet an obstacle, and the last chance
        // would open over the pause).
        for (const double until = runNow() + 0.001; runNow() < until - engine::Scheduler::kTolerance;)
            co_await wait(g.Paused ? 0.0 : until - runNow());
    }
    auto& m = state::MovmentBtns;
    m.StopRunningAnm = 0;
    m.MoveLeftNow = false;
    m.MoveRightNow = false;
    if (--laneChangesUnderWay_ == 0) m.LaneChangesOver = true;
}

// One of the overlapping jump sequences: 0.2 up in four steps, 0.2 down in four.
// A jump request starts a sequence in every frame for as long as it stands (0.32 s of the
// run's time), so the number of sequences follows the frame rate: each one's steps are
// scaled by its frame's length, and the jump is as high at 144 or 20 frames a second as at
// 60 (at 144 it rose 5.8 units, over the junction's question marker, and the runner ran on
// through the corner into the wall).
Routine Gameplay::waitForAnmJump() {
    const float rise = 0.05f * static_cast<float>(engine().frameTime() * 60.0);
    bool first = true;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (first) {
            playOnRunner("TTB_IP_runjumpFLY");
            first = false;
        }
        if (engine::Object* avatar = runner()) avatar->translate({0, rise, 0});
        for (const double until = runNow() + 0.05; runNow() < until - engine::Scheduler::kTolerance;)
            co_await wait(state::Gameplay.Paused ? 0.0 : until - runNow());
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        if (engine::Object* avatar = runner()) avatar->translate({0, -rise, 0});
        for (const double until = runNow() + 0.03; runNow() < until - engine::Scheduler::kTolerance;)
            co_await wait(state::Gameplay.Paused ? 0.0 : until - runNow());
    }
    state::MovmentBtns.JumpNow = false;
}

void Gameplay::avatarGoLeft() { answer(false); }
void Gameplay::avatarGoRight() { answer(true); }

void Gameplay::answer(bool right) {
    state::askedAnswer(right, engine().unpausedTime());
    state::Gameplay.Answers += 1;
    startRoutine(right ? TurnavatarRight() : TurnavatarLeft());
    state::Gameplay.QustionTime = false;
    if (QustionPopUp) QustionPopUp->setShown(false);
    if (QustionsSlider) QustionsSlider->setValue(1.0f);
    if (QustionCollidersSet) QustionCollidersSet->setShown(false);
    startRoutine(SetUpQustionsVisiableAgain());
}

Routine Gameplay::TurnavatarLeft() { return turn(GoLeft); }
Routine Gameplay::TurnavatarRight() { return turn(GoRight); }

// The corner turn: nine steps of a ninth of the turn, then the runner is lined up with
// the centre line of the road it turned onto.
Routine Gameplay::turn(float by) {
    state::Gameplay.EndClockTime = true;
    for (std::int32_t step = 0; step < 9; ++step) {
        if (engine::Object* avatar = runner()) avatar->setEulerAngles({0, avatar->yaw() + by / 9, 0});
        // The turn counts the run's own time: under the pause pop-up the runner faces where
        // it faced when the pause came, and Continue lets it finish the turn from there.
        for (const double until = runNow() + rotateTime; runNow() < until - engine::Scheduler::kTolerance;)
            co_await wait(state::Gameplay.Paused ? 0.0 : until - runNow());
    }
    if (movmentBtns) movmentBtns->setShown(true);
    state::MovmentBtns.MoveEnabeld = true;
    if (engine::Object* avatar = runner()) {
        engine::Vec3 pos = avatar->position();
        float heading = state::SensoresRotation.YRotation;
        if (heading == 0) {
            pos.x = state::RoadBlockInstansiete.ValuePosToSend;
        } else if (heading == 90) {
            pos.z = state::RoadBlockInstansiete.ValuePosToSend;
        }
        avatar->setPosition(pos);
    }
    // A lane change swiped just before the question would go on sideways after the line-up
    // while the swipe input counts the runner in the middle lane, and two more swipes would
    // carry it off the road: the line-up ends it.
    endLaneChanges();
    state::MovmentBtns.SetCountersToZero = true;
}

void Gameplay::endLaneChanges() {
    for (engine::RoutineTicket t : laneChanges_) engine().scheduler().kill(t);
    laneChanges_.clear();
    laneChangesUnderWay_ = 0;
    state::MovmentBtns.LaneChangesOver = false;
    state::MovmentBtns.MoveLeftNow = state::MovmentBtns.MoveRightNow = false;
    state::MovmentBtns.StopRunningAnm = 0;
}

Routine Gameplay::SetUpQustionsVisiableAgain() {
    co_await wait(2);
    if (QustionCollidersSet) QustionCollidersSet->setShown(true);
}

const engine::FieldTable<Gameplay>& Gameplay::fields() {
    static const auto table = [] {
        engine::FieldTable<Gameplay> t;
        t.add("MainCamera", &Gameplay::MainCamera)
            .add("QustionPopUp", &Gameplay::QustionPopUp)
            .add("PausePopUp", &Gameplay::PausePopUp)
            .add("GameCamera", &Gameplay::GameCamera)
            .add("MyAvatar", &Gameplay::MyAvatar)
            .add("movmentBtns", &Gameplay::movmentBtns)
            .add("QustionCollidersSet", &Gameplay::QustionCollidersSet)
            .add("avatarMovmantSpeedSlow", &Gameplay::avatarMovmantSpeedSlow)
            .add("GoLeft", &Gameplay::GoLeft)
            .add("GoRight", &Gameplay::GoRight)
            .add("rotateTime", &Gameplay::rotateTime)
            .add("gameStarted", &Gameplay::gameStarted)
            .add("StartSpeedCalculate", &Gameplay::StartSpeedCalculate)
            .add("StartScoreCalculate", &Gameplay::StartScoreCalculate)
            .add("GameScore", &Gameplay::GameScore)
            .add("ScoreNumToAdd", &Gameplay::ScoreNumToAdd)
            .add("QustionsSlider", &Gameplay::QustionsSlider)
            .add("RightAnswerBtn", &Gameplay::RightAnswerBtn)
            .add("LeftAnswerBtn", &Gameplay::LeftAnswerBtn);
        return t;
    }();
    return table;
}

const engine::OpTable<Gameplay>& Gameplay::operations() {
    static const auto table = [] {
        engine::OpTable<Gameplay> t;
        t.add("cameraToPlayMode", &Gameplay::cameraToPlayMode)
            .add("Pause", &Gameplay::Pause)
            .add("PauseContinue", &Gameplay::PauseContinue)
            .add("avatarGoLeft", &Gameplay::avatarGoLeft)
            .add("avatarGoRight", &Gameplay::avatarGoRight);
        return t;
    }();
    return table;
}
