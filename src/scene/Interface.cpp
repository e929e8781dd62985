#include "scene/Interface.h"

#include "engine/Engine.h"
#include "game/menu/Btns.h"
#include "game/state/Preferences.h"
#include "game/state/State.h"

namespace scene {

namespace {
void show(engine::Object* o, bool shown) {
    if (o && o->shown() != shown) o->setShown(shown);
}
bool up(const engine::Object* o) {
    return o && o->active();
}
}  // namespace

void ScreenRules::follow() {
    bool running = menu && !menu->GamplayOnOrOff;
    bool blocked = false;
    for (engine::Object* o : pauseHiddenUnder) blocked = blocked || up(o);
    // Once the run is over the pause has nothing left to hold: in the second between "No,
    // thanks" (or a second crash) and the end screen it would only open the pause pop-up
    // under the end screen.
    show(pauseButton, running && !blocked && !state::MainPlayer.RunOver);
    show(runHud, running);
    // The shop is a screen of its own: the avatar is browsed with nothing of the menu
    // behind it, so no control shows that cannot be tapped.
    show(menuScreen, !up(shop));
    bool inUse = state::Btns.avatrChooseNum == state::Btns.PlayingAvatarNum;
    show(menuRunnerHint, inUse);
    show(shopRunnerHint, inUse);
    if (shopCounter) {
        std::string n = std::to_string(state::Btns.avatrChooseNum + 1) + " of 18";
        shopCounter->setText(n);
    }
    for (auto& [asked, check] : checks) show(check, asked && asked());
}

void FirstRunHints::onFirstFrame() {
    lastRight_ = state::Btns.MainStatsCorrectAnswers;
    onFrame();
}

void FirstRunHints::onFrame() {
    bool running = menu && !menu->GamplayOnOrOff;
    std::int32_t right = state::Btns.MainStatsCorrectAnswers;
    if (running && counting_ && right > lastRight_ && state::firstRunHintsWanted()) {
        state::Preferences.hintsRightAnswers = std::min(
            state::kHintsUntilRightAnswers, state::Preferences.hintsRightAnswers + (right - lastRight_));
        unsaved_ = true;
    }
    lastRight_ = right;
    counting_ = running;
    bool blocked = false;
    for (engine::Object* o : blockers) blocked = blocked || up(o);
    // The runner runs: not over (the second after "No, thanks" or a second crash), not
    // standing (a crash, the half turn of a heart, a pause).
    bool runs = running && !state::MainPlayer.RunOver && state::Gameplay.avatarMovmantSpeed > 0;
    bool wanted = runs && !blocked && state::firstRunHintsWanted();
    bool question = up(questionPopUp);
    show(questionHint, wanted && question);
    show(laneHint, wanted && !question);
    show(jumpHint, wanted && !question);
}

void FirstRunHints::onSavePoint() {
    if (!unsaved_) return;
    unsaved_ = false;
    state::savePreferences(engine());
}

const char* EndScreenNotes::reasonText(std::int32_t reason) {
    switch (reason) {
        case 1:
            return "Wrong turn";
        case 2:
            return "Time's up";
        case 3:
            return "You gave up";
        case 4:
            return "Crashed into an obstacle";
        default:
            return "";
    }
}

void EndScreenNotes::onCreate() {
    // Room for the longest reason and sentence while the scene is built: the end screen
    // writes them every frame it is up, so a child looking at it takes no memory.
    if (reason) reason->reserve(32);
    if (missedSentence) missedSentence->reserve(48);
}

void EndScreenNotes::onFrame() {
    if (!up(endScreen)) return;
    const auto& mp = state::MainPlayer;
    if (reason) reason->setText(reasonText(mp.RunEndReason));
    // Set after a wrong turn or a time-out (a give-up after a wrong turn keeps it).
    bool showMissed = !mp.MissedQuestion.empty();
    // Set, not built: a temporary copy of a sentence too long to sit inside its string
    // would take memory every frame the end screen is up.
    if (missedSentence) {
        if (showMissed)
            missedSentence->setText(mp.MissedQuestion);
        else
            missedSentence->setText(std::string_view());
    }
    show(missed, showMissed);
}

void CoinsNeeded::AfterBuy() {
    int n = state::Btns.avatrChooseNum;
    if (!menu || n < 0 || n >= 18) return;
    float price = menu->CharectersBuyMatrix[n][2];
    if (price <= static_cast<float>(state::Btns.MyCoins)) return;  // bought (or nothing to buy)
    avatar_ = n;
    say();
    show(notice, true);
    startRoutine(showFor(++shown_));
}

// What the avatar still needs now: coins may come (a rewarded advertisement) while it is said.
float CoinsNeeded::missing() const {
    if (!menu || avatar_ < 0 || avatar_ >= 18) return 0;
    return menu->CharectersBuyMatrix[avatar_][2] - static_cast<float>(state::Btns.MyCoins);
}

void CoinsNeeded::say() {
    float m = missing();  // one coin short is "1 more coin"
    std::string line = "You need " + Btns::WriteMyMoneyCorectly(m) + (m == 1 ? " more coin" : " more coins");
    if (text) text->setText(line);
}

engine::Routine CoinsNeeded::showFor(std::uint32_t shown) {
    co_await engine::wait(kSeconds);
    if (shown == shown_) show(notice, false);  // a later failed buy keeps it up longer
}

void CoinsNeeded::follow() {
    // The line's own switch, not whether it is up: it lies on the shop, which hides it with
    // itself, and a shop opened again must not bring it back.
    if (!notice || !notice->shown()) return;
    if (!up(shop) || state::Btns.avatrChooseNum != avatar_ || missing() <= 0) {
        show(notice, false);
        ++shown_;  // its two seconds end with it
        return;
    }
    say();
}

void ParentalGate::Ask(std::function<void()> pass) {
    pass_ = std::move(pass);
    newQuestion();
    if (message) message->setText("");
    show(popUp, true);
}

void ParentalGate::newQuestion() {
    // Two numbers from 12 to 29: products from 144 to 841, far from a child's tables. The
    // numbers follow the frame and the questions asked, not the game's random numbers, so
    // the check leaves the game's own draws as they are.
    std::uint32_t x = static_cast<std::uint32_t>(engine().frameCount()) * 2654435761u + (++asked_) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    a_ = 12 + static_cast<int>(x % 18);
    b_ = 12 + static_cast<int>((x / 18) % 18);
    typed_.clear();
    if (question) question->setText("What is " + std::to_string(a_) + " x " + std::to_string(b_) + "?");
    if (entry) entry->setText("_");
}

void ParentalGate::Digit(int d) {
    if (typed_.size() >= 4 || d < 0 || d > 9) return;
    typed_ += static_cast<char>('0' + d);
    if (entry) entry->setText(typed_);
}

void ParentalGate::Clear() {
    typed_.clear();
    if (entry) entry->setText("_");
}

void ParentalGate::Check() {
    if (!typed_.empty() && std::stoi(typed_) == answer()) {
        show(popUp, false);
        auto pass = std::move(pass_);
        pass_ = nullptr;
        if (pass) pass();
        return;
    }
    if (message) message->setText("Not quite. Ask a grown-up!");
    newQuestion();
}

void ParentalGate::Cancel() {
    pass_ = nullptr;
    show(popUp, false);
}

}  // namespace scene
