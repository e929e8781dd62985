#include "scene/AnswerFeedback.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "game/state/Asked.h"
#include "game/state/State.h"

namespace scene {

namespace {
void feedbackShow(engine::Object* o, bool shown) {
    if (o && o->shown() != shown) o->setShown(shown);
}
bool feedbackUp(const engine::Object* o) { return o && o->active(); }
void feedbackSay(engine::Text* t, const std::string& s) {
    if (t) t->setText(s);  // the same words change nothing
}
}  // namespace

// The feedback counts the run's own time: a pause holds it where it is.
double AnswerFeedback::now() const { return state::runTime(engine().time()); }

void AnswerFeedback::onFirstFrame() {
    // What ended before this scene was built was answered in an earlier one.
    seen_ = state::Asked.Ended;
    onFrame();
}

void AnswerFeedback::onFrame() {
    const auto& a = state::Asked;
    const double t = now();
    if (a.Ended != seen_) {
        seen_ = a.Ended;
        switch (a.Outcome) {
            case state::AskedRecord::Right: {
                inARow_ += 1;
                static const char* const kWords[4] = {"Right!", "Great!", "Well done!", "Super!"};
                feedbackSay(word, kWords[(inARow_ - 1) % 4]);
                feedbackSay(streak, inARow_ >= 3 ? std::to_string(inARow_) + " in a row!" : std::string());
                celebratedAt_ = t;
                if (source) source->play(chime);
                break;
            }
            case state::AskedRecord::WrongSide:
                inARow_ = 0;
                feedbackSay(trueSum, a.TrueSentence);
                feedbackSay(picked, a.Picked);
                wrongUntil_ = t + kWrongAfterRunning;
                wrongQuestion_ = a.Ended;
                celebratedAt_ = -1;
                break;
            case state::AskedRecord::TimeOut:
            case state::AskedRecord::ObstacleCrash: inARow_ = 0; break;
            default: break;
        }
    }

    // A right answer's word and burst: the sparks fly out of the word and are gone.
    // It lies where the pop-ups' controls lie: under a pop-up it waits (a pause holds its
    // time too) and it is never up once the run is over.
    bool popUp = feedbackUp(pausePopUp) || feedbackUp(lastChance) || feedbackUp(endScreen);
    bool celebrating = celebratedAt_ >= 0 && t - celebratedAt_ < kCelebrationSeconds && !popUp &&
                       !state::MainPlayer.RunOver;
    feedbackShow(celebration, celebrating);
    if (celebrating) {
        double f = (t - celebratedAt_) / kSparkSeconds;
        for (std::size_t k = 0; k < sparks.size(); ++k) {
            bool flying = f < 1;
            feedbackShow(sparks[k], flying);
            if (!flying) continue;
            if (auto* r = sparks[k]->get<engine::Rect>()) {
                double angle = 2 * 3.14159265358979 * static_cast<double>(k) / static_cast<double>(sparks.size());
                // From the panel's edge outwards, clear of the words.
                double radius = 180 + 300 * f;
                r->setOffsetX(static_cast<float>(std::cos(angle) * radius * 1.9));
                r->setOffsetY(static_cast<float>(std::sin(angle) * radius * 0.6));
            }
        }
    }

    // A wrong turn's true sum: held while the runner stands, gone at the next question
    // and once the run is over (the end screen says it).
    if (wrongUntil_ >= 0) {
        bool standing = feedbackUp(lastChance) || state::Gameplay.avatarMovmantSpeed == 0;
        if (standing) wrongUntil_ = t + kWrongAfterRunning;
        bool next = a.Opened > wrongQuestion_;
        if (t >= wrongUntil_ || next || feedbackUp(endScreen) || state::MainPlayer.RunOver) wrongUntil_ = -1;
    }
    feedbackShow(wrongNote, wrongUntil_ >= 0);
}

}  // namespace scene
