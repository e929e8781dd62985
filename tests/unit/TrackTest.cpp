// The track: chain triggers, removers, sensors, obstacle blocks, coins and coin packs, each
// on a small fixture scene.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/Contacts.h"
#include "game/track/CoinsScript.h"
#include "game/track/CoinsScript1.h"
#include "game/track/ObstecleOnTouchWIthRoadBlock.h"
#include "game/track/ObsticelsScript.h"
#include "game/track/RoadBlockInstansiete.h"
#include "game/track/RoadBlockScript.h"
#include "game/track/SensoresRotation.h"

using engine::Engine;
using engine::Object;
using engine::Vec3;
using fixture::World;

namespace {

// Worlds and predicting generators share this seed, so a test can work out the engine's choices by
// repeating its draws.
constexpr std::uint64_t kSeed = 1234;

// A runner volume that the test moves by hand.
Object& addRunner(Engine& e, Vec3 at, std::string tag = "Avatar") {
    // The object is always named "runner", because the fixtures look it up by that name to move
    // the same one again.
    Object& r = e.create("runner");
    r.tag = std::move(tag);
    r.setPosition(at);
    r.add<engine::Volume>(Vec3{0.8f, 1.8f, 0.8f}, false, true);
    return r;
}

engine::Template coinPack(const std::string& name, int coins = 3) {
    // The count is captured by value, since the template is kept and run after this function has
    // returned.
    return {name, [coins](Object& root) {
                // This component also serves as the mark by which the tests recognise a pack among
                // the engine's objects.
                root.add<CoinsScript1>();
                for (int i = 0; i < coins; ++i) {
                    Object& c = root.engine().create("coin" + std::to_string(i), &root);
                    c.tag = "Coins";
                    // Coins lie 2 units apart along the pack's own z axis, in local coordinates,
                    // so they turn with the pack.
                    c.setLocalPosition({0, 0.5f, float(i) * 2});
                    c.add<engine::Volume>(Vec3{0.6f, 0.6f, 0.6f}, true, false);
                    c.add<CoinsScript>();
                }
                // An angle of 45 matches neither heading, so a test can tell a pack that kept its
                // rotation from one that the trigger turned.
                root.setEulerAngles({0, 45, 0});  // the template's own rotation
            }};
}

struct Chain {
    // Filled while the world is built, so declared before it.
    RoadBlockInstansiete* chain = nullptr;
    // Members are initialised in the order of declaration. If this vector came after the world, it
    // would be constructed only after the builder had already pushed into it.
    std::vector<Object*> pieces;
    World w;

    explicit Chain(std::function<void(RoadBlockInstansiete&, std::vector<Object*>&)> setup)
        : w([&](Engine& e) {
              Object& t = e.create("trigger");
              t.add<engine::Volume>(Vec3{4, 2, 1}, true, false);
              auto& c = t.add<RoadBlockInstansiete>();
              c.CoinsPacks = {coinPack("pack0"), coinPack("pack1"), coinPack("pack2")};
              // The order matters: wireAll and the tests' own setups pick the pieces by index, so
              // p[4] is must0 and p[8] is m1on0.
              const char* names[] = {"p0", "p0n2", "p90", "p90n2", "must0", "must90", "m1on90", "m2on90", "m1on0", "m2on0"};
              float x = -40;
              for (const char* n : names) {
                  Object& p = e.create(n);
                  // The first piece stands at x = -32 and the last at 40, 8 apart, so an x value
                  // alone tells which piece was chosen. At z = 30 they are well away from the
                  // trigger at the origin.
                  p.setPosition({x += 8, 0, 30});
                  p.setShown(false);
                  pieces.push_back(&p);
              }
              // The setup runs when the pieces exist but before the trigger starts, so it can also
              // replace the default packs with a bad set.
              setup(c, pieces);
              chain = &c;
          }, kSeed) {}

