// The learning mode: with it off the questions are the same, draw for draw, as they always
// were; with it on the false sum lies on either side from typical errors, missed sums come
// back, and the level follows the child.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <algorithm>
#include <regex>
#include <set>
#include <vector>

#include "GameProcess.h"
#include "RunnerFixture.h"
#include "scene/Interface.h"
#include "game/questions/Learning.h"
#include "game/state/Asked.h"
#include "game/state/Preferences.h"

using fixture::RunnerRoad;

namespace {

// FNV-1a over the sentences a seed asks, for a table of fingerprints.
std::uint64_t fingerprint(int kind, std::uint64_t seed, int level, int questions) {
    RunnerRoad r(seed, false);
    state::MainPlayer.GamplayChoose = kind;
    r.p->GamplayLevel = level;
    r.p->GamplayMax1 = r.p->GamplayMax2 = r.p->GamplayMax3 = level;
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < questions; ++i) {
        r.p->SetTrueOrFalse();
        for (char c : r.p->TrueQustion + "|" + r.p->FalseQustion + "\n") {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    }
    return h;
}

}  // namespace

// With the mode off (as it starts, and with the clock switch off too) every kind, seed and
// level asks the same 200 sentences as the generator always did: the fingerprints were
// taken from the generator before the learning mode was written.
TEST(LearningOff, TheSentencesAreTheSameForTheSameSeeds) {
    struct Case {
        int kind;
        std::uint64_t seed;
        int level;
        std::uint64_t want;
    };
    const Case cases[] = {
        {1, 1, 1, 0x87b3615d4158251dull},
        {1, 1, 2, 0xffa5434c0e3a2619ull},
        {1, 1, 3, 0x50dfe2783eeeb697ull},
        {1, 7, 1, 0x3833dacfcb1b2f2eull},
        {1, 7, 2, 0x631ccb7f33bc896bull},
        {1, 7, 3, 0x4ec9dbbc808dcc5ull},
        {1, 42, 1, 0x11a02db9f09db0f3ull},
        {1, 42, 2, 0xe043816c8e41505eull},
        {1, 42, 3, 0xae56440cd4fc49abull},
        {2, 1, 1, 0x63ba0c52dd4b15b4ull},
        {2, 1, 2, 0xecb603faff09ccfull},
        {2, 1, 3, 0x4dc7eda273dcc5e2ull},
        {2, 7, 1, 0xa3e090354f19d364ull},
        {2, 7, 2, 0xb853d2ce7bdf839cull},
        {2, 7, 3, 0xb166c39ca8523aedull},
        {2, 42, 1, 0x4a4f6a8e02bcf33eull},
        {2, 42, 2, 0x536ae9502d18f6f7ull},
        {2, 42, 3, 0x70a7e23c256884e3ull},
        {3, 1, 1, 0x6dd8161696f43dc5ull},
        {3, 1, 2, 0x7392009ad339dd8dull},
        {3, 1, 3, 0x5d5d667668b30657ull},
        {3, 7, 1, 0x62d21b7568282948ull},
        {3, 7, 2, 0xb940eb0e458d3f27ull},
        {3, 7, 3, 0x6b1a609e99985faaull},
        {3, 42, 1, 0x512fe3ae34f2e8aaull},
        {3, 42, 2, 0x4b93fb9902aa4f5ull},
        {3, 42, 3, 0xbbc92fae95807502ull},
        {4, 1, 1, 0x4431d3a2cbd62e6dull},
        {4, 1, 2, 0x2d960eead06912eeull},
        {4, 1, 3, 0xc47ebc4b29e71da5ull},
        {4, 7, 1, 0x8a546430241fbe4cull},
        {4, 7, 2, 0xf7487ae73768d0ull},
        {4, 7, 3, 0x8e2baf4e42e0aad5ull},
        {4, 42, 1, 0xb8cdef4fd95c87d8ull},
        {4, 42, 2, 0x3d309b64ffb8309eull},
        {4, 42, 3, 0x4fff3be186a1f27bull},
    };
    for (bool clockSwitch : {true, false})
        for (const Case& c : cases) {
            state::Preferences.QuestionClock = clockSwitch;  // nothing without the mode
            std::uint64_t got = fingerprint(c.kind, c.seed, c.level, 200);
            EXPECT_EQ(got, c.want) << "kind " << c.kind << " seed " << c.seed << " level " << c.level;
        }
}

