// Scene content: the interface's own rules, which the menu and the run leave to the scene.
// One of each per scene, created by the scene builder after every other component so that
// each frame they follow what the game did in it; destroyed at every reload.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class Btns;

namespace scene {

// What a child can tap and read follows the screen that is up: the pause control only
// while pausing can mean something (never under the pause pop-up, the last chance or the
// end screen, nor in the second before the end screen comes), the run's numbers only during a run, the menu put away while the shop is
// browsed, "your runner" only under the avatar in use, and a check mark on the kind and
// the difficulty the next run will ask (on a fresh save, after a run and after a relaunch
// as well as after a choice), whatever tint the buttons were last given.
class ScreenRules : public engine::Component {
  public:
    Btns* menu = nullptr;
    engine::Object* pauseButton = nullptr;
    engine::PoolList<engine::Object*> pauseHiddenUnder;  // the pause pop-up, the last chance, the end screen
    engine::Object* runHud = nullptr;
    engine::Object* menuScreen = nullptr;
    engine::Object* shop = nullptr;
    engine::Object* menuRunnerHint = nullptr;
    engine::Object* shopRunnerHint = nullptr;
    engine::Text* shopCounter = nullptr;
    // Each choice's check mark, with the question of whether the next run asks it.
    engine::PoolList<std::pair<std::function<bool()>, engine::Object*>> checks;

    // Brings the screen in line at once (a click calls it after its operations).
    void refresh() { follow(); }

  protected:
    void onFirstFrame() override { follow(); }
    void onFrame() override { follow(); }

  private:
    void follow();
};

// Short hints over the first runs, until three questions have been answered right with
// them up: tap the true sum during a question, swipe to change lanes and to jump while
// running. They show only while the runner runs with no pop-up up: never over a runner
// that crashed, turns round on its heart or stands under a pause. How far they got is a
// preference, kept beside the saved progress.
class FirstRunHints : public engine::Component {
  public:
    FirstRunHints() { savePointStep_ = true; }
    Btns* menu = nullptr;
    engine::Object* questionPopUp = nullptr;
    engine::PoolList<engine::Object*> blockers;  // pop-ups under which no hint shows
    engine::Object* questionHint = nullptr;
    engine::Object* laneHint = nullptr;
    engine::Object* jumpHint = nullptr;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
    // The count of right answers reaches the preferences' file here, not in the frame of
    // the answer: a frame writes no file.
    void onSavePoint() override;

  private:
    std::int32_t lastRight_ = 0;
    bool counting_ = false;
    bool unsaved_ = false;
};

// The end screen says why the run ended and, after a wrong turn or a time-out, the sum
// that was missed, in its true form.
class EndScreenNotes : public engine::Component {
  public:
    engine::Object* endScreen = nullptr;
    engine::Text* reason = nullptr;
    engine::Object* missed = nullptr;  // the label and the card, shown together
    engine::Text* missedSentence = nullptr;

    static const char* reasonText(std::int32_t reason);

  protected:
    void onCreate() override;
    void onFrame() override;
};

// A buy the coins do not reach says, besides its sound, how many more coins the avatar
// needs, as many as it needs now: for two seconds, or until another avatar is looked at,
// the shop is closed or the coins reach the price.
class CoinsNeeded : public engine::Component {
  public:
    Btns* menu = nullptr;
    engine::Object* shop = nullptr;
    engine::Object* notice = nullptr;  // the line, hidden while there is nothing to say
    engine::Text* text = nullptr;
    static constexpr double kSeconds = 2.0;

    // After the buy control's own operation: says what is missing, if the buy failed.
    void AfterBuy();
    // Keeps the line to the coins still missing, and takes it away once another avatar is
    // looked at, the shop is closed or nothing is missing (each frame, and at once after a
    // click).
    void follow();

  protected:
    void onFrame() override { follow(); }

  private:
    engine::Routine showFor(std::uint32_t shown);
    float missing() const;
    void say();
    std::uint32_t shown_ = 0;
    std::int32_t avatar_ = -1;
};

// A grown-up's check before a link leaves the game: a multiplication well beyond the
// game's own sums, typed on a keypad. Only the right product opens the link.
class ParentalGate : public engine::Component {
  public:
    engine::Object* popUp = nullptr;
    engine::Text* question = nullptr;
    engine::Text* entry = nullptr;
    engine::Text* message = nullptr;

    // Opens the check; `pass` runs when the right answer is given.
    void Ask(std::function<void()> pass);
    void Digit(int d);
    void Clear();
    void Check();
    void Cancel();
    int answer() const { return a_ * b_; }

  private:
    void newQuestion();
    std::function<void()> pass_;
    int a_ = 0, b_ = 0;
    std::string typed_;
    std::uint32_t asked_ = 0;
};

}  // namespace scene