    Object* piece(const std::string& n) { return w.engine.find(n); }
    // Moves a runner into the trigger and out again.
    void enter(std::string tag = "Avatar") {
        Object* r = w.engine.find("runner");
        // The tag counts only when the runner is first created; a later call with another tag
        // moves the existing runner unchanged.
        if (!r) r = &addRunner(w.engine, {0, 0, -10}, tag);
        r->setPosition({0, 0, 0});
        w.frames(1);
        // Leaving again, with a frame to notice it, makes the next call a new entry instead of a
        // contact that goes on.
        r->setPosition({0, 0, -10});
        w.frames(1);
    }
    std::vector<std::string> packs() const {
        std::vector<std::string> out;
        // Packs come out in the engine's object order, where later ones follow earlier ones, so
        // the second entry's packs are at indices 2 and 3.
        for (auto& o : w.engine.objects())
            if (o->get<CoinsScript1>()) out.push_back(o->name());
        return out;
    }
};

// The two fixed continuations, p[4] and p[5], are left out on purpose, so that the trigger has to
// draw a side. The positions and the two values to send all differ, which shows which field was
// used.
void wireAll(RoadBlockInstansiete& c, std::vector<Object*>& p) {
    c.RoadBlockIfRotIs0 = p[0];
    c.RoadBlockIfRotIs0n2 = p[1];
    c.RoadBlockIfRotIs90 = p[2];
    c.RoadBlockIfRotIs90n2 = p[3];
    c.Maybe1On90 = p[6];
    c.Maybe2On90 = p[7];
    c.Maybe1On0 = p[8];
    c.Maybe2On0 = p[9];
    c.XPosition = 12.5f;
    c.ZPosition = -7.25f;
    // The coin positions must not be zero, because a zero vector means that no pack is placed
    // there.
    c.CoinsOn0 = {1, 0, 40};
    c.CoinsOn0Two = {2, 0, 50};
    c.CoinsOn90 = {3, 0, 60};
    c.CoinsOn90Two = {4, 0, 70};
    c.CoinsOn90Rotation = {0, 90, 0};
}

}  // namespace

TEST(ChainTrigger, DrawsInOrderAndRevealsBothHeadingsAlternately) {
    Chain c(wireAll);
    engine::Random predict(kSeed);
    c.enter();
    // First entry: CurrentYPos 1 -> 2, the stretch for heading 0.
    int i = predict.range(0, 3), j = predict.range(0, 3), k = predict.range(1, 3);
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentYPos, 2);
    EXPECT_EQ(c.packs(), (std::vector<std::string>{"pack" + std::to_string(i), "pack" + std::to_string(j)}));
    EXPECT_EQ(state::RoadBlockInstansiete.ValuePosToSend, 12.5f);
    EXPECT_TRUE(c.piece("p0")->active() && c.piece("p0n2")->active());
    EXPECT_FALSE(c.piece("p90")->active());
    // A draw of 2 takes the second candidate and 1 the first. For heading 0 they stand at x = 40
    // and x = 32.
    Object* chosen = c.piece(k == 2 ? "m2on0" : "m1on0");
    Object* other = c.piece(k == 2 ? "m1on0" : "m2on0");
    EXPECT_TRUE(chosen->active());
    EXPECT_FALSE(other->active());
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentXPosRoadBlock, chosen->position().x);
    EXPECT_TRUE(state::MainPlayer.ActivateQustions);
    // The heading-0 packs keep their template's rotation.
    for (auto& o : c.w.engine.objects())
        if (o->get<CoinsScript1>()) {
            EXPECT_FLOAT_EQ(o->yaw(), 45);
        }

    // Second entry: heading 90, packs turned to CoinsOn90Rotation.
    state::MainPlayer.ActivateQustions = false;
    // CurrentYPos is 2 now, so this entry takes heading 90 and puts it back to 1; a third would
    // start over with heading 0.
    c.enter();
    i = predict.range(0, 3);
    j = predict.range(0, 3);
    k = predict.range(1, 3);
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentYPos, 1);
    EXPECT_EQ(state::RoadBlockInstansiete.ValuePosToSend, -7.25f);
    EXPECT_TRUE(c.piece("p90")->active() && c.piece("p90n2")->active());
    EXPECT_TRUE(c.piece(k == 2 ? "m2on90" : "m1on90")->active());
    EXPECT_TRUE(state::MainPlayer.ActivateQustions);
    auto packs = c.packs();
    // The first entry's two packs are still there, as only a few frames have passed of their 15
    // seconds.
    ASSERT_EQ(packs.size(), 4u);
    EXPECT_EQ(packs[2], "pack" + std::to_string(i));
    EXPECT_EQ(packs[3], "pack" + std::to_string(j));
    int turned = 0;
    for (auto& o : c.w.engine.objects())
        if (o->get<CoinsScript1>() && o->position() == Vec3{4, 0, 70}) {
            EXPECT_FLOAT_EQ(o->yaw(), 90);
            ++turned;
        }
    // Without this count the loop would pass even if no pack stood at CoinsOn90Two.
    EXPECT_EQ(turned, 1);
    // Six draws on each side, three per entry. An extra draw in the trigger would show here even
    // if the choices above happened to match.
    EXPECT_EQ(c.w.engine.random().draws(), predict.draws());
}

