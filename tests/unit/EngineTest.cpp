// The engine's contract with the game: frame phases, timed sequences, removal, reload,
// contacts, placement, random numbers and the small stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "ContactsReference.h"
#include "Fixture.h"
#include "engine/Audio.h"
#include "engine/Contacts.h"
#include "engine/Ui.h"

using engine::Engine;
using engine::Object;
using engine::Routine;
using engine::wait;
using fixture::Recorder;
using fixture::World;

namespace {

// A component whose routines note the frame of each step.
class Stepper : public engine::Component {
public:
    std::vector<std::uint64_t> steps;
    bool finished = false;
    Routine waits(std::vector<double> seconds) {
        steps.push_back(engine().frameCount());
        for (double s : seconds) {
            co_await wait(s);
            steps.push_back(engine().frameCount());
        }
        finished = true;
    }
    Routine forever(double s) {
        while (true) {
            steps.push_back(engine().frameCount());
            co_await wait(s);
        }
    }
    engine::RoutineTicket start(Routine r) { return startRoutine(std::move(r)); }
};

Stepper& addStepper(World& w, const std::string& name = "s", Object* parent = nullptr) {
    return w.engine.create(name, parent).add<Stepper>();
}

}  // namespace

TEST(TimedSequence, FirstStepRunsInsideTheStartingCall) {
    World w;
    w.frames(3);
    Stepper& s = addStepper(w);
    s.start(s.waits({1.0}));
    ASSERT_EQ(s.steps.size(), 1u);
    EXPECT_EQ(s.steps[0], 3u);  // still the frame in which it was started
}

struct WaitCase {
    double fps;
    double seconds;
    int frames;  // frames from the start of the wait to the step after it
};

class WaitLength : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitLength, EndsInTheFirstFrameAtWhichEnoughTimeHasPassed) {
    auto c = GetParam();
    World w;
    w.dt = 1.0 / c.fps;
    Stepper& s = addStepper(w);
    w.frames(1);
    s.start(s.waits({c.seconds}));
    w.frames(c.frames - 1);
    EXPECT_EQ(s.steps.size(), 1u) << "resumed too early";
    w.frames(1);
    ASSERT_EQ(s.steps.size(), 2u) << "not resumed in time";
    EXPECT_EQ(s.steps[1] - s.steps[0], static_cast<std::uint64_t>(c.frames));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WaitLength,
    ::testing::Values(WaitCase{60, 0.001, 1},  // shorter than a frame: exactly one frame
                      WaitCase{60, 0.0, 1},    // even a wait of nothing lasts one frame
                      WaitCase{60, 1.0 / 60, 1}, WaitCase{60, 0.03, 2},
                      WaitCase{60, 0.05, 3},  // three frames of 1/60 s satisfy 0.05 s
                      WaitCase{60, 0.051, 4}, WaitCase{30, 0.05, 2}, WaitCase{30, 0.03, 1},
                      WaitCase{60, 30.0, 1800}, WaitCase{30, 30.0, 900}));

TEST(TimedSequence, SeveralInstancesRunAtOnceAndWaitsChainFrameByFrame) {
    World w;
    Stepper& s = addStepper(w);
    w.frames(1);
    s.start(s.waits({0.001, 0.001}));
    w.frames(1);
    s.start(s.waits({0.001, 0.001}));
    w.frames(3);
    EXPECT_EQ(s.steps, (std::vector<std::uint64_t>{1, 2, 2, 3, 3, 4}));
}

TEST(TimedSequence, EndsUnfinishedWhenItsObjectIsHiddenOrRemoved) {
    World w;
    Object& parent = w.engine.create("parent");
    Stepper& hidden = addStepper(w, "hidden");
    Stepper& underParent = addStepper(w, "child", &parent);
    Stepper& removed = addStepper(w, "removed");
    Stepper& other = addStepper(w, "other");
    w.frames(1);
    for (Stepper* s : {&hidden, &underParent, &removed, &other}) s->start(s->forever(0.001));
    w.frames(2);
    hidden.object().setShown(false);
    parent.setShown(false);
    w.engine.remove(removed.object());
    w.frames(3);
    EXPECT_EQ(hidden.steps.size(), 3u);
    EXPECT_EQ(underParent.steps.size(), 3u);
    EXPECT_EQ(other.steps.size(), 6u);
    EXPECT_EQ(w.engine.find("removed"), nullptr);

    // Shown again, the object does not get its old sequence back.
    hidden.object().setShown(true);
    w.frames(3);
    EXPECT_EQ(hidden.steps.size(), 3u);
    EXPECT_EQ(w.engine.scheduler().running(), 1u);
}

TEST(TimedSequence, ARoutineThatHidesItsOwnObjectStopsAtItsNextWait) {
    struct Self : engine::Component {
        int after = 0;
        Routine run() {
            co_await wait(0.001);
            object().setShown(false);
            ++after;  // the rest of this step still runs
            co_await wait(0.001);
            ++after;
        }
    };
    World w;
    Object& o = w.engine.create("self");
    Self& s = o.add<Self>();
    w.frames(1);
    s.startRoutine(s.run());
    w.frames(5);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(w.engine.scheduler().running(), 0u);
}

TEST(TimedSequence, CannotStartOnAHiddenObject) {
    World w;
    Stepper& s = addStepper(w);
    s.object().setShown(false);
    s.start(s.waits({0.001}));
    EXPECT_TRUE(s.steps.empty());
}

TEST(FrameLoop, PhasesRunInTheirFixedOrder) {
    std::vector<std::string> j;
    World w([&](Engine& e) {
        Object& a = e.create("a");
        a.setPosition({0, 0, -5});
        a.add<engine::Volume>(engine::Vec3{1, 1, 1}, true, true);
        a.add<Recorder>(&j, "a");
        Object& b = e.create("b");
        b.add<engine::Volume>(engine::Vec3{1, 1, 1}, true, false);
        b.add<Recorder>(&j, "b");
    });
    Stepper& s = addStepper(w);
    auto* rec = w.engine.find("a")->get<Recorder>();
    rec->onFrameDo = [&](Recorder& r) {
        if (r.engine().frameCount() != 2) return;
        s.startRoutine([](std::vector<std::string>* jj, Engine* e) -> Routine {
            jj->push_back("seq:first@" + std::to_string(e->frameCount()));
            co_await wait(0.001);
            jj->push_back("seq:resumed@" + std::to_string(e->frameCount()));
        }(&j, &r.engine()));
    };
    w.frames(1);
    w.engine.find("a")->setPosition({0, 0, 0});
    w.frames(2);
    std::vector<std::string> want = {
        "a:create@0", "b:create@0",                      // at scene load
        "a:first@1", "b:first@1",                        // first-frame steps
        "a:frame@1", "b:frame@1",                        // per-frame steps
        "a:trigger b@2", "b:trigger a@2",                // 1. contacts that began since the last frame
        "a:frame@2", "seq:first@2", "b:frame@2",         // 3. per-frame steps (a starts a sequence)
        "a:frame@3", "b:frame@3", "seq:resumed@3"};      // 4. sequences after the per-frame steps
    EXPECT_EQ(j, want);
}

