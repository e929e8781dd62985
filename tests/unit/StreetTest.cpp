// Street life: pedestrians and props, the crowd spawner and the remover volume.
#include <gtest/gtest.h>

#include <cmath>

#include "Fixture.h"
#include "engine/Animator.h"
#include "engine/ArtPack.h"
#include "engine/Contacts.h"
#include "game/street/CopEngine.h"
#include "game/street/DESTROYER.h"
#include "game/street/HotDogMan.h"
#include "game/street/LinePeople.h"
#include "game/street/RagDoll.h"
#include "game/street/SPAWNER.h"
#include "game/street/WalkingPeople.h"
#include "game/street/poses.h"
#include "scene/Crowd.h"
#include "scene/Pedestrians.h"
#include "scene/Scenes.h"

using engine::Engine;
using engine::Object;
using fixture::World;

namespace {

// The world builder calls this before the first frame, so the templates and the deviation are in
// place when the spawner starts. The returned reference lets a test spoil a field in the same
// builder, as the five-template case does.
SPAWNER& spawnerAt(Engine& e, engine::Vec3 at, float yaw, float deviation) {
    Object& o = e.create("spawner");
    o.setPosition(at);
    o.setEulerAngles({0, yaw, 0});
    auto& s = o.add<SPAWNER>();
    s.characters = scene::pedestrians();
    s.deviation = deviation;
    return s;
}

// A pedestrian is recognised by its AnimationStarter, which spawners and removers here do not
// carry. The list is a snapshot in engine order, so tests fetch it again after a frame and read
// back() as the newest walker.
std::vector<Object*> spawned(Engine& e) {
    std::vector<Object*> out;
    for (auto& o : e.objects())
        if (o->get<engine::AnimationStarter>()) out.push_back(o.get());
    return out;
}

}  // namespace

TEST(Spawner, FirstSpawnInTheSecondFrameAndEqualityWaitsAFrame) {
    World w([](Engine& e) { spawnerAt(e, {0, 0, 0}, 0, 20); });
    auto& s = *w.engine.findComponent<SPAWNER>();
    w.frames(1);
    EXPECT_TRUE(spawned(w.engine).empty());  // the first frame only adds its frame time
    w.frames(1);
    ASSERT_EQ(spawned(w.engine).size(), 1u);
    EXPECT_FLOAT_EQ(s.timeCounter, 1.0f / 60);  // the spawning frame's time is already counted
    EXPECT_GE(s.randomTime, 1.0f);
    EXPECT_LE(s.randomTime, 3.0f);
    // The drawn wait is a whole number of seconds stored in a float, so comparing it exactly with
    // its floor is fair.
    EXPECT_EQ(s.randomTime, std::floor(s.randomTime));
    // Equality waits one more frame.
    s.timeCounter = 2.0f;
    // The comparison is strict: 2.0 against 2.0 does not spawn, and that frame raises the counter
    // to about 2.017. The next frame finds it greater and spawns.
    s.randomTime = 2.0f;
    w.frames(1);
    EXPECT_EQ(spawned(w.engine).size(), 1u);
    w.frames(1);
    EXPECT_EQ(spawned(w.engine).size(), 2u);
}

TEST(Spawner, DrawsInOrderAndPlacesWithinOneUnitOnTheHeadingWithinTheDeviation) {
    for (float deviation : {0.0f, 30.0f}) {
        World w([&](Engine& e) { spawnerAt(e, {10, 0, 5}, 90, deviation); }, 77);
        // A second generator with the world's seed replays the engine's draws. The two stay in
        // step only while the test makes the same calls, with the same bounds, in the same order
        // as the spawner.
        engine::Random predict(77);
        w.frames(1);
        for (int n = 0; n < 40; ++n) {
            auto& s = *w.engine.findComponent<SPAWNER>();
            // A counter of 1 against a wait of 0 forces a spawn in the very next frame, so each of
            // the 40 passes yields one pedestrian without waiting for the drawn time.
            s.timeCounter = 1;
            s.randomTime = 0;
            auto before = spawned(w.engine).size();
            w.frames(1);
            ASSERT_EQ(spawned(w.engine).size(), before + 1);
            Object* p = spawned(w.engine).back();
            // Template index first, then the sideways offset, then the turn. Swapping any two of
            // these lines would hand each value the wrong draw. The upper bound is exclusive for
            // integers, so the index is 0 to 7.
            int a = predict.range(0, 8);
            float offset = predict.range(-1.0f, 1.0f);
            float turn = predict.range(-deviation, deviation);
            EXPECT_EQ(s.coin, a);
            // The spawner faces +x: its right is -z.
            EXPECT_NEAR(p->position().x, 10, 1e-4);
            // An offset of 0.5 to the right therefore puts the pedestrian at z = 4.5, while x
            // stays at the spawner's 10.
            EXPECT_NEAR(p->position().z, 5 - offset, 1e-4);
            EXPECT_LE(std::fabs(p->position().z - 5), 1.0f + 1e-4f);
            float yaw = p->yaw();
            EXPECT_NEAR(std::fmod(yaw - (90 + turn) + 720, 360), 0, 1e-2) << yaw;
            if (deviation == 0) {
                EXPECT_FLOAT_EQ(yaw, 90);
            }
            auto* appearance = p->get<engine::Appearance>();
            EXPECT_TRUE(appearance->finalised);
            // The template list is ordered by kind: indices 0 to 3 are girls and 4 to 7 boys, and
            // the walk state must follow the same split.
            EXPECT_EQ(appearance->kind, a < 4 ? engine::CharacterKind::Girl : engine::CharacterKind::Boy);
            EXPECT_EQ(p->get<engine::Animator>()->state(), a < 4 ? "TTG_walk2" : "TTB_walk2");
            // The look's own draws and then the next wait follow; they are the art pack's.
            predict = w.engine.random();
        }
    }
}