TEST(ChainTrigger, AFixedContinuationDrawsNothingForTheSide) {
    Chain c([](RoadBlockInstansiete& t, std::vector<Object*>& p) {
        wireAll(t, p);
        // The side candidates stay wired as well, so this shows that the fixed piece takes
        // precedence over them.
        t.RoadBlockMustOn0 = p[4];
    });
    c.enter();
    EXPECT_EQ(c.w.engine.random().draws(), 2u);  // the two pack indices only
    EXPECT_TRUE(c.piece("must0")->active());
    EXPECT_FALSE(c.piece("m1on0")->active() || c.piece("m2on0")->active());
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentXPosRoadBlock, c.piece("must0")->position().x);
}

TEST(ChainTrigger, ANoneCoinPositionStillConsumesItsDraw) {
    Chain c([](RoadBlockInstansiete& t, std::vector<Object*>& p) {
        wireAll(t, p);
        t.CoinsOn0 = {0, 0, 0};
    });
    engine::Random predict(kSeed);
    c.enter();
    predict.range(0, 3);  // i: drawn, no pack
    int j = predict.range(0, 3);
    EXPECT_EQ(c.packs(), (std::vector<std::string>{"pack" + std::to_string(j)}));
    // Two pack indices and the side are drawn although one pack is missing, so an empty position
    // does not shift the random sequence for what follows.
    EXPECT_EQ(c.w.engine.random().draws(), 3u);
}

// A trigger that chooses no continuation (a street's way out, a relay) shows what it holds
// and arms nothing: a question it armed would take its side from an older choice.
TEST(ChainTrigger, EmptyReferencesAreSkippedAndATriggerThatChoseNothingArmsNothing) {
    Chain c([](RoadBlockInstansiete&, std::vector<Object*>&) {});  // nothing wired, no coins
    // No piece stands at x = 3.5, so finding this value again proves that the trigger left it
    // alone.
    state::RoadBlockInstansiete.CurrentXPosRoadBlock = 3.5f;
    c.enter();
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentYPos, 2);
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentXPosRoadBlock, 3.5f);
    EXPECT_FALSE(state::MainPlayer.ActivateQustions);
    EXPECT_TRUE(c.packs().empty());
    // Even with nothing to place or show, the trigger takes its usual three draws and switches the
    // heading.
    EXPECT_EQ(c.w.engine.random().draws(), 3u);
    // Showing the road on only: still nothing armed.
    Chain shows([](RoadBlockInstansiete& t, std::vector<Object*>& p) { t.RoadBlockIfRotIs0 = t.RoadBlockIfRotIs90 = p[0]; });
    // The same piece is wired for both headings, so the result does not depend on which one this
    // entry takes.
    shows.enter();
    EXPECT_TRUE(shows.piece("p0")->active());
    EXPECT_FALSE(state::MainPlayer.ActivateQustions);
}