TEST(FrameLoop, AComponentMeetsItsFirstContactAfterItsFirstFrameStep) {
    std::vector<std::string> j;
    World w([&](Engine& e) {
        Object& a = e.create("a");
        a.add<engine::Volume>(engine::Vec3{1, 1, 1}, true, true);
        a.add<Recorder>(&j, "a");
        e.create("b").add<engine::Volume>(engine::Vec3{1, 1, 1}, true, false);
    });
    w.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a:create@0", "a:first@1", "a:trigger b@1", "a:frame@1"}));
}

TEST(FrameLoop, RemovalTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> j;
    World w([&](Engine& e) {
        e.create("first").add<Recorder>(&j, "first");
        e.create("victim").add<Recorder>(&j, "victim");
    });
    w.frames(1);
    j.clear();
    auto* first = w.engine.find("first")->get<Recorder>();
    first->onFrameDo = [&](Recorder& r) {
        r.engine().remove(*r.engine().find("victim"));
        EXPECT_NE(r.engine().find("victim"), nullptr);  // still there during the frame
        r.onFrameDo = nullptr;
    };
    std::size_t before = w.engine.objectCount();
    w.frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"first:frame@2", "victim:frame@2", "victim:remove@2", "first:frame@3"}));
    EXPECT_EQ(w.engine.objectCount(), before - 1);
}

// Objects removed together leave every list of the engine, whatever their components'
// places: next to each other or between kept ones, added to an object after newer objects
// were made, on hidden objects (out of the per-frame list) or not started yet, and on the
// pointer's widgets. What is kept keeps its creation order and its calls.
TEST(FrameLoop, ObjectsRemovedTogetherLeaveEveryListAndTheRestKeepItsOrder) {
    struct Case {
        const char* removed;  // of a..f, in one frame
        const char* hidden;   // hidden the frame before
    };
    const Case cases[] = {{"b", ""}, {"bd", ""}, {"abcdef", ""}, {"ce", "d"}, {"f", "f"}, {"be", "ab"}, {"a", "a"}};
    for (const Case& k : cases) {
        std::vector<std::string> j;
        World w([&](Engine& e) {
            for (const char* n : {"a", "b", "c", "d", "e", "f"}) {
                Object& o = e.create(n);
                o.add<Recorder>(&j, n);
                if (*n == 'c' || *n == 'e') o.add<engine::Image>();
            }
        });
        w.frames(1);
        // Later parts of older objects, and a newcomer.
        w.engine.find("b")->add<Recorder>(&j, "b2");
        w.engine.find("e")->add<engine::Image>();
        w.frames(1);
        w.engine.find("a")->add<Recorder>(&j, "a3");
        w.engine.create("g").add<Recorder>(&j, "g");
        for (const char* n = k.hidden; *n; ++n) w.engine.find(std::string(1, *n))->setShown(false);
        w.frames(1);
        for (const char* n = k.removed; *n; ++n) w.engine.remove(*w.engine.find(std::string(1, *n)));
        j.clear();
        w.frames(2);
        auto gone = [&k](const std::string& name) {
            return std::string(k.removed).find(name[0]) != std::string::npos;
        };
        auto hidden = [&k](const std::string& name) { return std::string(k.hidden).find(name[0]) != std::string::npos; };
        // Frame 4 runs everything shown; the removed go at its end.
        std::vector<std::string> want;
        for (const char* n : {"a", "b", "c", "d", "e", "f", "b2", "a3", "g"})
            if (!hidden(n)) want.push_back(std::string(n) + ":frame@4");
        for (const char* n : {"a", "a3", "b", "b2", "c", "d", "e", "f"})
            if (gone(n)) want.push_back(std::string(n) + ":remove@4");
        for (const char* n : {"a", "b", "c", "d", "e", "f", "b2", "a3", "g"})
            if (!hidden(n) && !gone(n)) want.push_back(std::string(n) + ":frame@5");
        EXPECT_EQ(j, want) << "removed " << k.removed << ", hidden " << k.hidden;
        // The engine's lists hold the rest and only the rest.
        std::size_t kept = 0;
        for (const auto& o : w.engine.objects()) kept += o->components().size();
        std::vector<engine::Component*> widgets;
        EXPECT_EQ(w.engine.components().size(), kept) << "removed " << k.removed;
        for (engine::Component* c : w.engine.components()) {
            EXPECT_FALSE(c->object().removing()) << "removed " << k.removed;
            if (engine::UiEvents::takesPointer(*c)) widgets.push_back(c);
        }
        EXPECT_EQ(w.engine.pointerWidgets(), widgets) << "removed " << k.removed;
    }
}

