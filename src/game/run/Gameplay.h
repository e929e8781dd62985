// The run controller. One per scene; created by the scene builder and destroyed at every
// reload, which ends its running sequences. It moves the runner forward, runs the speed
// schedule, counts the score, pauses and continues, turns movement requests into lane
// changes and jumps, and owns the answer operations with their corner turns.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

class Gameplay : public engine::Component {
public:
    Gameplay() { savePointStep_ = true; }
    // Scene references and editor values, in declared order.
    engine::Object* MainCamera = nullptr;
    engine::Object* QustionPopUp = nullptr;
    engine::Object* PausePopUp = nullptr;
    engine::PoolList<engine::Object*> GameCamera;
    engine::PoolList<engine::Object*> MyAvatar;
    engine::Object* movmentBtns = nullptr;
    engine::Object* QustionCollidersSet = nullptr;
    engine::Animator* AvatarAnimator = nullptr;
    float avatarMovmantSpeedSlow = 0.0f;
    float GoLeft = -90.0f;
    float GoRight = 90.0f;
    float rotateTime = 0.01f;
    bool gameStarted = false;
    bool StartSpeedCalculate = false;
    bool StartScoreCalculate = false;
    engine::Text* GameScore = nullptr;
    float ScoreNumToAdd = 0.01f;
    engine::Slider* QustionsSlider = nullptr;
    engine::Button* RightAnswerBtn = nullptr;
    engine::Button* LeftAnswerBtn = nullptr;
    engine::AudioSource* UiAudioSource = nullptr;
    const engine::AudioClip* clickSound = nullptr;
    // The pause control: where it shows, a pause means something (the interface's rules).
    engine::Object* PauseBtn = nullptr;

    // Bound to controls.
    void cameraToPlayMode();
    void Pause();
    void PauseContinue();
    void avatarGoLeft();
    void avatarGoRight();

    // The avatar that runs, MyAvatar[Btns.PlayingAvatarNum]; nullptr if the scene lacks it.
    engine::Object* runner() const;
    // Whether a lane change is still stepping the runner sideways.
    bool laneChangeUnderWay() const { return laneChangesUnderWay_ > 0; }

    static const engine::FieldTable<Gameplay>& fields();
    static const engine::OpTable<Gameplay>& operations();

protected:
    void onCreate() override;
    void onFrame() override;
    // The game going to the background is a save point: a run is paused there at once.
    void onSavePoint() override { followBackground(); }

private:
    void AvaterToGameMode();
    engine::Routine ChangeGameSpeed();
    engine::Routine MoveLeft();
    engine::Routine MoveRight();
    engine::Routine waitForAnmJump();
    engine::Routine TurnavatarLeft();
    engine::Routine TurnavatarRight();
    engine::Routine SetUpQustionsVisiableAgain();
    engine::Routine laneChange(bool right);
    engine::Routine turn(float by);
    // Ends the lane changes under way and their requests, where the runner stands.
    void endLaneChanges();
    void answer(bool right);
    void playOnRunner(const char* state);
    void showAnswers(bool shown);
    // Acts on state::Gameplay.WentToBackground: the pause, where its control could give it.
    void followBackground();
    void pause(bool click);
    // The run's own time: game time less the player's pauses.
    double runNow() const;
    // The lane changes under way, so that a corner's line-up or a half turn can end them, and how many of
    // them have not ended yet.
    engine::PoolList<engine::RoutineTicket> laneChanges_;
    int laneChangesUnderWay_ = 0;
};
