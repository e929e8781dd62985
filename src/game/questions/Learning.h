// The learning mode: what the question generator consults when a grown-up has switched it
// on in Settings (Preferences.LearningMode, kept in prefs.json). With it off none of this is
// asked and the questions, their levels and their clock are exactly what they always were.
//
// The rules, with the mode on:
// - The false sum. The true sum is drawn as always; its false result lies below or above
//   the true one, each half of the time, and is one of the errors children make: off by
//   one, off by ten, the neighbouring times-table fact (a x (b +- 1), (a +- 1) x b), the
//   other operation (a - b for a + b, a + b for a x b), for percentages the neighbouring
//   percentage and the percentage itself taken for the answer. Never below zero and never
//   the true result; when one side has no such error the other side is taken.
// - Missed sums come back. A sum answered on the false side or left to run out is noted.
//   It is asked again 3 questions later (practice), then, answered right, 10 questions
//   later, then 30 (the spaced reviews); it is learned and let go once both reviews are
//   answered right in a row. A miss at any return starts it over at 3. A returning sum
//   comes in the kind being asked (in the mix, at its kind's turn) and at most one
//   question in three is one: two new sums always lie between two returns, so a return
//   that falls due meanwhile waits for the next free question. Crashes into an obstacle
//   and give-ups say nothing about the sum and count for nothing.
// - The level follows the child, not the run's time. Each kind keeps its own level between
//   runs (within the game's session); after 5 right answers in a row whose median think
//   time is under half the question's time it goes up a step, after 2 mistakes among the
//   last 5 answers it goes down a step, always within the chosen kind's rows (from its
//   first row to the maximum the menu's difficulty gives; in the mix, to the row the mix's
//   raises reach in a full run). A step clears the answers it counted. Returning sums do
//   not count for the level: they come from wherever they were missed.
// - The question clock. With Preferences.QuestionClock switched off too, the bar stays
//   full and a question never runs out; with the learning mode off that switch does
//   nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/state/Asked.h"

namespace engine {
class Random;
}

namespace learning {

// A sum as the generator drew it: "A op B = result", for percentages A% of B.
struct Sum {
    std::int32_t kind = 0;  // 1 sums and differences, 2 products, 3 percentages
    std::int32_t level = 0;
    char op = '+';  // '+', '-', 'X' or '%'
    int a = 0, b = 0, result = 0;
    std::string lhs;  // "8 + 7 = "
    std::string trueSentence() const { return lhs + std::to_string(result); }
};

struct MissedSum {
    Sum sum;
    std::int64_t due = 0;    // the question (counted in Memory.asked) it comes back at
    std::int32_t rights = 0; // right answers in a row since it was last missed
};

struct Answer {
    bool right = false;
    double thinkSeconds = 0;
};

struct MemoryRecord {
    // Questions asked with the mode on, in this session.
    std::int64_t asked = 0;
    // The question asked last that was a returning sum (0: none yet).
    std::int64_t lastReturnAt = -10;
    std::vector<MissedSum> missed;
    // Each kind's level (0: not yet set, the kind's first row) and its latest answers.
    std::int32_t level[4] = {0, 0, 0, 0};
    std::deque<Answer> recent[4];

    // The question asked last, to be matched with its end in state::Asked.
    std::int64_t serial = 0;  // state::Asked.Opened it was shown as
    bool seen = true;         // its end has been taken in
    Sum current;
    bool currentReturns = false;
    double questionSeconds = 0;
    std::int32_t lo = 1, hi = 1;  // the rows its kind may take
};

inline MemoryRecord Memory;

// Whether the mode is on, and whether the question clock runs.
bool on();
bool clockRuns();

// Takes in how the question asked last ended, once: a miss is noted for its return, a
// return answered moves along its schedule, and the level steps by the latest answers.
void observe(const state::AskedRecord& asked);

// The kind's level within [lo, hi]: its first row until the child moves it.
std::int32_t level(std::int32_t kind, std::int32_t lo, std::int32_t hi);

// A missed sum of this kind that is due at the next question, when a return may be asked
// now; nullptr otherwise. `previous` is the true sentence just asked (never asked twice in
// a row).
const MissedSum* dueReturn(std::int32_t kind, const std::string& previous);

// The false sentence for a true sum, from the typical errors; `below` tells the side.
std::string falseSentence(const Sum& sum, engine::Random& rnd, bool* below = nullptr);

// The next question is `sum` (a return or not), shown as state::Asked's `serial`, with
// `questionSeconds` on its clock and its kind's rows [lo, hi].
void asking(const Sum& sum, bool returns, std::int64_t serial, double questionSeconds, std::int32_t lo,
            std::int32_t hi);

}  // namespace learning