TEST(Spawner, FewerThanEightTemplatesSwitchItOff) {
    World w([](Engine& e) {
        auto& s = spawnerAt(e, {0, 0, 0}, 0, 0);
        // The list is cut while the world is still being built, before the spawner checks its
        // length.
        s.characters.resize(5);
    });
    // No frame has run yet, so the check has already happened by the time the world is built.
    EXPECT_FALSE(w.engine.findComponent<SPAWNER>()->enabled());
    EXPECT_EQ(w.engine.log().lines().size(), 1u);
    // Two seconds would be plenty for a working spawner, whose first pedestrian comes in the
    // second frame.
    w.frames(120);
    EXPECT_TRUE(spawned(w.engine).empty());
}

TEST(Spawner, PedestriansWalkIntoARemoverAndTheCountStaysBounded) {
    World w([](Engine& e) {
        spawnerAt(e, {0, 0, 0}, 0, 10);  // facing +z
        Object& r = e.create("remover");
        // With an offset of at most 1 and a turn of at most 10 degrees, a walker drifts about 1 +
        // 12 × tan 10° = 3.1 units sideways by here, so an x size of 8 leaves no way past the
        // remover.
        r.setPosition({0, 1, 12});
        r.add<engine::Volume>(engine::Vec3{8, 3, 1}, true, false);
        r.add<DESTROYER>();
    });
    std::size_t most = 0;
    for (int s = 0; s < 600; ++s) {  // ten minutes
        w.seconds(1);
        // The count includes the spawner and the remover, hence the 2 in the bound. The slowest
        // walker needs 12 / 1.15 = 10.4 s, so at one spawn a second about 11 are alive together.
        most = std::max(most, w.engine.objectCount());
    }
    // Spawns every 1 to 3 s, each gone after walking 12 units at 1.15 to 1.35 units a second.
    EXPECT_LE(most, 2u + 11u);
    // A spawner that had stopped would also keep the count low. Ten minutes with waits of at most
    // 3 s give about 200 spawns or more, each taking several draws, so this shows that it kept
    // going.
    EXPECT_GT(w.engine.random().draws(), 200u);
}

// The crowded street of the benchmarks and of the simulator's `crowd N`: N spawners whose
// pedestrians all walk into a remover, so the street holds about N times the crowd; hidden,
// none of it starts or spawns.
TEST(Crowd, NTimesTheSpawnersAndTheirPedestriansOrNoneOfItHidden) {
    struct Case {
        int times;
        bool hidden;
    };
    std::size_t single = 0;
    // The single street must come first: its count at 40 s is stored and the fourfold street is
    // compared with it.
    for (Case c : {Case{1, false}, Case{4, false}, Case{4, true}}) {
        World w(scene::crowded(*scene::find("city"), c.times, c.hidden).build);
        auto spawners = w.engine.findComponents<SPAWNER>();
        ASSERT_EQ(spawners.size(), static_cast<std::size_t>(c.times)) << c.times;
        std::size_t most = 0, at40 = 0;
        for (int s = 1; s <= 90; ++s) {
            w.seconds(1);
            most = std::max(most, spawned(w.engine).size());
            // By 40 s the first walkers have long reached their removers, so arrivals and removals
            // balance and the count is typical of the running street.
            if (s == 40) at40 = spawned(w.engine).size();
        }
        if (c.hidden) {
            EXPECT_EQ(most, 0u);
            // Exactly zero, not merely small: a hidden spawner's update never ran, so not even one
            // frame time was added.
            for (SPAWNER* sp : spawners) EXPECT_EQ(sp->timeCounter, 0.0f);
            continue;
        }
        // Thirteen to fifteen seconds from a spawner to its remover, one spawn every 1 to 3 s.
        EXPECT_GE(at40, 4u * c.times) << c.times;
        // At one spawn a second and 15 s on the way, 15 walkers are out at once, and one more
        // allows for the edges. The lower bound comes from 13 s at one spawn in 3 s, which is 4
        // whole walkers.
        EXPECT_LE(most, 16u * c.times) << c.times;
        if (c.times == 1) single = at40;
        if (c.times > 1) {
            // The expected ratio is four, but the waits are random, so the test asks only for more
            // than double.
            EXPECT_GT(at40, 2 * single) << c.times;
        }
    }
}