// A removal step may remove other objects in turn (a carrier taking its load with it):
// each of them is told once, leaves its parent and every list, and is gone from the scene,
// whether it was made before or after the one removed, is its parent or its child's
// neighbour, or removes another in turn.
TEST(FrameLoop, ObjectsARemovalStepRemovesAreToldOnceAndLeaveEverything) {
    // Removes the named objects when it is removed itself.
    class TakesAlong : public engine::Component {
    public:
        explicit TakesAlong(std::vector<std::string> names) : names_(std::move(names)) {}

    protected:
        void onRemove() override {
            for (const std::string& n : names_)
                if (Object* o = engine().find(n)) engine().remove(*o);
        }

    private:
        std::vector<std::string> names_;
    };
    struct Case {
        const char* what;
        const char* removed;                      // removed by the game in a frame
        std::vector<std::pair<const char*, std::vector<std::string>>> takes;  // who takes whom along
        std::vector<std::string> gone;            // every object gone at the end of that frame
    };
    const Case cases[] = {
        {"a newer one", "a", {{"a", {"b"}}}, {"a", "b"}},
        {"an older one", "b", {{"b", {"a"}}}, {"a", "b"}},
        {"its own parent, with its other child", "p/c1", {{"p/c1", {"p"}}}, {"p", "p/c1", "p/c2"}},
        {"a child of a parent that stays", "a", {{"a", {"q/d"}}}, {"a", "q/d"}},
        {"one that takes another", "a", {{"a", {"b"}}, {"b", {"q"}}}, {"a", "b", "q", "q/d"}},
        {"one removed in the same frame", "ab", {{"a", {"b"}}}, {"a", "b"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> j;
        World w([&](Engine& e) {
            for (const char* n : {"a", "b"}) e.create(n).add<Recorder>(&j, n);
            Object& p = e.create("p");
            p.add<Recorder>(&j, "p");
            for (const char* n : {"c1", "c2"}) e.create(n, &p).add<Recorder>(&j, std::string("p/") + n);
            Object& q = e.create("q");
            q.add<Recorder>(&j, "q");
            e.create("d", &q).add<Recorder>(&j, "q/d");
            e.create("z").add<Recorder>(&j, "z");
        });
        for (const auto& [who, whom] : k.takes) w.engine.find(who)->add<TakesAlong>(whom);
        w.frames(2);
        const std::size_t before = w.engine.objectCount();
        std::string removed = k.removed;
        if (removed == "p/c1") {
            w.engine.remove(*w.engine.find("p/c1"));
        } else {
            for (char n : removed) w.engine.remove(*w.engine.find(std::string(1, n)));
        }
        j.clear();
        w.frames(3);
        for (const std::string& n : k.gone) {
            EXPECT_EQ(w.engine.find(n), nullptr) << k.what << ": " << n;
            EXPECT_EQ(std::count(j.begin(), j.end(), n + ":remove@3"), 1) << k.what << ": " << n;
            EXPECT_EQ(std::count_if(j.begin(), j.end(), [&n](const std::string& line) {
                          return line == n + ":frame@4" || line == n + ":frame@5";
                      }),
                      0)
                << k.what << ": " << n;
        }
        EXPECT_EQ(w.engine.objectCount(), before - k.gone.size()) << k.what;
        for (const char* kept : {"z", "q", "q/d", "p", "p/c2"}) {
            if (std::find(k.gone.begin(), k.gone.end(), kept) != k.gone.end()) continue;
            ASSERT_NE(w.engine.find(kept), nullptr) << k.what << ": " << kept;
            EXPECT_EQ(std::count(j.begin(), j.end(), std::string(kept) + ":frame@5"), 1) << k.what << ": " << kept;
        }
        if (Object* q = w.engine.find("q")) EXPECT_EQ(q->childCount(), w.engine.find("q/d") ? 1u : 0u) << k.what;
        if (Object* p = w.engine.find("p")) EXPECT_EQ(p->childCount(), w.engine.find("p/c1") ? 2u : 1u) << k.what;
        // The engine's lists hold what is left and only that.
        std::size_t kept = 0;
        for (const auto& o : w.engine.objects()) kept += o->components().size();
        EXPECT_EQ(w.engine.components().size(), kept) << k.what;
        for (engine::Component* c : w.engine.components()) EXPECT_FALSE(c->object().removing()) << k.what;
    }
}

TEST(FrameLoop, HiddenObjectsGetNoCallsAndStartWhenShown) {
    std::vector<std::string> j;
    World w([&](Engine& e) {
        Object& o = e.create("late");
        o.setShown(false);
        o.add<Recorder>(&j, "late");
    });
    w.frames(2);
    EXPECT_TRUE(j.empty());
    w.engine.find("late")->setShown(true);
    w.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"late:create@2", "late:first@3", "late:frame@3"}));
}

