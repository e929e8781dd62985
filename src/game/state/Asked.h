// What became of each question asked: the one on screen and how the last one ended, for
// the practice record and the feedback after every answer. One copy per process, beside
// the other class-wide records; a process start (or resetAll) clears it.
//
// The runner opens a question when it shows the sums and ends it at a time-out, at an
// obstacle crash while it is open and at a give-up; the run controller's answer ends it
// with the side the child tapped. Readers poll it: `Opened` and `Ended` are serial numbers,
// so a reader keeps the last serial it saw and acts once per question however many frames
// it takes to look. Think time counts game time while the game is not paused, so a pause
// (or the last chance's hold) adds nothing to it.
#pragma once

#include <cstdint>
#include <string>

namespace state {

struct AskedRecord {
    enum Outcome : std::int32_t {
        None = 0,
        Right = 1,          // the true side was tapped
        WrongSide = 2,      // the false side was tapped (Picked holds the false sentence)
        TimeOut = 3,        // the clock ran out
        GiveUp = 4,         // "No, thanks" while the question was still open
        ObstacleCrash = 5,  // an obstacle was hit while the question was open
    };
    // Questions opened since the process began: the serial of the last one opened.
    std::int64_t Opened = 0;
    // The serial of the last question that ended; equal to Opened when none is open.
    std::int64_t Ended = 0;

    // The question opened last (whether still open or ended).
    std::int32_t Kind = 0;  // 1 sums and differences, 2 products, 3 percentages: the kind asked
    std::int32_t Level = 0;
    std::string TrueSentence;
    std::string FalseSentence;
    bool TrueOnRight = false;  // the side the true sentence was shown on

    // How the question `Ended` ended.
    std::int32_t Outcome = None;
    std::string Picked;  // the sentence tapped (empty when none was)
    double ThinkSeconds = 0;  // from shown to its end, pauses left out

    double openedAt = 0;  // the unpaused game time it was shown at

    bool open() const { return Opened != Ended; }
};

inline AskedRecord Asked;

// A question is shown; `now` is the unpaused game time. One still open is ended first as
// given up (it can no longer be answered).
void askedOpen(std::int32_t kind, std::int32_t level, const std::string& trueSentence,
               const std::string& falseSentence, bool trueOnRight, double now);
// The open question ends; nothing happens when none is open.
void askedEnd(std::int32_t outcome, double now, const std::string& picked = {});
// The child tapped a side: right or wrong by the side the true sentence was shown on.
void askedAnswer(bool tappedRight, double now);

}  // namespace state