namespace {

struct Parsed {
    int a = 0, b = 0, result = 0;
    std::string op;
};
bool parse(const std::string& s, Parsed& out) {
    static const std::regex re(R"((\d+)(%? ?of| [+X-]) (\d+) = (\d+))");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    out.a = std::stoi(m[1]);
    out.op = m[2];
    out.b = std::stoi(m[3]);
    out.result = std::stoi(m[4]);
    return true;
}

// A runner in the learning mode asking questions one after another, as the road opens them:
// each is shown (state::Asked) and ended as the player chooses.
struct Learner {
    RunnerRoad r;
    explicit Learner(int kind, int level, std::uint64_t seed) : r(seed, false) {
        state::Preferences.LearningMode = true;
        state::MainPlayer.GamplayChoose = kind;
        state::MainPlayer.TimerTime = 1;  // 5 s a question
        state::MainPlayer.GamplayPlusAndMinusMax = 8;
        state::MainPlayer.GamplayDoubleAndDivideMax = 3;
        state::MainPlayer.GamplayPresentageMax = 10;
        state::MainPlayer.GamplayPresentageMin = 1;
        state::MainPlayer.MixDifficulty = 3;
        for (int k = 1; k <= 3; ++k) learning::Memory.level[k] = level;
    }
    double now = 0;
    // Asks the next question; returns its true sentence.
    std::string ask() {
        r.p->SetTrueOrFalse();
        state::askedOpen(learning::Memory.current.kind, r.p->GamplayLevel, r.p->TrueQustion, r.p->FalseQustion,
                         true, now);
        return r.p->TrueQustion;
    }
    void answer(std::int32_t outcome, double think) {
        now += think;
        state::askedEnd(outcome, now);
        now += 3;
    }
};

}  // namespace

// Over 300 questions of each kind and level the false sum lies below the true one in 35 to
// 65% of them, is one of the typical errors, never below zero and never the true result.
TEST(LearningOn, TheFalseSumLiesOnEitherSideFromTypicalErrors) {
    struct Case {
        int kind, level;
    };
    std::vector<Case> cases;
    for (int l = 1; l <= 8; ++l) cases.push_back({1, l});
    for (int l = 1; l <= 3; ++l) cases.push_back({2, l});
    for (int l = 1; l <= 10; ++l) cases.push_back({3, l});
    for (int l = 1; l <= 3; ++l) cases.push_back({4, l});
    for (const Case& c : cases) {
        Learner L(c.kind, c.level, 500 + c.kind * 20 + c.level);
        int below = 0;
        std::set<std::string> errors;
        for (int i = 0; i < 300; ++i) {
            L.ask();
            Parsed t, f;
            ASSERT_TRUE(parse(L.r.p->TrueQustion, t)) << L.r.p->TrueQustion;
            ASSERT_TRUE(parse(L.r.p->FalseQustion, f)) << L.r.p->FalseQustion;
            ASSERT_EQ(f.a, t.a);
            ASSERT_EQ(f.b, t.b);
            ASSERT_EQ(f.op, t.op);
            ASSERT_NE(f.result, t.result);
            ASSERT_GE(f.result, 0);
            int d = f.result - t.result;
            below += d < 0;
            std::string e = std::abs(d) == 1    ? "one"
                            : std::abs(d) == 10 ? "ten"
                            : t.op == " X" && (std::abs(d) == t.a || std::abs(d) == t.b) ? "neighbour"
                            : t.op == " X" && f.result == t.a + t.b                      ? "other"
                            : t.op == " +" && f.result == t.a - t.b                      ? "other"
                            : t.op == " -" && f.result == t.a + t.b                      ? "other"
                            : t.op == "% of" && (std::abs(d) * 100 == t.b * 5 || std::abs(d) * 100 == t.b)
                                ? "neighbour"
                            : t.op == "% of" && f.result == t.a ? "other"
                                                                : "";
            ASSERT_FALSE(e.empty()) << L.r.p->TrueQustion << " / " << L.r.p->FalseQustion;
            errors.insert(e);
            L.answer(state::AskedRecord::Right, 4.0);  // right but slow: the level stays
        }
        EXPECT_GE(below, 105) << "kind " << c.kind << " level " << c.level;
        EXPECT_LE(below, 195) << "kind " << c.kind << " level " << c.level;
        EXPECT_TRUE(errors.count("one") && errors.count("ten")) << c.kind << " " << c.level;
        if (c.kind == 2) {
            EXPECT_TRUE(errors.count("neighbour") && errors.count("other")) << c.level;
        }
    }
}