TEST(ChainTrigger, OnlyTheAvatarTriggersIt) {
    Chain c(wireAll);
    c.enter("Pedestrian");
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentYPos, 1);
    EXPECT_FALSE(state::MainPlayer.ActivateQustions);
    // The tag is checked before anything is drawn, so a passing pedestrian cannot change the later
    // choices of a seeded run.
    EXPECT_EQ(c.w.engine.random().draws(), 0u);
}

TEST(ChainTrigger, FewerThanThreePackTemplatesSwitchTheTriggerOffWithOneLogLine) {
    Chain c([](RoadBlockInstansiete& t, std::vector<Object*>& p) {
        wireAll(t, p);
        // The pack index is drawn from 0 to 2, so with a single template most draws would point
        // past the end of the list. The trigger refuses to work instead.
        t.CoinsPacks = {coinPack("only")};
    });
    EXPECT_FALSE(c.chain->enabled());
    EXPECT_EQ(c.w.engine.log().lines().size(), 1u);
    // The log line has to name the object, so that the badly set up trigger can be found in a
    // scene.
    EXPECT_NE(c.w.engine.log().lines()[0].find("trigger"), std::string::npos);
    c.enter();
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentYPos, 1);
    EXPECT_TRUE(c.packs().empty());
}

TEST(Remover, CountsTwelveSecondsOnlyWhileARunIsOn) {
    World w([](Engine& e) {
        Object& block = e.create("block");
        block.add<RoadBlockScript>();
        Object& late = e.create("late");
        late.add<RoadBlockScript>();
        late.setShown(false);
    });
    Object& block = *w.engine.find("block");
    w.seconds(30);  // in the menu: no countdown
    EXPECT_TRUE(block.active());
    state::MainPlayer.GameStarted = true;
    w.frames(1);  // the countdown begins in this frame
    // 12 s are 720 frames. With the starting frame before it this makes 720 frames, and the block
    // is still shown; the 721st hides it.
    w.frames(719);
    EXPECT_TRUE(block.active());
    w.frames(1);
    EXPECT_FALSE(block.active());

    // Shown again, it counts again from its new showing; the runner standing still does
    // not matter, hiding ends the countdown.
    Object& late = *w.engine.find("late");
    late.setShown(true);
    w.seconds(6);
    late.setShown(false);
    late.setShown(true);
    // Had the 6 s from before the hiding been kept, the block would have gone after 6 more. It is
    // still there at 11.9 s and gone at 12.1 s.
    w.seconds(11.9);
    EXPECT_TRUE(late.active());
    w.seconds(0.2);
    EXPECT_FALSE(late.active());
}

TEST(Remover, APauseHoldsTheCountdownFrameByFrame) {
    // Shown for 3 s, paused for a while, continued: the block goes 12 s of unpaused time
    // after its showing, whatever the pause's length; two pauses add up.
    struct Case {
        std::vector<std::pair<int, int>> pauses;  // (frames before it, frames it lasts)
    };
    // The cases are no pause, then a pause after 3 s lasting one frame, two seconds or a minute,
    // and last two pauses in a single countdown.
    for (const Case& c : {Case{{}}, Case{{{180, 1}}}, Case{{{180, 120}}}, Case{{{180, 3600}}},
                          Case{{{60, 300}, {400, 30}}}}) {
        World w([](Engine& e) { e.create("block").add<RoadBlockScript>(); });
        Object& block = *w.engine.find("block");
        state::MainPlayer.GameStarted = true;
        int unpaused = 0, paused = 0;
        for (auto [before, length] : c.pauses) {
            w.frames(before);
            unpaused += before;
            w.engine.setPaused(true);
            w.frames(length);
            paused += length;
            // The longest pause lasts 3600 frames, five times the whole countdown, so a countdown
            // that ran on would have hidden the block by now.
            EXPECT_TRUE(block.active());
            w.engine.setPaused(false);
        }
        // With two pauses, 60 + 400 = 460 unpaused frames are used up and 260 remain here. That
        // makes 720 in total in each case, one short of the hiding frame.
        w.frames(1 + 720 - unpaused - 1);  // its countdown began in the first of these frames
        EXPECT_TRUE(block.active()) << paused;
        w.frames(1);
        EXPECT_FALSE(block.active()) << paused;
    }
}

