// The runner, on every avatar that can run; lives with the scene (a new one every run).
// Its contact handlers and per-frame step are where the run's events reach the questions:
// a question marker opens a question (generated and placed here, timed by a countdown),
// markers steer the road heading and the slide limits, a crash stops the run and opens
// the last chance or spends the extra life, and the end screen closes the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "game/questions/Learning.h"

class MainPlayer : public engine::Component {
public:
    MainPlayer();

    // The question (generator and placement).
    std::string TrueQustion;
    std::string FalseQustion;
    engine::Text* RightSentence = nullptr;
    engine::Text* LeftSentence = nullptr;
    std::int32_t GamplayLevel = 0;
    std::int32_t GamplayMax = 0;
    std::int32_t GamplayMax1 = 0;
    std::int32_t GamplayMax2 = 0;
    std::int32_t GamplayMax3 = 0;
    float PLayerXPos = 0.0f;

    // Contacts and the question clock.
    engine::Object* QustionTimePopUp = nullptr;
    engine::Object* movmentBtns = nullptr;
    engine::Object* LastChancePopUp = nullptr;
    engine::AudioSource* MainAudioSource = nullptr;
    engine::AudioSource* ClockAndObjAudioSource = nullptr;
    const engine::AudioClip* ClockAoudio = nullptr;
    const engine::AudioClip* LostHeartSound = nullptr;
    const engine::AudioClip* BackToLifeAudio = nullptr;
    const engine::AudioClip* ObctecleCrash = nullptr;
    engine::PoolList<const engine::AudioClip*> CoinSound;
    std::int32_t CoinSoundCounter = 0;
    bool UseLifeSave = false;
    bool StartTickingSound = false;
    bool CorrentlyPlaying = false;
    bool PlaySaveLifeAudio = false;
    bool LastChancePopupUsed = false;

    // Timers.
    engine::Slider* TimeTillEndOfQustion = nullptr;
    const engine::AudioClip* ClockTimeOut = nullptr;

    // Last chance and end screen.
    engine::Object* LoseScreenPopUp = nullptr;
    engine::Object* HeartImage = nullptr;
    engine::Text* EndGameScore = nullptr;
    engine::Text* HighScore = nullptr;
    engine::Text* EndGameTitle = nullptr;
    engine::Text* MyGameCoins = nullptr;
    engine::Slider* TimeTillGameOver = nullptr;
    engine::Object* MainGameCamera = nullptr;
    engine::Object* GampleyCamera = nullptr;

    void SetTrueOrFalse();
    void PlusAndMinusQustions();
    void DoubleOrDevideQustions();
    void PrestengeQustions();
    void LoseScreenTime();
    void BackToMainMenu();

    engine::Routine TimeTillHarderQustions();
    engine::Routine QustionsTimer();
    engine::Routine LastChancePopUpTimer();
    engine::Routine SaveLifeTurn();

    // The best score as it stood when this run began, for the end screen's title.

    static const engine::FieldTable<MainPlayer>& fields();
    static const engine::OpTable<MainPlayer>& operations();

protected:
    void onFrame() override;
    void onTriggerEntered(engine::Object& other) override;
    void onCollision(engine::Object& other) override;
    void onRemove() override;

private:
    // A crash at a closed road piece (a wrong answer's side) or at an obstacle.
    enum class CrashKind { RoadBlock, Obstacle };
    void crash(CrashKind kind);
    // What a crash does to the run: the runner stops, and the extra life or the last chance.
    void stopAtCrash();
    // Whether a question marker lies across the runner's heading (on its own road).
    bool acrossTheRoad(const engine::Object& marker) const;
    // Notes why the run would end if it ended now, for the end screen.
    void noteEnd(std::int32_t reason, std::string missed);
    void play(const engine::AudioClip* clip);
    // Short buzzes where the phone offers them: a coin is a tick, a crash a thud.
    static constexpr int kCoinBuzzMs = 25, kCrashBuzzMs = 180;
    void buzz(int ms);
    void setMusicVolume(float v);
    engine::Animator* animator() const { return object().get<engine::Animator>(); }
    void applyMixRaise(std::int32_t level);

    float runStartHighScore_ = 0.0f;
    // Why the run ends if the end screen comes next, and the question it missed.
    std::int32_t endReason_ = 0;
    std::string endMissed_;
    // Questions opened by this runner; a countdown whose question is no longer the latest
    // ends quietly.
    std::int64_t questions_ = 0;
    // The mix's current round of kinds and how many of it are still to come.
    std::int32_t mixRound_[3] = {1, 2, 3};
    std::int32_t mixLeft_ = 0;
    // The speed the run last ran at (the start speed until the run moves).
    float runningSpeed_ = 5.0f;
    bool reviving_ = false;  // the revival's half turn is under way
    bool crashWaiting_ = false;  // a crash met under the pause, for Continue
    std::int32_t askedKind_ = 0;  // the kind of sums the last question asked
    // The sum the generator drew last, for the learning mode's false sums and returns.
    learning::Sum lastSum_;
    // The learning mode: the rows a kind may take, each kind's level set from what the child
    // showed, a returning sum or a false sum from the typical errors, and the question's time.
    void kindRows(std::int32_t kind, std::int32_t& lo, std::int32_t& hi) const;
    void learnedLevels();
    void learningQuestion(std::int32_t kind, const std::string& previous);
    double questionSeconds() const;
};