// Hidden objects leave the engine's work lists and come back in their places of creation
// order: what a step shows or hides takes effect in the same phase for the components
// after it, and in the next frame for those before it.
TEST(FrameLoop, ShowingAndHidingTakeEffectInCreationOrderWithinTheFrame) {
    struct Toggler : engine::Component {
        std::vector<std::string>* j = nullptr;
        std::string name;
        std::function<void(Toggler&)> first, frame;
        void note(const std::string& what) { j->push_back(name + ":" + what + "@" + std::to_string(engine().frameCount())); }
        void onCreate() override { note("create"); }
        void onFirstFrame() override {
            note("first");
            if (first) first(*this);
        }
        void onFrame() override {
            note("frame");
            if (frame) frame(*this);
        }
    };
    struct Case {
        const char* what;
        bool newB;         // b hidden from the start, shown in a first-frame step; else b runs,
                           // is hidden (to be shown) before frame 3, or not (to be hidden)
        const char* actor;  // "a" (before b) or "c" (after b)
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"a shows b", false, "a", {"a:frame@3", "b:frame@3", "c:frame@3", "a:frame@4", "b:frame@4", "c:frame@4"}},
        {"c shows b", false, "c", {"a:frame@3", "c:frame@3", "a:frame@4", "b:frame@4", "c:frame@4"}},
        {"a hides b", false, "a", {"a:frame@3", "c:frame@3", "a:frame@4", "c:frame@4"}},
        {"c hides b", false, "c", {"a:frame@3", "b:frame@3", "c:frame@3", "a:frame@4", "c:frame@4"}},
        {"a shows a new b", true, "a",
         {"a:create@0", "c:create@0", "a:first@1", "b:create@1", "b:first@1", "c:first@1", "a:frame@1", "b:frame@1",
          "c:frame@1", "a:frame@2", "b:frame@2", "c:frame@2"}},
        {"c shows a new b", true, "c",
         {"a:create@0", "c:create@0", "a:first@1", "c:first@1", "b:create@1", "a:frame@1", "c:frame@1", "b:first@2",
          "a:frame@2", "b:frame@2", "c:frame@2"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> j;
        World w([&](Engine& e) {
            for (const char* n : {"a", "b", "c"}) {
                Object& o = e.create(n);
                if (std::string(n) == "b" && k.newB) o.setShown(false);
                auto& t = o.add<Toggler>();
                t.j = &j;
                t.name = n;
            }
        });
        Object& b = *w.engine.find("b");
        auto* actor = w.engine.find(k.actor)->get<Toggler>();
        if (k.newB) {
            actor->first = [&b](Toggler&) { b.setShown(true); };
            w.frames(2);
        } else {
            w.frames(2);
            bool show = std::string(k.what).find("shows") != std::string::npos;
            if (show) b.setShown(false);
            actor->frame = [&b, show](Toggler& t) {
                if (t.engine().frameCount() == 3) b.setShown(show);
            };
            j.clear();
            w.frames(2);
        }
        EXPECT_EQ(j, k.want) << k.what;
    }
}

// Components of an object hidden for a frame have left the per-frame list; a step that
// shows it puts them back in their places while the list is walked. Those after the step
// run in this phase, those before it from the next frame, and the walk goes on after the
// step that showed them: nothing runs twice, nothing after it is skipped.
TEST(FrameLoop, ComponentsShownDuringTheStepsRejoinWithoutLosingTheWalksPlace) {
    struct Case {
        const char* actor;
        const char* shows;  // objects hidden since frame 3, shown in the actor's step of frame 4
        std::vector<std::string> want;  // frames 4 and 5
    };
    const Case cases[] = {
        {"a", "b", {"a:frame@4", "b:frame@4", "c:frame@4", "d:frame@4"}},
        {"c", "b", {"a:frame@4", "c:frame@4", "d:frame@4"}},
        {"c", "d", {"a:frame@4", "b:frame@4", "c:frame@4", "d:frame@4"}},
        {"d", "a", {"b:frame@4", "c:frame@4", "d:frame@4"}},
        {"b", "ad", {"b:frame@4", "c:frame@4", "d:frame@4"}},
        {"c", "abd", {"c:frame@4", "d:frame@4"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> j;
        World w([&](Engine& e) {
            for (const char* n : {"a", "b", "c", "d"}) e.create(n).add<Recorder>(&j, n);
        });
        w.frames(2);
        std::vector<Object*> shown;
        for (const char* n = k.shows; *n; ++n) shown.push_back(w.engine.find(std::string(1, *n)));
        for (Object* o : shown) o->setShown(false);
        w.frames(1);
        w.engine.find(k.actor)->get<Recorder>()->onFrameDo = [&shown](Recorder& r) {
            if (r.engine().frameCount() == 4)
                for (Object* o : shown) o->setShown(true);
        };
        j.clear();
        w.frames(2);
        std::vector<std::string> want = k.want;
        for (const char* n : {"a", "b", "c", "d"}) want.push_back(std::string(n) + ":frame@5");
        EXPECT_EQ(j, want) << k.actor << " shows " << k.shows;
    }
}

TEST(FrameLoop, ReloadRebuildsTheSceneAndKeepsTheClassWideState) {
    int builds = 0;
    World w([&](Engine& e) {
        ++builds;
        e.create("thing").add<Stepper>();
    });
    Stepper* s = w.engine.find("thing")->get<Stepper>();
    s->start(s->forever(0.001));
    state::Btns.MyCoins = 77;
    state::Gameplay.avatarMovmantSpeed = 0;
    w.engine.requestReload(0);
    w.frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(w.engine.scheduler().running(), 0u);  // sequences went with their objects
    EXPECT_EQ(state::Btns.MyCoins, 77);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
    state::resetAll();
    EXPECT_EQ(state::Btns.MyCoins, 0);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 5.0f);
    EXPECT_TRUE(state::MainPlayer.SetEndOfGameScreen);
}

TEST(Contacts, EnteredOnceWhenOverlapBeginsAndAgainWhenShownWhileOverlapping) {
    std::vector<std::string> j;
    World w([&](Engine& e) {
        Object& runner = e.create("runner");
        runner.add<engine::Volume>(engine::Vec3{1, 1, 1}, false, true);
        runner.add<Recorder>(&j, "runner");
        Object& marker = e.create("marker");
        marker.setPosition({0, 0, 5});
        marker.add<engine::Volume>(engine::Vec3{2, 2, 2}, true, false);
        Object& wall = e.create("wall");
        wall.setPosition({0, 0, 20});
        wall.add<engine::Volume>(engine::Vec3{4, 4, 1}, false, false);
        Object& post = e.create("post");  // standing still next to the marker: never meets it
        post.setPosition({0, 0, 5.5f});
        post.add<engine::Volume>(engine::Vec3{1, 1, 1}, false, false);
        post.add<Recorder>(&j, "post");
    });
    Object& runner = *w.engine.find("runner");
    auto stepTo = [&](float z) {
        runner.setPosition({0, 0, z});
        w.frames(1);
    };
    for (float z : {1.0f, 4.5f, 5.0f, 5.5f}) stepTo(z);
    w.engine.find("marker")->setShown(false);
    stepTo(5.0f);
    w.engine.find("marker")->setShown(true);
    stepTo(5.0f);
    stepTo(20.0f);
    std::vector<std::string> hits;
    std::copy_if(j.begin(), j.end(), std::back_inserter(hits),
                 [](const std::string& s) { return s.find("trigger") != s.npos || s.find("collision") != s.npos; });
    EXPECT_EQ(hits, (std::vector<std::string>{"runner:trigger marker@2", "runner:collision post@3",
                                              "post:collision runner@3", "runner:trigger marker@6",
                                              "runner:collision wall@7"}));
}

// A moving volume that stands still but grows or shifts on its object meets what it now
// reaches in the next step, as one that moved would.
TEST(Contacts, AMovingVolumeThatGrowsOrShiftsInPlaceMeetsWhatItNowReaches) {
    struct Case {
        const char* what;
        bool otherMoves;
        std::function<void(engine::Volume&)> change;
    };
    const Case cases[] = {
        {"grown, a standing box", false, [](engine::Volume& v) { v.size = {1, 1, 9}; }},
        {"shifted, a standing box", false, [](engine::Volume& v) { v.center = {0, 0, 4}; }},
        {"grown, a moving box", true, [](engine::Volume& v) { v.size = {1, 1, 9}; }},
        {"shifted, a moving box", true, [](engine::Volume& v) { v.center = {0, 0, 4}; }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> j;
        World w([&](Engine& e) {
            Object& runner = e.create("runner");
            runner.add<engine::Volume>(engine::Vec3{1, 1, 1}, true, true);
            runner.add<Recorder>(&j, "runner");
            Object& box = e.create("box");
            box.setPosition({0, 0, 4});
            box.add<engine::Volume>(engine::Vec3{1, 1, 1}, true, c.otherMoves);
        });
        w.frames(3);
        c.change(*w.engine.find("runner")->volumes()[0]);
        w.frames(2);
        EXPECT_EQ(std::count(j.begin(), j.end(), "runner:trigger box@4"), 1) << c.what;
    }
}

// A moving volume whose object only moved keeps its placement on the object and shifts
// its bounds; whatever moves, turns or resizes it, directly or through a turned carrier,
// the bounds the step holds are bit for bit those worked out afresh, and an object's kept
// facing is its rotation's z axis.
TEST(Contacts, KeptBoundsOfMovingVolumesAreThoseWorkedOutAfresh) {
    struct Case {
        const char* what;
        std::function<void(Object& carrier, Object& rider, engine::Volume& v)> change;
    };
    const Case cases[] = {
        {"walks forward", [](Object&, Object& r, engine::Volume&) { r.moveForward(0.37f); }},
        {"walks after a turn", [](Object&, Object& r, engine::Volume&) {
             r.turn(33);
             r.moveForward(0.21f);
         }},
        {"set where it is (-0 for 0)", [](Object&, Object& r, engine::Volume&) {
             engine::Vec3 p = r.localPosition();
             r.setLocalPosition({p.x == 0 ? -0.0f : p.x, p.y, p.z});
         }},
        {"carrier moves", [](Object& c, Object&, engine::Volume&) { c.translate({1.25f, 0, -0.5f}); }},
        {"carrier turns", [](Object& c, Object&, engine::Volume&) { c.turn(17); }},
        {"carrier turns and moves, rider walks", [](Object& c, Object& r, engine::Volume&) {
             c.turn(-41);
             c.moveForward(0.8f);
             r.moveForward(0.3f);
         }},
        {"tilted", [](Object&, Object& r, engine::Volume&) { r.setLocalEulerAngles({12, 70, 5}); }},
        {"resized", [](Object&, Object&, engine::Volume& v) { v.size = {2.5f, 1, 0.25f}; }},
        {"shifted on its object", [](Object&, Object&, engine::Volume& v) { v.center = {0.3f, 0.85f, -1.1f}; }},
        {"resized and walks", [](Object&, Object& r, engine::Volume& v) {
             v.size = {0.6f, 1.7f, 3.0f};
             r.moveForward(0.5f);
         }},
        {"hidden, turned, shown", [](Object&, Object& r, engine::Volume&) {
             r.setShown(false);
             r.turn(90);
             r.setShown(true);
         }},
        {"set where it stands in the world", [](Object&, Object& r, engine::Volume&) {
             r.setPosition(r.position() + engine::Vec3{0.1f, 0, 0.2f});
         }},
    };
    for (bool onCarrier : {false, true}) {
        World w([&](Engine& e) {
            Object& carrier = e.create("carrier");
            carrier.setPosition({3.5f, 0, -7.25f});
            carrier.setEulerAngles({0, 30, 0});
            Object& rider = e.create("rider", onCarrier ? &carrier : nullptr);
            rider.setLocalPosition({0.5f, 0, 1.5f});
            rider.setLocalEulerAngles({0, 90, 0});
            auto& v = rider.add<engine::Volume>(engine::Vec3{0.6f, 1.7f, 0.6f}, false, true);
            v.center = {0, 0.85f, 0};
        });
        Object& carrier = *w.engine.find("carrier");
        Object& rider = onCarrier ? *carrier.find("rider") : *w.engine.find("rider");
        engine::Volume& v = *rider.volumes()[0];
        for (int round = 0; round < 3; ++round)
            for (const Case& c : cases) {
                c.change(carrier, rider, v);
                w.frames(1);
                engine::Aabb kept, fresh = v.bounds();
                ASSERT_TRUE(w.engine.contacts().keptBounds(v, kept)) << c.what;
                EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0)
                    << c.what << (onCarrier ? ", on a carrier" : "") << ", round " << round;
                engine::Vec3 facing = rider.rotation() * engine::Vec3{0, 0, 1}, kept_facing = rider.forward();
                EXPECT_EQ(std::memcmp(&facing, &kept_facing, sizeof facing), 0) << c.what;
            }
    }
}

TEST(Contacts, ManyStandingVolumesDoNotMeetEachOther) {
    int hits = 0;
    struct Count : engine::Component {
        int* n;
        explicit Count(int* c) : n(c) {}
        void onTriggerEntered(Object&) override { ++*n; }
    };
    World w([&](Engine& e) {
        for (int i = 0; i < 500; ++i) {
            Object& o = e.create("p" + std::to_string(i));
            o.setPosition({float(i % 10), 0, float(i / 10)});
            o.add<engine::Volume>(engine::Vec3{3, 3, 3}, true, false);
            o.add<Count>(&hits);
        }
    });
    w.frames(3);
    EXPECT_EQ(hits, 0);
}

// The contact step against the plain rule, over random scenes: every pair of live volumes
// (enabled, on active objects, not both standing, on different objects, each on a layer
// the other meets) that overlaps now and did not in the last step is delivered once, in
// the order of the volumes' numbers; whatever moves, spins, hides, shows or changes layer.
TEST(Contacts, TheStepFindsExactlyThePairsThatBeganWhateverMovesOrHides) {
    using contacts_reference::Hits;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
        engine::Random rnd(seed);
        std::vector<Object*> objs;
        World w([&](Engine& e) {
            Object& group = e.create("group");  // hiding it hides a third of the volumes at once
            for (int i = 0; i < 90; ++i) {
                Object& o = e.create("v" + std::to_string(i), i % 3 == 0 ? &group : nullptr);
                o.setPosition({rnd.range(-30.0f, 30.0f), 0, rnd.range(-30.0f, 30.0f)});
                auto& v = o.add<engine::Volume>(engine::Vec3{rnd.range(0.2f, 9.0f), 1, rnd.range(0.2f, 9.0f)},
                                                rnd.range(0, 2) == 0, i % 2 == 0);
                v.layers = 1u << rnd.range(0, 3);
                v.meets = rnd.range(0, 4) == 0 ? ~v.layers : ~0u;
                o.add<Hits>().log = &got;
                objs.push_back(&o);
            }
        });
        std::set<std::pair<std::uint32_t, std::uint32_t>> before;
        for (int f = 0; f < 240; ++f) {
            // Between frames: movers move, a few standing ones move, spin or hide.
            for (Object* o : objs) {
                auto* v = o->volumes()[0];
                int roll = rnd.range(0, 100);
                if (v->moves) {
                    o->translate({rnd.range(-1.5f, 1.5f), 0, rnd.range(-1.5f, 1.5f)});
                    if (roll < 5) o->turn(rnd.range(0.0f, 90.0f));
                } else if (roll < 3) {
                    o->translate({rnd.range(-6.0f, 6.0f), 0, rnd.range(-6.0f, 6.0f)});
                } else if (roll < 6) {
                    o->turn(rnd.range(0.0f, 90.0f));
                }
                if (roll >= 96) o->setShown(!o->shown());
                if (roll == 95) v->setEnabled(!v->enabled());
            }
            if (f % 40 == 20) w.engine.find("group")->setShown(f % 80 != 20);
            ASSERT_TRUE(contacts_reference::frameKeepsTheRule(w, objs, before, got)) << "seed " << seed << ", frame " << f;
        }
    }
}

// The same against the plain rule where shortcuts are easy to get wrong: volumes on
// children of turning carriers, placed on the grid's cell edges and below zero, sent far
// in one frame and brought back, resized, changing layers, added to hidden objects, and
// objects removed in the frame they are shown.
TEST(Contacts, ThePlainRuleHoldsOnCellEdgesFarJumpsCarriersAndLateVolumes) {
    using contacts_reference::Hits;
    using P = std::pair<std::uint32_t, std::uint32_t>;
    for (std::uint64_t seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
        std::vector<P> got;
        engine::Random rnd(seed);
        std::vector<Object*> objs;  // each with one volume once it has been given one
        auto spot = [&rnd]() {
            // On a cell's edge, just either side of it, or anywhere, on both sides of zero.
            float cell = 8.0f * static_cast<float>(rnd.range(-4, 5));
            switch (rnd.range(0, 4)) {
                case 0: return cell;
                case 1: return cell + 0.5f;
                case 2: return cell - 0.5f;
                default: return rnd.range(-30.0f, 30.0f);
            }
        };
        auto give = [&](Object& o, bool moves) {
            float sx = rnd.range(0, 3) == 0 ? 8.0f : rnd.range(0.2f, 9.0f);
            auto& v = o.add<engine::Volume>(engine::Vec3{sx, 1, rnd.range(0.2f, 9.0f)}, rnd.range(0, 2) == 0, moves);
            v.center = {rnd.range(-2.0f, 2.0f), 0, rnd.range(-2.0f, 2.0f)};
            v.layers = 1u << rnd.range(0, 3);
            v.meets = rnd.range(0, 4) == 0 ? ~v.layers : ~0u;
            o.add<Hits>().log = &got;
        };
        std::vector<Object*> carriers;
        World w([&](Engine& e) {
            for (int k = 0; k < 4; ++k) {
                Object& c = e.create("carrier" + std::to_string(k));
                c.setPosition({spot(), 0, spot()});
                give(c, true);
                carriers.push_back(&c);
                objs.push_back(&c);
            }
            for (int i = 0; i < 70; ++i) {
                Object* parent = i % 4 == 0 ? carriers[static_cast<std::size_t>(i / 4) % 4] : nullptr;
                Object& o = e.create("v" + std::to_string(i), parent);
                o.setLocalPosition({spot(), 0, spot()});
                give(o, i % 2 == 0);
                objs.push_back(&o);
            }
        });
        std::set<P> before;
        int made = 0;
        std::vector<Object*> removed;
        for (int f = 0; f < 300; ++f) {
            for (Object* c : carriers) {
                c->translate({rnd.range(-1.0f, 1.0f), 0, rnd.range(-1.0f, 1.0f)});
                if (rnd.range(0, 4) == 0) c->turn(rnd.range(0.0f, 90.0f));
                if (rnd.range(0, 60) == 0) c->setShown(!c->shown());
            }
            for (Object* o : objs) {
                if (o->volumes().empty() || o->removing()) continue;
                auto* v = o->volumes()[0];
                int roll = rnd.range(0, 200);
                if (v->moves) o->translate({rnd.range(-1.5f, 1.5f), 0, rnd.range(-1.5f, 1.5f)});
                if (roll < 4) {  // far away and back (a snap to a corner, a revival)
                    float far = roll == 0 ? 1e6f : roll == 1 ? -1e5f : roll == 2 ? 4096.0f : -8192.0f;
                    engine::Vec3 back = o->position();
                    o->setPosition({far, 0, far});
                    if (rnd.range(0, 2) == 0) o->setPosition(back);
                } else if (roll < 8) {
                    o->setLocalPosition({spot(), 0, spot()});
                } else if (roll < 14) {
                    o->turn(rnd.range(0.0f, 90.0f));
                } else if (roll < 17) {
                    v->layers = 1u << rnd.range(0, 3);
                    v->meets = rnd.range(0, 2) == 0 ? ~v->layers : ~0u;
                } else if (roll < 20) {
                    bool was = o->shown();  // hidden, moved and shown again between two steps
                    o->setShown(!was);
                    o->translate({rnd.range(-9.0f, 9.0f), 0, 0});
                    o->setShown(was);
                } else if (roll < 26) {
                    o->setShown(!o->shown());
                } else if (roll == 26) {
                    v->setEnabled(!v->enabled());
                }
            }
            if (f % 10 == 5) {  // a new object given its volume while hidden, shown later
                Object& o = w.engine.create("late" + std::to_string(made++));
                o.setShown(false);
                o.setPosition({spot(), 0, spot()});
                give(o, rnd.range(0, 2) == 0);
                objs.push_back(&o);
            }
            if (f % 10 == 7)
                for (Object* o : objs)
                    if (!o->shown() && !o->removing() && !o->parent() && o->childCount() == 0 && rnd.range(0, 3) == 0) {
                        o->setShown(true);
                        if (rnd.range(0, 2) == 0) {  // gone at the end of this frame
                            w.engine.remove(*o);
                            removed.push_back(o);
                        }
                        break;
                    }
            ASSERT_TRUE(contacts_reference::frameKeepsTheRule(w, objs, before, got)) << "seed " << seed << ", frame " << f;
            for (Object* o : removed) std::erase(objs, o);
            removed.clear();
        }
    }
}

// Walkers that creep a little each frame keep a box that nothing standing in their cells
// reaches into, and look at those volumes again only when they leave it: the plain rule
// must still hold when a standing volume creeps towards them within its cells, grows its
// reach by turning off its center, is put in (new, or shown again) beside them, or is
// switched off and on, and when a walker stands still or changes layers.
TEST(Contacts, CreepingWalkersMeetStandingVolumesThatComeToThem) {
    using contacts_reference::Hits;
    using P = std::pair<std::uint32_t, std::uint32_t>;
    for (std::uint64_t seed : {21u, 22u, 23u, 24u}) {
        std::vector<P> got;
        engine::Random rnd(seed);
        std::vector<Object*> walkers, standing;
        auto give = [&](Object& o, bool moves) {
            auto& v = o.add<engine::Volume>(engine::Vec3{rnd.range(0.3f, 3.0f), 1.7f, rnd.range(0.3f, 3.0f)},
                                            rnd.range(0, 2) == 0, moves);
            if (!moves && rnd.range(0, 3) == 0) v.center = {rnd.range(-1.0f, 1.0f), 0, rnd.range(-1.0f, 1.0f)};
            if (!moves && rnd.range(0, 4) == 0) v.size = {rnd.range(9.0f, 20.0f), 1, rnd.range(0.5f, 2.0f)};
            o.add<Hits>().log = &got;
        };
        World w([&](Engine& e) {
            for (int i = 0; i < 30; ++i) {
                Object& o = e.create("walker" + std::to_string(i));
                o.setPosition({rnd.range(-12.0f, 12.0f), 0, rnd.range(-12.0f, 12.0f)});
                give(o, true);
                walkers.push_back(&o);
            }
            for (int i = 0; i < 24; ++i) {
                Object& o = e.create("stand" + std::to_string(i));
                o.setPosition({rnd.range(-12.0f, 12.0f), 0, rnd.range(-12.0f, 12.0f)});
                give(o, false);
                standing.push_back(&o);
            }
        });
        std::vector<Object*> all = walkers;
        all.insert(all.end(), standing.begin(), standing.end());
        std::set<P> before;
        int made = 0;
        for (int f = 0; f < 400; ++f) {
            for (Object* o : walkers) {
                int roll = rnd.range(0, 100);
                if (roll < 70) o->translate({rnd.range(-0.05f, 0.05f), 0, rnd.range(-0.05f, 0.05f)});
                else if (roll < 72) o->translate({rnd.range(-4.0f, 4.0f), 0, rnd.range(-4.0f, 4.0f)});
                else if (roll == 72) o->volumes()[0]->layers = o->volumes()[0]->layers == 1 ? 2 : 1;
                else if (roll == 73) o->volumes()[0]->meets = o->volumes()[0]->meets == ~0u ? ~2u : ~0u;
            }
            for (Object* o : standing) {
                auto* v = o->volumes()[0];
                int roll = rnd.range(0, 100);
                if (roll < 10) o->translate({rnd.range(-0.3f, 0.3f), 0, rnd.range(-0.3f, 0.3f)});
                else if (roll < 13) o->turn(rnd.range(0.0f, 90.0f));
                else if (roll < 15) o->setShown(!o->shown());
                else if (roll == 15) v->setEnabled(!v->enabled());
            }
            if (f % 25 == 10) {  // a new standing volume beside a walker
                Object& near = *walkers[static_cast<std::size_t>(rnd.range(0, 30))];
                Object& o = w.engine.create("new" + std::to_string(made++));
                o.setPosition(near.position() + engine::Vec3{rnd.range(-3.0f, 3.0f), 0, rnd.range(-3.0f, 3.0f)});
                give(o, false);
                standing.push_back(&o);
                all.push_back(&o);
            }
            ASSERT_TRUE(contacts_reference::frameKeepsTheRule(w, all, before, got)) << "seed " << seed << ", frame " << f;
        }
    }
}

TEST(Placement, EulerAnglesReadBackNormalised) {
    World w;
    Object& o = w.engine.create("o");
    struct Case {
        engine::Vec3 set;
        float yaw;
    };
    for (Case c : {Case{{0, 370, 0}, 10}, Case{{0, -90, 0}, 270}, Case{{0, 360, 0}, 0}, Case{{0, -10, 0}, 350},
                   Case{{0, 719.5f, 0}, 359.5f}}) {
        o.setEulerAngles(c.set);
        EXPECT_FLOAT_EQ(o.yaw(), c.yaw) << c.set.y;
    }
}

TEST(Placement, ChildrenFollowTheirParentAndWorldPlacementCanBeSet) {
    World w;
    Object& p = w.engine.create("p");
    Object& c = w.engine.create("c", &p);
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    c.setLocalPosition({0, 0, 2});  // two units ahead of a parent facing +x
    EXPECT_EQ(c.position(), (engine::Vec3{12, 0, 0}));
    EXPECT_FLOAT_EQ(c.yaw(), 90);
    c.setPosition({10, 0, -3});  // to the parent's right
    EXPECT_EQ(c.localPosition(), (engine::Vec3{3, 0, 0}));
    c.setEulerAngles({0, 180, 0});
    EXPECT_FLOAT_EQ(c.localEulerAngles().y, 90);
    EXPECT_EQ(w.engine.find("p/c"), &c);
}

TEST(Placement, MovingForwardFacingAnAxisStaysOnIt) {
    World w;
    Object& o = w.engine.create("o");
    o.setEulerAngles({0, 90, 0});
    for (int i = 0; i < 10000; ++i) o.moveForward(0.1f);
    EXPECT_EQ(o.position().z, 0.0f);
    EXPECT_NEAR(o.position().x, 1000.0f, 0.5f);
}

// A walker's step has a quick way for a root that carries nothing and whose placement is
// known. Whatever the walker is (a root or a child, alone or carrying, just turned or
// placed, with volumes on itself or on what it carries), a step leaves every position and
// every kept bound bit for bit as the general way, translate(forward() * distance), does.
TEST(Placement, AWalkersStepIsTranslatingAlongItsFacing) {
    enum class Box { None, Moving, Standing };
    struct Case {
        const char* what;
        bool carried;   // by a turned parent
        bool carries;   // a child ahead of it
        Box own, child;
        float distance;
        std::function<void(Object& walker)> before;  // before each step
    };
    const Case cases[] = {
        {"a walking root", false, false, Box::Moving, Box::None, 0.37f, nullptr},
        {"a root without a volume", false, false, Box::None, Box::None, 0.37f, nullptr},
        {"a root with a standing volume", false, false, Box::Standing, Box::None, 0.37f, nullptr},
        {"a root that turns before each step", false, false, Box::Moving, Box::None, 0.21f,
         [](Object& o) { o.turn(23); }},
        {"a root whose new rotation and position were read, not its facing", false, false, Box::Moving, Box::None,
         0.21f,
         [](Object& o) {
             o.turn(23);
             (void)o.rotation();
             (void)o.position();
         }},
        {"a tilted root", false, false, Box::Moving, Box::None, 0.21f,
         [](Object& o) { o.setLocalEulerAngles({12, o.localEulerAngles().y + 40, 5}); }},
        {"a root placed before each step", false, false, Box::Moving, Box::None, 0.5f,
         [](Object& o) { o.setPosition(o.position() + engine::Vec3{0.5f, 0, -0.25f}); }},
        {"a root that steps back", false, false, Box::Moving, Box::None, -0.6f, nullptr},
        {"a root that stands (a step of 0)", false, false, Box::Moving, Box::None, 0.0f, nullptr},
        {"a root on -0 that stands", false, false, Box::Moving, Box::None, 0.0f,
         [](Object& o) { o.setLocalPosition({-0.0f, 0, o.localPosition().z}); }},
        {"a root too far out for its step to tell", false, false, Box::Moving, Box::None, 0.37f,
         [](Object& o) { o.setLocalPosition({1e9f, 0, 1e9f}); }},
        {"a root carrying a child", false, true, Box::Moving, Box::None, 0.37f, nullptr},
        {"a root carrying a child with a volume", false, true, Box::None, Box::Moving, 0.37f, nullptr},
        {"a root that turns, carrying a child with a volume", false, true, Box::Moving, Box::Moving, 0.3f,
         [](Object& o) { o.turn(-31); }},
        {"a carried walker", true, false, Box::Moving, Box::None, 0.37f, nullptr},
        {"a carried walker that turns", true, false, Box::Moving, Box::None, 0.37f,
         [](Object& o) { o.turn(17); }},
        {"a carried walker carrying a child", true, true, Box::Moving, Box::Moving, 0.37f, nullptr},
    };
    for (const Case& c : cases) {
        auto build = [&c](Engine& e) {
            Object& carrier = e.create("carrier");
            carrier.setPosition({3.5f, 0, -7.25f});
            carrier.setEulerAngles({0, 30, 0});
            Object& walker = e.create("walker", c.carried ? &carrier : nullptr);
            walker.setLocalPosition({0.5f, 0, 1.5f});
            walker.setLocalEulerAngles({0, 70, 0});
            auto box = [](Object& o, Box kind) {
                if (kind == Box::None) return;
                auto& v = o.add<engine::Volume>(engine::Vec3{0.6f, 1.7f, 0.6f}, false, kind == Box::Moving);
                v.center = {0, 0.85f, 0};
            };
            box(walker, c.own);
            if (c.carries) {
                Object& child = e.create("child", &walker);
                child.setLocalPosition({0.4f, 0, 0.8f});
                box(child, c.child);
            }
        };
        World quick(build), general(build);
        auto walkerOf = [&c](World& w) -> Object& {
            return c.carried ? *w.engine.find("carrier/walker") : *w.engine.find("walker");
        };
        Object& a = walkerOf(quick);
        Object& b = walkerOf(general);
        for (int step = 0; step < 4; ++step) {
            if (c.before) {
                c.before(a);
                c.before(b);
            }
            a.moveForward(c.distance);
            b.translate(b.forward() * c.distance);
            quick.frames(1);
            general.frames(1);
            const Object* as[] = {&a, a.child(0)};
            const Object* bs[] = {&b, b.child(0)};
            for (int k = 0; k < 2 && as[k]; ++k) {
                engine::Vec3 pa = as[k]->position(), pb = bs[k]->position();
                engine::Vec3 la = as[k]->localPosition(), lb = bs[k]->localPosition();
                EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0) << c.what << ", object " << k << ", step " << step;
                EXPECT_EQ(std::memcmp(&la, &lb, sizeof la), 0) << c.what << ", object " << k << ", step " << step;
                for (engine::Volume* v : as[k]->volumes()) {
                    engine::Aabb kept, fresh = v->bounds();
                    if (!v->moves) continue;
                    ASSERT_TRUE(quick.engine.contacts().keptBounds(*v, kept)) << c.what;
                    EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0)
                        << c.what << ", object " << k << ", step " << step;
                }
            }
        }
    }
}