TEST(Sensor, TurnsToTheHeadingAndCountsARightAnswer) {
    World w([](Engine& e) {
        Object& s = e.create("sensor");
        s.add<engine::Volume>(Vec3{6, 3, 0.4f}, true, false);
        s.add<SensoresRotation>();
    });
    state::SensoresRotation.YRotation = 90;
    w.frames(1);
    Object& s = *w.engine.find("sensor");
    EXPECT_EQ(state::SensoresRotation.YRotationOnStart, 90.0f);
    EXPECT_FLOAT_EQ(s.yaw(), 90);
    // The sensor must follow a later change too, and not only take the heading it found at the
    // start.
    state::SensoresRotation.YRotation = 0;
    w.frames(1);
    EXPECT_FLOAT_EQ(s.yaw(), 0);
    Object& r = addRunner(w.engine, {0, 0, 5});
    // One frame with the runner outside makes the following move a real entry.
    w.frames(1);
    r.setPosition({0, 0, 0});
    w.frames(1);
    EXPECT_EQ(state::Btns.MainStatsCorrectAnswers, 1);
    r.tag = "Pedestrian";
    // The runner still stands inside the sensor, so it has to leave before it can enter again
    // under its new tag. The count then stays at 1.
    r.setPosition({0, 0, 5});
    w.frames(1);
    r.setPosition({0, 0, 0});
    w.frames(1);
    EXPECT_EQ(state::Btns.MainStatsCorrectAnswers, 1);
}

namespace {

// An obstacle block: child 0 is the road piece, then 5 or 10 rows of 5 candidates.
void buildBlock(Engine& e, int rows, int candidatesInRow3 = 5) {
    Object& b = e.create("block");
    b.add<engine::Volume>(Vec3{6, 3, 2}, true, false);
    // The road has to be created first, because rows are taken from child 1 onwards; a short block
    // therefore has 6 children and a long one 11.
    e.create("road", &b);
    for (int r = 0; r < rows; ++r) {
        Object& row = e.create("row" + std::to_string(r), &b);
        // Only row 3 can be made shorter, which gives the error test a row with too few
        // candidates.
        int n = r == 3 ? candidatesInRow3 : 5;
        for (int c = 0; c < n; ++c) {
            Object& o = e.create("c" + std::to_string(c), &row);
            o.tag = "Obstecle";
            o.setShown(false);
        }
    }
    b.add<ObsticelsScript>();
}

struct Block {
    World w;
    explicit Block(int rows, int row3 = 5) : w([=](Engine& e) { buildBlock(e, rows, row3); }, kSeed) {}
    Object& row(int r) { return *w.engine.find("block/row" + std::to_string(r)); }
    void enter() {
        Object* r = w.engine.find("runner");
        if (!r) r = &addRunner(w.engine, {0, 0, -10});
        r->setPosition({0, 0, 0});
        w.frames(1);
        r->setPosition({0, 0, -10});
        w.frames(1);
    }
    std::vector<int> shownCandidates(int r) {
        std::vector<int> out;
        // This reads the candidate's own flag, not whether it can be seen. A candidate chosen in
        // the row left empty still counts, although its row is hidden.
        for (int c = 0; c < 5; ++c)
            if (row(r).child(c)->shown()) out.push_back(c);
        return out;
    }
};

}  // namespace

class ObstacleBlock : public ::testing::TestWithParam<int> {};

