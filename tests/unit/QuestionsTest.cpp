// The question generator: every kind and level, the mix mode, and the side table.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "RunnerFixture.h"

using fixture::RunnerRoad;

namespace {

// One sentence taken apart, whichever kind it is: op holds "+" or "-" for a sum, "X" for a product
// and "% of" for a percentage.
struct SumParts {
    int a = 0, b = 0, result = 0;
    std::string op;
};

// The whole sentence must match, so extra text around a sum fails it. When it does not match, out
// keeps its earlier values; the mix test relies on the plain false to tell the kinds apart.
bool parse(const std::string& s, const std::regex& re, SumParts& out) {
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    out.a = std::stoi(m[1]);
    out.op = m[2];
    out.b = std::stoi(m[3]);
    out.result = std::stoi(m[4]);
    return true;
}

// The result takes digits alone, so a sentence with a negative difference already fails to parse.
const std::regex kSum(R"((\d+) ([+-]) (\d+) = (\d+))");
const std::regex kProduct(R"((\d+) (X) (\d+) = (\d+))");
// The words "% of" stand in the operator's group, which keeps the numbers in groups 1, 3 and 4 for
// parse: "15% of 200 = 30" gives 15, 200 and 30.
const std::regex kPercent(R"((\d+)(% of) (\d+) = (\d+))");

}  // namespace

TEST(Generator, SumsAndDifferencesAtEveryLevel) {
    // Both ends belong to the range, and neighbouring levels share one: level 2 draws from 10 to
    // 25, level 3 from 25 to 50.
    const int lo[] = {1, 10, 25, 50, 100, 200, 300, 400}, hi[] = {10, 25, 50, 100, 200, 300, 400, 500};
    for (int level = 1; level <= 8; ++level) {
        RunnerRoad r(100 + level, false);
        r.p->GamplayLevel = level;
        bool sawMinus = false, sawPlus = false;
        for (int i = 0; i < 300; ++i) {
            r.p->PlusAndMinusQustions();
            SumParts t, f;
            ASSERT_TRUE(parse(r.p->TrueQustion, kSum, t)) << r.p->TrueQustion;
            ASSERT_TRUE(parse(r.p->FalseQustion, kSum, f)) << r.p->FalseQustion;
            ASSERT_GE(t.a, lo[level - 1]);
            ASSERT_LE(t.a, hi[level - 1]);
            ASSERT_GE(t.b, lo[level - 1]);
            ASSERT_LE(t.b, hi[level - 1]);
            ASSERT_EQ(t.result, t.op == "+" ? t.a + t.b : t.a - t.b);
            ASSERT_GE(t.result, 0);  // a negative difference is drawn again
            ASSERT_EQ(f.a, t.a);
            ASSERT_EQ(f.b, t.b);
            ASSERT_EQ(f.op, t.op);
            // The wrong result is one too high: beside 7 + 5 = 12 stands 7 + 5 = 13.
            ASSERT_EQ(f.result, t.result + 1);
            sawMinus |= t.op == "-";
            sawPlus |= t.op == "+";
        }
        // One question shows one sign, so both are looked for over the whole level's 300 draws.
        EXPECT_TRUE(sawMinus && sawPlus) << level;
    }
}

TEST(Generator, ProductsAtEveryLevel) {
    struct Row {
        int lo, hi, excess;
    };
    // The excess is what the false product adds to the true one: 3 X 4 is offered as 12 and 14 at
    // level 1, 12 X 15 as 180 and 190 at level 2.
    const Row rows[] = {{1, 10, 2}, {10, 20, 10}, {20, 30, 10}};
    for (int level = 1; level <= 3; ++level) {
        RunnerRoad r(200 + level, false);
        state::MainPlayer.GamplayChoose = 2;
        r.p->GamplayLevel = level;
        for (int i = 0; i < 300; ++i) {
            r.p->DoubleOrDevideQustions();
            SumParts t, f;
            ASSERT_TRUE(parse(r.p->TrueQustion, kProduct, t)) << r.p->TrueQustion;
            ASSERT_TRUE(parse(r.p->FalseQustion, kProduct, f));
            const Row& row = rows[level - 1];
            ASSERT_TRUE(t.a >= row.lo && t.a <= row.hi && t.b >= row.lo && t.b <= row.hi);
            ASSERT_EQ(t.result, t.a * t.b);
            ASSERT_EQ(f.result, t.result + row.excess);
        }
    }
}