TEST(Random, RangesAndReproducibility) {
    engine::Random a(42), b(42);
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(1, 3);
        EXPECT_EQ(v, b.range(1, 3));
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 2);  // the upper bound is exclusive
        low |= v == 1;
        high |= v == 2;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(a.range(5, 5), 5);
    engine::Random c(7);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float f = c.range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(StandIns, AudioSourcePlaysForTheLengthOfItsClipAndNotWhenSwitchedOff) {
    World w;
    auto& src = w.engine.create("src").add<engine::AudioSource>();
    const engine::AudioClip* tick = w.engine.makeClip("tick", 0.5);
    w.frames(1);
    src.play(tick);
    EXPECT_TRUE(src.isPlaying());
    w.frames(29);
    EXPECT_TRUE(src.isPlaying());
    w.frames(1);
    EXPECT_FALSE(src.isPlaying());
    src.setEnabled(false);
    src.play(tick);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.playCount("tick"), 1);
}

TEST(StandIns, ButtonRunsBoundOperationsThenListenersOnlyWhenInteractable) {
    World w;
    auto& b = w.engine.create("b").add<engine::Button>();
    std::string order;
    b.bind([&] { order += "1"; });
    b.bind([&] { order += "2"; });
    int id = b.addListener([&] { order += "L"; });
    EXPECT_TRUE(b.click());
    b.removeListener(id);
    b.click();
    b.setInteractable(false);
    EXPECT_FALSE(b.click());
    EXPECT_EQ(order, "12L12");
}

TEST(StandIns, OnlyHttpLinksAreOpened) {
    World w;
    std::vector<std::string> opened;
    w.engine.linkOpener = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    EXPECT_TRUE(w.engine.openLink("https://example.org/privacy"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "", "https://",
                            "http://x\n; rm -rf /"})
        EXPECT_FALSE(w.engine.openLink(bad)) << bad;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy"}));
}