TEST_P(ObstacleBlock, ShowsOneCandidatePerRowAndLeavesOneRowEmpty) {
    int rows = GetParam();
    Block b(rows);
    b.enter();
    engine::Random predict(kSeed);
    // A long block is handled as two groups of five rows, each with its own empty row, so the
    // draws repeat from row 5.
    for (int first : {0, 5}) {
        if (first >= rows) break;
        int empty = predict.range(first, first + 5);
        for (int r = first; r < first + 5; ++r) {
            // A candidate is drawn and switched on for the empty row too. Skipping that draw would
            // shift the choices of the rows after it.
            int c = predict.range(0, 5);
            EXPECT_EQ(b.row(r).shown(), r != empty) << r;
            EXPECT_EQ(b.shownCandidates(r), std::vector<int>{c}) << r;
        }
    }
    // One draw per row and one per group of five: 5 + 1 = 6 for a short block and 10 + 2 = 12 for
    // a long one.
    EXPECT_EQ(b.w.engine.random().draws(), static_cast<std::uint64_t>(rows + rows / 5));
    auto* s = b.w.engine.findComponent<ObsticelsScript>();
    EXPECT_EQ(s->ObstecelsGroups[0], &b.row(0));
    // The list has room for ten rows; in a short block the places beyond the fifth stay null.
    EXPECT_EQ(s->ObstecelsGroups[9], rows == 10 ? &b.row(9) : nullptr);
    EXPECT_EQ(s->ObstecelsPlaceFiveGroup[4], b.row(4).child(4));
}

INSTANTIATE_TEST_SUITE_P(ShortAndLong, ObstacleBlock, ::testing::Values(5, 10));

TEST(ObstacleBlockTimers, ASecondEntryAddsCandidatesAndTheFirstSetUnactiveHidesThemAll) {
    Block b(5);
    b.enter();
    b.w.seconds(5);
    b.enter();
    // The second entry does not hide the first one's candidates, so a row shows one if the same
    // was drawn again and two otherwise.
    for (int r = 0; r < 5; ++r) EXPECT_GE(b.shownCandidates(r).size(), 1u);
    int rowsShown = 0;
    for (int r = 0; r < 5; ++r) rowsShown += b.row(r).shown();
    EXPECT_EQ(rowsShown, 4);  // the old empty row came back, a new one was emptied
    b.w.seconds(10);  // 15 s after the first entry
    // The first timer hides the candidates of both entries, although the second entry is only
    // about 10 s old.
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(b.shownCandidates(r).empty()) << r;
    EXPECT_EQ(b.w.engine.scheduler().running(), 1u);  // the second one still waits
}

TEST(ObstacleBlockTimers, HidingTheBlockEndsSetUnactiveAndTheCandidatesStay) {
    Block b(5);
    b.enter();
    b.w.seconds(3);
    b.w.engine.find("block")->setShown(false);
    // This is well past the 15 s after which the candidates would have been hidden, so the wait
    // ended with the hiding and was not just held up.
    b.w.seconds(20);
    b.w.engine.find("block")->setShown(true);
    int shown = 0;
    for (int r = 0; r < 5; ++r) shown += static_cast<int>(b.shownCandidates(r).size());
    // One candidate for each of the five rows, the empty row's included, since the flags are
    // counted and not what can be seen.
    EXPECT_EQ(shown, 5);
}

TEST(ObstacleBlockErrors, ABadHierarchySwitchesTheBlockOffWithOneLogLine) {
    struct Case {
        int rows, row3;
        const char* says;
    };
    // The road adds one child: 4 rows make 5 children, too few for a short block, and 7 rows make
    // 8, which fits neither length. The last case has the right rows but only 3 candidates in row
    // 3.
    for (Case c : {Case{4, 5, "has 5 children"}, Case{7, 5, "a long block needs 11"}, Case{5, 3, "row 3"}}) {
        Block b(c.rows, c.row3);
        auto* s = b.w.engine.findComponent<ObsticelsScript>();
        EXPECT_FALSE(s->enabled());
        ASSERT_EQ(b.w.engine.log().lines().size(), 1u);
        EXPECT_NE(b.w.engine.log().lines()[0].find(c.says), std::string::npos) << b.w.engine.log().lines()[0];
        EXPECT_NE(b.w.engine.log().lines()[0].find("block"), std::string::npos);
        b.enter();  // nothing happens, nothing breaks
        EXPECT_EQ(b.w.engine.random().draws(), 0u);
    }
}