TEST(Remover, RemovesWhateverEntersWhateverItsTag) {
    World w([](Engine& e) {
        Object& r = e.create("remover");
        r.add<engine::Volume>(engine::Vec3{2, 2, 2}, true, false);
        r.add<DESTROYER>();
        // The three things are created at the origin, already inside the remover, and one has an
        // empty tag. Only the remover itself may be left after two frames.
        for (const char* tag : {"Avatar", "Obstecle", ""}) {
            Object& o = e.create(std::string("thing") + tag);
            o.tag = tag;
            o.add<engine::Volume>(engine::Vec3{1, 1, 1}, false, true);
        }
    });
    w.frames(2);
    EXPECT_EQ(w.engine.objectCount(), 1u);
}

TEST(Props, EachCharacterPlaysItsState) {
    World w([](Engine& e) {
        // The second argument is passed only for its type: decltype picks the component to add,
        // and the value itself is dropped.
        auto add = [&](const char* name, auto tag) {
            Object& o = e.create(name);
            o.add<engine::Animator>();
            o.add<decltype(tag)>();
        };
        add("line", LinePeople{});
        add("vendor", HotDogMan{});
        add("cop", CopEngine{});
    });
    w.frames(1);
    EXPECT_EQ(w.engine.find("line")->get<engine::Animator>()->state(), "idle3");
    EXPECT_EQ(w.engine.find("vendor")->get<engine::Animator>()->state(), "TTB_wave");
    EXPECT_EQ(w.engine.find("cop")->get<engine::Animator>()->state(), "idle2");
}

TEST(Props, ARagDollStopsOnlyOnceItsTimeIsExceeded) {
    World w([](Engine& e) {
        Object& o = e.create("doll");
        o.add<engine::Animator>();
        o.add<RagDoll>();
    });
    auto& d = *w.engine.findComponent<RagDoll>();
    auto& animator = *w.engine.find("doll")->get<engine::Animator>();
    w.frames(1);
    // The doll draws its own time, so the test reads it back and sets the counter from it instead
    // of assuming a number.
    EXPECT_GE(d.time, 1.0f);
    EXPECT_LE(d.time, 4.0f);
    d.counter = d.time;
    w.engine.frame(0.0);  // a frame that adds nothing: equal is not greater
    EXPECT_TRUE(animator.enabled());
    w.frames(1);
    EXPECT_FALSE(animator.enabled());
}

TEST(Props, PosesKeepAnyPoseFrom1To12AndDrawOtherwise) {
    struct Case {
        int editor;
        bool kept;
    };
    for (Case c : {Case{12, true}, Case{1, true}, Case{7, true}, Case{0, false}, Case{-3, false}, Case{13, false},
                   Case{99, false}}) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            World w(
                [&](Engine& e) {
                    Object& o = e.create("poser");
                    o.add<engine::Animator>();
                    // The pose is set before the component starts, as a value from the editor
                    // would be; the start then decides whether to keep it or draw another.
                    o.add<poses>().pose = c.editor;
                },
                seed);
            w.frames(1);
            int got = w.engine.find("poser")->get<engine::Animator>()->getInteger("pose");
            if (c.kept) {
                EXPECT_EQ(got, c.editor);
            } else {
                EXPECT_GE(got, 1) << c.editor;
                // A drawn pose ends at 11, although 12 is accepted when it is set beforehand.
                // Twenty seeds per case give the draw a chance to leave its range.
                EXPECT_LE(got, 11) << c.editor;
            }
        }
    }
}

TEST(Props, AWalkerTurnsOnItsFirstFrameAndThenEvery28Seconds) {
    World w([](Engine& e) {
        for (bool turns : {true, false}) {
            Object& o = e.create(turns ? "walker" : "still");
            o.setEulerAngles({0, 10, 0});
            o.add<engine::Animator>();
            o.add<WalkingPeople>().StartANewCorotine = turns;
        }
    });
    Object& walker = *w.engine.find("walker");
    Object& still = *w.engine.find("still");
    w.frames(1);
    EXPECT_FLOAT_EQ(walker.yaw(), 100);
    EXPECT_EQ(walker.get<engine::Animator>()->state(), "TTB_walk1");
    // 28 s are 1680 frames. This runs 1679 of them, so the walker is one frame short of the end of
    // its wait.
    w.frames(28 * 60 - 1);
    EXPECT_FLOAT_EQ(walker.yaw(), 100);
    w.frames(1);  // the wait ends; the next frame starts the next turn
    EXPECT_FLOAT_EQ(walker.yaw(), 100);
    w.frames(1);
    EXPECT_FLOAT_EQ(walker.yaw(), 190);
    // One turn takes 1680 waiting frames plus the frame that turns, so two turns take 3362. The
    // yaw goes from 190 to 280 and then to 370, which reads as 10.
    w.frames(28 * 60 * 2 + 2);
    EXPECT_FLOAT_EQ(walker.yaw(), 10);  // all four directions in turn
    EXPECT_FLOAT_EQ(still.yaw(), 10);
}
