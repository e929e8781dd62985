// Scene content: what the child sees and hears after every answer. It follows what became
// of each question (state::Asked) and only shows and hides the run screen's own pieces.
//
// A right answer: a chime, a word ("Right!", "Great!" ...) over the road with a burst of
// sparks, and from 3 right in a row the streak ("5 in a row!"), for a second and a half
// of the run's own time, never under a pop-up. A wrong turn (the runner crashes into the closed side): at once
// the true sum on a card with the child's pick crossed out under it, low on the screen so
// that the last chance's controls stay free; it stays while the runner stands (the crash,
// the last chance, the heart's half turn) and for three seconds of running after it, and
// goes when the next question opens or the end screen, which says the same, comes up. A
// wrong turn, a time-out or a crash into an obstacle while a question is open ends the
// streak; the streak is the run's own (a new run starts it again).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/Ui.h"

namespace scene {

class AnswerFeedback : public engine::Component {
  public:
    engine::Object* celebration = nullptr;
    engine::Text* word = nullptr;
    engine::Text* streak = nullptr;
    engine::PoolList<engine::Object*> sparks;
    engine::Object* wrongNote = nullptr;
    engine::Text* trueSum = nullptr;
    engine::Text* picked = nullptr;
    engine::Object* pausePopUp = nullptr;
    engine::Object* lastChance = nullptr;
    engine::Object* endScreen = nullptr;
    engine::AudioSource* source = nullptr;
    const engine::AudioClip* chime = nullptr;

    static constexpr double kCelebrationSeconds = 1.5, kSparkSeconds = 0.6, kWrongAfterRunning = 3.0;
    std::int32_t rightInARow() const { return inARow_; }

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    double now() const;
    std::int64_t seen_ = 0;
    std::int32_t inARow_ = 0;
    double celebratedAt_ = -1;
    double wrongUntil_ = -1;
    std::int64_t wrongQuestion_ = 0;
};

}  // namespace scene