TEST(Obstacle, HidesItselfAtOnceWhereAClosedRoadPieceIs) {
    World w([](Engine& e) {
        Object& barrier = e.create("barrier");
        barrier.tag = "RoadBlock";
        barrier.add<engine::Volume>(Vec3{6, 3, 1}, true, false);
        for (float z : {0.0f, 10.0f}) {
            Object& o = e.create(z == 0 ? "over" : "clear");
            o.tag = "Obstecle";
            o.setPosition({0, 0, z});
            // The obstacles start hidden, so their contact with the barrier begins only when they
            // are shown, as happens when a block reveals a candidate.
            o.setShown(false);
            o.add<engine::Volume>(Vec3{1, 1, 1}, true, true);
            o.add<ObstecleOnTouchWIthRoadBlock>();
        }
    });
    w.frames(1);
    w.engine.find("over")->setShown(true);
    w.engine.find("clear")->setShown(true);
    // One frame is enough for the obstacle at z = 0 to hide itself; the one at z = 10 touches
    // nothing and stays.
    w.frames(1);
    EXPECT_FALSE(w.engine.find("over")->shown());
    EXPECT_TRUE(w.engine.find("clear")->shown());
}

TEST(Coins, ACoinSpinsAndIsCollectedOnceByTheAvatarOnly) {
    World w([](Engine& e) { e.instantiate(coinPack("pack", 2)); });
    Object& pack = *w.engine.find("pack");
    Object& coin = *pack.child(0);
    w.frames(60);
    // 60 frames are one second, so a coin turns 150 degrees a second, or 2.5 a frame. The angle is
    // local and leaves out the pack's own 45.
    EXPECT_NEAR(coin.localEulerAngles().y, 150.0f, 1e-3);
    Object& walker = addRunner(w.engine, coin.position(), "Pedestrian");
    w.frames(2);
    EXPECT_EQ(state::Btns.MyCoins, 0);
    walker.tag = "Avatar";
    // The walker steps away under its new tag first, so that coming back is a new contact with the
    // coin.
    walker.setPosition({50, 0, 50});
    w.frames(1);
    // Starting this counter at 10 sets it apart from the other two: the coin must add one to each,
    // not copy one value into all three.
    state::Btns.MyCoins = 10;
    walker.setPosition(coin.position());
    std::size_t before = w.engine.objectCount();
    w.frames(1);
    EXPECT_EQ(state::Btns.MyCoins, 11);
    EXPECT_EQ(state::Btns.TotalCoins, 1);
    EXPECT_EQ(state::Btns.GameCoins, 1.0f);
    EXPECT_EQ(w.engine.objectCount(), before - 1);
    // Only the touched coin is gone; the pack and its second coin remain.
    EXPECT_EQ(pack.childCount(), 1u);
}

TEST(Coins, APackIsRemovedFifteenSecondsAfterItWasCreatedWithItsCoins) {
    World w;
    // Some time passes first, so the 15 s are shown to run from the pack's creation and not from
    // the start of the world.
    w.frames(10);
    std::size_t before = w.engine.objectCount();
    w.engine.instantiate(coinPack("pack", 3));
    // The root and its three coins make four objects.
    EXPECT_EQ(w.engine.objectCount(), before + 4);
    // 15 s are 900 frames: the pack outlasts 899 and goes in the next one, and the object count
    // then shows that its coins went with it.
    w.frames(899);
    EXPECT_NE(w.engine.find("pack"), nullptr);
    w.frames(1);
    EXPECT_EQ(w.engine.find("pack"), nullptr);
    EXPECT_EQ(w.engine.objectCount(), before);
}