TEST(Generator, PercentagesAtEveryLevelAndTheirLogLines) {
    for (int level = 1; level <= 10; ++level) {
        RunnerRoad r(300 + level, false);
        state::MainPlayer.GamplayChoose = 3;
        r.p->GamplayLevel = level;
        // The whole runs from 100 to 500 over levels 1 to 5 and again over 6 to 10; level 7 gives
        // 6 % 5 + 1 = 2, so 200.
        int whole = 100 * ((level - 1) % 5 + 1);
        // Ten different percentages up to level 6, then ten more per level: 20 at level 7, 50 at
        // level 10.
        int kMax = level <= 6 ? 10 : 10 * (level - 5);
        std::set<int> ks;
        for (int i = 0; i < 300; ++i) {
            r.p->PrestengeQustions();
            SumParts t, f;
            ASSERT_TRUE(parse(r.p->TrueQustion, kPercent, t)) << r.p->TrueQustion;
            ASSERT_TRUE(parse(r.p->FalseQustion, kPercent, f));
            ASSERT_EQ(t.b, whole);
            // Up to level 5 the percentages go in fives, so 35% is k = 7; from level 6 on k is the
            // percentage itself.
            int k = level <= 5 ? t.a / 5 : t.a;
            if (level <= 5) {
                ASSERT_EQ(t.a % 5, 0);
            }
            ASSERT_GE(k, 1);
            ASSERT_LE(k, kMax);
            ks.insert(k);
            // Compared multiplied by 100, so that no division can round a wrong result into a
            // right one: for 35% of 300 both sides are 10500.
            ASSERT_EQ(t.result * 100, t.a * whole);  // p% of W is r
            ASSERT_EQ(f.result, t.result + 5);
        }
        // Every percentage of the level must have come up, not just stayed in range. With 50 of
        // them in 300 draws at level 10 this leans on the draws themselves, so a changed draw
        // order can fail here while the range is still right.
        EXPECT_EQ(static_cast<int>(ks.size()), kMax) << level;
        auto& lines = r.world.engine.log().lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], r.p->TrueQustion);
        EXPECT_EQ(lines.back(), r.p->FalseQustion);
    }
}

// A level beyond a kind's table (the mix raises its levels past the last rows late in a
// run) asks that table's last row, and one below it the first row: the same sums, draw for
// draw, as the row itself.
TEST(Generator, ALevelOutsideTheTableAsksItsNearestRow) {
    struct Case {
        int kind, level, row;
    };
    for (Case c : {Case{1, 9, 8}, Case{1, 40, 8}, Case{1, 0, 1}, Case{1, -3, 1}, Case{2, 4, 3}, Case{2, 12, 3},
                   Case{2, 0, 1}, Case{3, 11, 10}, Case{3, 25, 10}, Case{3, 0, 1}}) {
        // A new road with the same arguments for both levels starts the draws alike, so the lists
        // can be compared one by one. The false sentence is joined on, so its result is compared
        // too.
        auto sentences = [&](int level) {
            RunnerRoad r(40 + c.kind, false);
            state::MainPlayer.GamplayChoose = c.kind;
            r.p->GamplayLevel = level;
            std::vector<std::string> out;
            for (int i = 0; i < 50; ++i) {
                if (c.kind == 1) r.p->PlusAndMinusQustions();
                if (c.kind == 2) r.p->DoubleOrDevideQustions();
                if (c.kind == 3) r.p->PrestengeQustions();
                out.push_back(r.p->TrueQustion + " / " + r.p->FalseQustion);
            }
            // EXPECT, because a fatal ASSERT returns nothing and cannot stand in a lambda that
            // returns a list.
            EXPECT_EQ(r.p->GamplayLevel, level) << "the level itself is left as it is";
            return out;
        };
        std::vector<std::string> beyond = sentences(c.level);
        EXPECT_EQ(beyond, sentences(c.row)) << "kind " << c.kind << " level " << c.level;
        EXPECT_FALSE(beyond.front().empty());
    }
}

// No question repeats the sum just asked, in any kind, at the smallest rows too (ten
// percentages, a hundred products).
TEST(Generator, NoSumRepeatsTheOneJustAsked) {
    for (int kind : {1, 2, 3, 4}) {
        RunnerRoad r(60 + kind, false);
        state::MainPlayer.GamplayChoose = kind;
        r.p->GamplayLevel = 1;
        // The mix takes its level from these three, the single kinds from GamplayLevel, so all are
        // set to the smallest row.
        r.p->GamplayMax1 = r.p->GamplayMax2 = r.p->GamplayMax3 = 1;
        // Starting empty, it also makes the first question fail if no sentence was written.
        std::string last;
        for (int i = 0; i < 2000; ++i) {
            r.p->SetTrueOrFalse();
            ASSERT_NE(r.p->TrueQustion, last) << "kind " << kind << " question " << i;
            last = r.p->TrueQustion;
        }
    }
}