// A missed sum comes back 3 questions later (within 3 to 5), then 10 and 30 questions after
// right answers, and is let go after both; missed again it starts over. Two misses close
// together never make two returns in a row: at most one question in three returns.
TEST(LearningOn, AMissedSumComesBackAndAgainLater) {
    struct Case {
        int kind, level;
        std::int32_t missedBy;
    };
    for (Case c : {Case{1, 2, state::AskedRecord::WrongSide}, Case{2, 1, state::AskedRecord::TimeOut},
                   Case{3, 4, state::AskedRecord::WrongSide}, Case{4, 1, state::AskedRecord::WrongSide}}) {
        Learner L(c.kind, c.level, 900 + c.kind);
        std::vector<std::string> asked;
        for (int i = 0; i < 4; ++i) {
            asked.push_back(L.ask());
            L.answer(state::AskedRecord::Right, 4.0);
        }
        std::string missed = L.ask();
        asked.push_back(missed);
        const int at = static_cast<int>(asked.size()) - 1;
        L.answer(c.missedBy, 2.0);
        std::vector<int> returns;
        int lastReturn = -10;
        for (int i = 0; i < 60; ++i) {
            std::string s = L.ask();
            asked.push_back(s);
            int n = static_cast<int>(asked.size()) - 1;
            if (learning::Memory.currentReturns) {
                ASSERT_GE(n - lastReturn, 3) << "two returns too close, kind " << c.kind;
                lastReturn = n;
            }
            if (s == missed && learning::Memory.currentReturns) returns.push_back(n - at);
            L.answer(state::AskedRecord::Right, 4.0);
        }
        ASSERT_GE(returns.size(), 3u) << "kind " << c.kind;
        EXPECT_GE(returns[0], 3) << c.kind;
        EXPECT_LE(returns[0], 5) << c.kind;
        EXPECT_NEAR(returns[1] - returns[0], 10, 2) << c.kind;
        EXPECT_NEAR(returns[2] - returns[1], 30, 2) << c.kind;
        EXPECT_TRUE(std::none_of(learning::Memory.missed.begin(), learning::Memory.missed.end(),
                                 [&](const learning::MissedSum& m) { return m.sum.trueSentence() == missed; }))
            << "learned after both reviews, kind " << c.kind;
    }
    // Missed again at its return: back in 3, and a crash into an obstacle counts for nothing.
    Learner L(1, 1, 77);
    std::string missed = L.ask();
    L.answer(state::AskedRecord::WrongSide, 2.0);
    int n = 0;
    std::string s;
    do {
        s = L.ask();
        ++n;
        L.answer(s == missed ? state::AskedRecord::WrongSide : state::AskedRecord::ObstacleCrash, 1.0);
    } while (s != missed && n < 10);
    ASSERT_EQ(s, missed);
    EXPECT_EQ(n, 3);
    for (n = 0; n < 10; ++n) {
        s = L.ask();
        L.answer(state::AskedRecord::Right, 4.0);
        if (s == missed) break;
    }
    EXPECT_EQ(n + 1, 3) << "a second miss starts it over at 3";
}

// The level climbs for a quick accurate child up to the kind's maximum, waits for a slow
// one, and falls for a struggling one down to its first row; the menu's maximum bounds it.
TEST(LearningOn, TheLevelFollowsTheChild) {
    struct Case {
        int kind, start, most;
    };
    for (Case c : {Case{1, 1, 8}, Case{2, 1, 3}, Case{3, 1, 10}}) {
        Learner L(c.kind, c.start, 40 + c.kind);
        // Quick and right: a step every 5 answers.
        for (int i = 0; i < 5 * 12; ++i) {
            L.ask();
            L.answer(state::AskedRecord::Right, 1.0);
            if (i == 4) {
                L.ask();
                EXPECT_EQ(L.r.p->GamplayLevel, c.start + 1) << "kind " << c.kind;
                L.answer(state::AskedRecord::Right, 1.0);
            }
        }
        L.ask();
        EXPECT_EQ(L.r.p->GamplayLevel, c.most) << "kind " << c.kind;
        L.answer(state::AskedRecord::Right, 1.0);
        // Right but slow (a median over half the 5 s): it stays where it is.
        learning::Memory.level[c.kind] = 2;
        learning::Memory.recent[c.kind].clear();
        for (int i = 0; i < 20; ++i) {
            L.ask();
            ASSERT_EQ(L.r.p->GamplayLevel, 2);
            L.answer(state::AskedRecord::Right, 3.0);
        }
        // Struggling: 2 misses in 5 take it down a step each time, to the first row.
        learning::Memory.level[c.kind] = c.most;
        learning::Memory.recent[c.kind].clear();
        learning::Memory.missed.clear();
        int before = c.most;
        for (int i = 0; i < 80; ++i) {
            L.ask();
            bool returns = learning::Memory.currentReturns;
            int lvl = L.r.p->GamplayLevel;
            if (!returns) {
                ASSERT_LE(lvl, before);
                before = lvl;
            }
            L.answer(i % 2 ? state::AskedRecord::WrongSide : state::AskedRecord::Right, 2.0);
        }
        EXPECT_EQ(learning::level(c.kind, 1, c.most), 1) << "kind " << c.kind;
    }
    // The menu's maximum bounds the climb.
    Learner L(1, 1, 3);
    state::MainPlayer.GamplayPlusAndMinusMax = 3;
    for (int i = 0; i < 40; ++i) {
        L.ask();
        ASSERT_LE(L.r.p->GamplayLevel, 3);
        L.answer(state::AskedRecord::Right, 0.5);
    }
    EXPECT_EQ(L.r.p->GamplayLevel, 3);
}

