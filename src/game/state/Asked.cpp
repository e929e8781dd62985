/*
 * Moves the one Asked record between open and ended by its two serials; every ending goes through
 * askedEnd.
 */
#include "game/state/Asked.h"

namespace state {

void askedOpen(std::int32_t kind, std::int32_t level, const std::string& trueSentence,
               const std::string& falseSentence, bool trueOnRight, double now) {
    auto& a = Asked;
    if (a.open()) askedEnd(AskedRecord::GiveUp, now);
    // Raised only after the give-up above, which would otherwise set Ended to the new serial and
    // leave this question closed.
    a.Opened += 1;
    a.Kind = kind;
    a.Level = level;
    a.TrueSentence = trueSentence;
    a.FalseSentence = falseSentence;
    a.TrueOnRight = trueOnRight;
    a.openedAt = now;
}

void askedEnd(std::int32_t outcome, double now, const std::string& picked) {
    auto& a = Asked;
    if (!a.open()) return;
    a.Ended = a.Opened;
    a.Outcome = outcome;
    a.Picked = picked;
    // A clock behind openedAt counts as 0, never negative.
    a.ThinkSeconds = now > a.openedAt ? now - a.openedAt : 0.0;
}

void askedAnswer(bool tappedRight, double now) {
    auto& a = Asked;
    if (!a.open()) return;
    // Equal flags mean right: a left tap (false) with TrueOnRight false is right.
    bool right = tappedRight == a.TrueOnRight;
    askedEnd(right ? AskedRecord::Right : AskedRecord::WrongSide, now, right ? a.TrueSentence : a.FalseSentence);
}

}  // namespace state
