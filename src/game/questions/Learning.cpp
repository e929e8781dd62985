/*
 * Keeps the learner's memory between questions and picks returning sums, levels and false results
 * from it. All of it works on the one shared Memory record. For each question the caller first
 * hands the last one's end to observe, then reads level and dueReturn, and finally calls asking,
 * which overwrites the current question. An end not observed by then is lost to both the schedule
 * and the level.
 */
#include "game/questions/Learning.h"

#include <algorithm>

#include "engine/Random.h"
#include "game/state/Preferences.h"

namespace learning {

namespace {

// The questions between a miss, or a right answer on its return, and the next return.
constexpr std::int64_t kReturnAfter[3] = {3, 10, 30};
constexpr std::size_t kWindow = 5;

bool miss(std::int32_t outcome) {
    return outcome == state::AskedRecord::WrongSide || outcome == state::AskedRecord::TimeOut;
}

// Two misses step down at once, without waiting for a full window; a step up needs five right
// answers. The window is cleared even when the level already stands at its limit, so the same
// answers are not counted twice.
void stepLevel(std::int32_t kind, std::int32_t lo, std::int32_t hi) {
    auto& m = Memory;
    auto& recent = m.recent[kind];
    std::int32_t& lvl = m.level[kind];
    if (lvl == 0) lvl = lo;
    std::size_t misses = std::count_if(recent.begin(), recent.end(), [](const Answer& a) { return !a.right; });
    if (misses >= 2) {
        if (lvl > lo) lvl -= 1;
        recent.clear();
        return;
    }
    if (recent.size() == kWindow && misses == 0) {
        std::vector<double> t;
        for (const Answer& a : recent) t.push_back(a.thinkSeconds);
        std::sort(t.begin(), t.end());
        // The middle of the five sorted times decides, so one long pause does not hold the child
        // back. With 5 seconds a question, times of 1, 2, 2.4, 6 and 7 have the median 2.4, under
        // 2.5, and the level rises.
        if (t[kWindow / 2] < m.questionSeconds / 2) {
            if (lvl < hi) lvl += 1;
            recent.clear();
        }
    }
}

}  // namespace

bool on() { return state::Preferences.LearningMode; }
bool clockRuns() { return !on() || state::Preferences.QuestionClock; }

void observe(const state::AskedRecord& asked) {
    auto& m = Memory;
    // Takes an end only once, and only when its serial is that of the question noted by asking; an
    // older end or a question still open changes nothing.
    if (m.seen || asked.Ended != m.serial || asked.open()) return;
    m.seen = true;
    const Sum& s = m.current;
    if (s.kind < 1 || s.kind > 3) return;
    bool right = asked.Outcome == state::AskedRecord::Right;
    bool missed = miss(asked.Outcome);
    if (!right && !missed) return;  // an obstacle or a give-up says nothing of the sum

    auto it = std::find_if(m.missed.begin(), m.missed.end(),
                           [&](const MissedSum& e) { return e.sum.trueSentence() == s.trueSentence(); });
    if (missed) {
        if (it == m.missed.end()) {
            // A sum missed as question 7 is due at question 10. Answered right there it is due at
            // 20, then at 50, and a third right answer removes it.
            m.missed.push_back({s, m.asked + kReturnAfter[0], 0});
        } else {
            it->due = m.asked + kReturnAfter[0];
            it->rights = 0;
        }
    } else if (it != m.missed.end() && m.currentReturns) {
        it->rights += 1;
        if (it->rights >= 3) m.missed.erase(it);
        else it->due = m.asked + kReturnAfter[it->rights];
    }
    // Only newly drawn sums enter the window.
    if (!m.currentReturns) {
        auto& recent = m.recent[s.kind];
        recent.push_back({right, asked.ThinkSeconds});
        while (recent.size() > kWindow) recent.pop_front();
        stepLevel(s.kind, m.lo, m.hi);
    }
}

std::int32_t level(std::int32_t kind, std::int32_t lo, std::int32_t hi) {
    if (kind < 1 || kind > 3) return lo;
    std::int32_t& lvl = Memory.level[kind];
    if (lvl == 0) lvl = lo;
    // The clamped value is stored back, so narrower rows move the remembered level too. The inner
    // max keeps the bounds in order, which std::clamp requires.
    lvl = std::clamp(lvl, lo, std::max(lo, hi));
    return lvl;
}

// The pointer leads into Memory.missed, so copy the sum before the next observe, which may add or
// erase entries.
const MissedSum* dueReturn(std::int32_t kind, const std::string& previous) {
    auto& m = Memory;
    std::int64_t next = m.asked + 1;
    // After a return at question 10, questions 11 and 12 are refused and 13 is the first that may
    // be one.
    if (next - m.lastReturnAt < 3) return nullptr;  // at most one question in three
    const MissedSum* best = nullptr;
    for (const MissedSum& e : m.missed)
        if (e.sum.kind == kind && e.due <= next && e.sum.trueSentence() != previous && (!best || e.due < best->due))
            best = &e;
    return best;
}

std::string falseSentence(const Sum& s, engine::Random& rnd, bool* below) {
    std::vector<int> lower, upper;
    auto add = [&](long long v) {
        // Candidates are worked out in long long and checked before they are narrowed to int. For
        // 8 - 2 = 6 the lower side keeps 5 and the upper 7, 16 and 10, while -4 is dropped.
        if (v < 0 || v == s.result || v > 1000000) return;
        auto& side = v < s.result ? lower : upper;
        if (std::find(side.begin(), side.end(), static_cast<int>(v)) == side.end()) side.push_back(static_cast<int>(v));
    };
    const long long r = s.result;
    add(r - 1);
    add(r + 1);
    add(r - 10);
    add(r + 10);
    switch (s.op) {
        case '+': add(static_cast<long long>(s.a) - s.b); break;
        case '-': add(static_cast<long long>(s.a) + s.b); break;
        case 'X':
            // For 7 X 8 = 56 these give 49, 63, 48 and 64, the neighbouring facts.
            add(r - s.a);
            add(r + s.a);
            add(r - s.b);
            add(r + s.b);
            add(static_cast<long long>(s.a) + s.b);
            break;
        case '%': {
            // The neighbouring percentage: a step of 5 where the row counts in fives.
            int step = s.a % 5 == 0 ? 5 : 1;
            // 15% of 300 is 45, and a step of 5 moves it by 15, to 30 or 60.
            add(r - static_cast<long long>(s.b) * step / 100);
            add(r + static_cast<long long>(s.b) * step / 100);
            add(s.a);
            break;
        }
        default: break;
    }
    bool wantBelow = rnd.range(0, 2) == 0;
    const std::vector<int>& from = (wantBelow ? lower : upper).empty() ? (wantBelow ? upper : lower)
                                                                       : (wantBelow ? lower : upper);
    // The fallback of one above serves a result so large that every candidate was refused.
    int v = from.empty() ? s.result + 1 : from[rnd.range(0, static_cast<int>(from.size()))];
    if (below) *below = v < s.result;
    return s.lhs + std::to_string(v);
}

void asking(const Sum& sum, bool returns, std::int64_t serial, double questionSeconds, std::int32_t lo,
            std::int32_t hi) {
    auto& m = Memory;
    // Counted first, so that lastReturnAt holds this question's own number.
    m.asked += 1;
    if (returns) m.lastReturnAt = m.asked;
    m.serial = serial;
    m.seen = false;
    m.current = sum;
    m.currentReturns = returns;
    m.questionSeconds = questionSeconds;
    m.lo = lo;
    m.hi = hi;
}

}  // namespace learning