// With the clock switched off in the learning mode, a question's bar stays full and it never
// runs out; with the mode off the same switch leaves the clock running.
TEST(LearningOn, TheQuestionClockCanBeSwitchedOff) {
    for (bool learningMode : {true, false}) {
        RunnerRoad r(9);
        state::Preferences.LearningMode = learningMode;
        state::Preferences.QuestionClock = false;
        state::MainPlayer.TimerTime = 1;
        r.openQuestion();
        r.world.seconds(20);
        if (learningMode) {
            EXPECT_EQ(state::MainPlayer.RunEndReason, 0);
            EXPECT_TRUE(state::Asked.open());
            EXPECT_FLOAT_EQ(r.p->TimeTillEndOfQustion->value(), 1.0f);
        } else {
            EXPECT_EQ(state::MainPlayer.RunEndReason, 2) << "ran out as always";
        }
    }
}

// Settings switch the mode and its clock only through the grown-up's check: a child's guess
// leaves them as they were; the grown-up's answer switches them, says ON or OFF, writes
// prefs.json and is there again after a relaunch.
TEST(LearningSwitches, OnlyBehindTheGrownUpsCheckAndKept) {
    engine::MemoryPrefsStore prefs;
    fixture::GameProcess u("city-calm");
    auto attach = [&] {
        u.engine->setPrefsStore(&prefs);
        state::loadPreferences(*u.engine);
        u.engine->load(*scene::find("city-calm"));
        u.frames(1);
    };
    attach();
    auto up = [&](const std::string& p) { return u.at(p).active(); };
    EXPECT_TRUE(up("UI/SettingsPopUp/LearningBtn/LearningOffImage") || !up("UI/SettingsPopUp"));
    ASSERT_TRUE(u.tap("UI/Menu/settingsBtn"));
    EXPECT_TRUE(up("UI/SettingsPopUp/LearningBtn/LearningOffImage"));
    EXPECT_TRUE(up("UI/SettingsPopUp/ClockBtn/ClockOnImage"));
    for (const char* sw : {"UI/SettingsPopUp/LearningBtn", "UI/SettingsPopUp/ClockBtn"}) {
        const bool learning = state::Preferences.LearningMode, clock = state::Preferences.QuestionClock;
        const int writes = prefs.writes;
        ASSERT_TRUE(u.tap(sw));
        ASSERT_TRUE(up("UI/ParentalGate")) << sw;
        auto* gate = u.at("UI/ParentalGate").get<scene::ParentalGate>();
        ASSERT_TRUE(u.tap("UI/ParentalGate/Key7"));  // a child's guess
        ASSERT_TRUE(u.tap("UI/ParentalGate/OkBtn"));
        EXPECT_EQ(state::Preferences.LearningMode, learning) << sw;
        EXPECT_EQ(state::Preferences.QuestionClock, clock) << sw;
        EXPECT_EQ(prefs.writes, writes) << sw;
        for (char d : std::to_string(gate->answer())) ASSERT_TRUE(u.tap(std::string("UI/ParentalGate/Key") + d));
        ASSERT_TRUE(u.tap("UI/ParentalGate/OkBtn"));
        EXPECT_FALSE(up("UI/ParentalGate"));
        EXPECT_TRUE(up("UI/SettingsPopUp")) << "back to the settings";
    }
    EXPECT_TRUE(state::Preferences.LearningMode);
    EXPECT_FALSE(state::Preferences.QuestionClock);
    EXPECT_TRUE(up("UI/SettingsPopUp/LearningBtn/LearningOnImage"));
    EXPECT_TRUE(up("UI/SettingsPopUp/ClockBtn/ClockOffImage"));
    EXPECT_EQ(prefs.writes, 2);
    ASSERT_TRUE(prefs.text.has_value());
    EXPECT_NE(prefs.text->find("\"LearningMode\":true"), std::string::npos);
    EXPECT_NE(prefs.text->find("\"QuestionClock\":false"), std::string::npos);
    u.relaunch();
    attach();
    EXPECT_TRUE(state::Preferences.LearningMode);
    EXPECT_FALSE(state::Preferences.QuestionClock);
    ASSERT_TRUE(u.tap("UI/Menu/settingsBtn"));
    EXPECT_TRUE(up("UI/SettingsPopUp/LearningBtn/LearningOnImage"));
    EXPECT_TRUE(up("UI/SettingsPopUp/ClockBtn/ClockOffImage"));
}