TEST(Generator, MixModeCopiesEachKindsLevel) {
    RunnerRoad r(11, false);
    state::MainPlayer.GamplayChoose = 4;
    // Three different levels, so that GamplayLevel alone shows which one was copied.
    r.p->GamplayMax1 = 5;
    r.p->GamplayMax2 = 2;
    r.p->GamplayMax3 = 7;
    std::set<int> levels;
    for (int i = 0; i < 100; ++i) {
        r.p->SetTrueOrFalse();
        SumParts s;
        // What is neither a sum nor a product counts as a percentage, whose level is 7.
        int want = parse(r.p->TrueQustion, kSum, s) ? 5 : parse(r.p->TrueQustion, kProduct, s) ? 2 : 7;
        ASSERT_EQ(r.p->GamplayLevel, want) << r.p->TrueQustion;
        levels.insert(want);
    }
    // Also shows that all three kinds came up within the hundred questions.
    EXPECT_EQ(levels, (std::set<int>{2, 5, 7}));
}

// The runner's heading, the road block's x and the recorded player's x that it is compared with.
struct SideCase {
    float yaw, c, x;
    const char* trueSide;  // "right", "left" or "none"
};

class SideTable : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideTable, TheTrueSentenceGoesWhereTheRoadGoesOn) {
    auto c = GetParam();
    RunnerRoad r(5, false);
    // Marker texts, so that a side left alone can be told from one written anew.
    r.p->RightSentence->setText("old right");
    r.p->LeftSentence->setText("old left");
    r.runner().setEulerAngles({0, c.yaw, 0});
    state::RoadBlockInstansiete.CurrentXPosRoadBlock = c.c;
    r.p->PLayerXPos = c.x;
    state::MainPlayer.ActivateQustions = true;
    r.p->GamplayLevel = 1;
    r.p->SetTrueOrFalse();
    std::string side = r.p->RightSentence->text() == r.p->TrueQustion  ? "right"
                       : r.p->LeftSentence->text() == r.p->TrueQustion ? "left"
                                                                     : "none";
    EXPECT_EQ(side, c.trueSide) << "yaw " << c.yaw << " C " << c.c << " X " << c.x;
    if (side == "none") {
        EXPECT_EQ(r.p->RightSentence->text(), "old right");
        EXPECT_EQ(r.p->LeftSentence->text(), "old left");
    } else {
        EXPECT_EQ(side == "right" ? r.p->LeftSentence->text() : r.p->RightSentence->text(), r.p->FalseQustion);
    }
    EXPECT_FALSE(state::MainPlayer.ActivateQustions);  // cleared in every case
    EXPECT_EQ(r.world.engine.scheduler().running(), 1u);  // and the countdown runs
}

// The cases sit close to the edges of the heading windows, and the edges tried are outside: 80 and
// 100 give none, 80.5 and 99.5 give a side. A block at a greater x means right at headings 0 and
// 90 but left at 180 and 270; equal positions give none. The last case has both positions above
// zero, 10.25 against 10.5, so a comparison with zero would give the wrong side.
INSTANTIATE_TEST_SUITE_P(
    Windows, SideTable,
    ::testing::Values(SideCase{90, 5, 0, "right"}, SideCase{90, -5, 0, "left"}, SideCase{80.5f, 5, 0, "right"},
                      SideCase{80, 5, 0, "none"}, SideCase{100, 5, 0, "none"}, SideCase{99.5f, -5, 0, "left"},
                      SideCase{270, 5, 0, "left"}, SideCase{270, -5, 0, "right"}, SideCase{260, 5, 0, "none"},
                      SideCase{299, 5, 0, "left"}, SideCase{300, 5, 0, "none"}, SideCase{180, 5, 0, "left"},
                      SideCase{180, -5, 0, "right"}, SideCase{170, 5, 0, "none"}, SideCase{200, 5, 0, "none"},
                      SideCase{0, 5, 0, "right"}, SideCase{0, -5, 0, "left"}, SideCase{355, 5, 2, "right"},
                      SideCase{350, 5, 0, "none"}, SideCase{49, 5, 0, "right"}, SideCase{50, 5, 0, "none"},
                      SideCase{120, 5, 0, "none"}, SideCase{320, 5, 0, "none"}, SideCase{90, 3, 3, "none"},
                      SideCase{0, 10.25f, 10.5f, "left"}));

TEST(Generator, TheFirstQuestionComparesWithZeroAndThePositionIsRecordedAfter) {
    RunnerRoad r(3);
    r.world.frames(30);  // the runner is at x = 2.5, facing +x
    // Against the starting 0 the block at 1 is ahead, so the true sentence goes right; against the
    // runner's real 2.5 it would be behind and go left.
    state::RoadBlockInstansiete.CurrentXPosRoadBlock = 1.0f;  // beyond X = 0, behind the runner
    r.openQuestion();
    EXPECT_EQ(r.p->RightSentence->text(), r.p->TrueQustion);
    // The next question compares with this position, so it must be stored after the side is
    // chosen, not before.
    EXPECT_FLOAT_EQ(r.p->PLayerXPos, r.runner().position().x);
}
