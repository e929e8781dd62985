// The contact step against the plain all-pairs rule while a street changes under it the
// ways a game may: volumes that change their layers (often, to groups never seen before, and
// from inside a contact handler), volumes enabled and disabled while they stand quiet,
// standing volumes moved, turned, reshaped, hidden and removed while walkers lean on them,
// walkers over many cells, parents carrying movers, and objects made and removed as it goes.
// Also a scene reloaded from inside a component's frame step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Contacts.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Ui.h"
#include "ContactsReference.h"
#include "Fixture.h"

namespace contacts_stress {

using contacts_reference::Hits;
using contacts_reference::overlapping;
using contacts_reference::Pair;
using engine::Engine;
using engine::Object;
using engine::Vec3;
using engine::Volume;
using fixture::World;

// Contact layers a volume may take: a few shared ones and ones no other volume had before.
struct Layers {
    std::uint32_t layers, meets;
};
Layers someLayers(engine::Random& rnd, std::uint32_t& fresh) {
    switch (rnd.range(0, 6)) {
        case 0: return {1, ~0u};
        case 1: return {2, 1};
        case 2: return {1, 2};
        case 3: return {4, 5};
        case 4: return {3, 3};
        default: {  // a group of its own, which still meets layer 1
            ++fresh;
            return {1u | (fresh << 3), 1u | (fresh << 5)};
        }
    }
}

// What a handler may do to the other side of a contact (nothing that changes who is told
// in this step, so the plain rule still says what is delivered).
struct Meddler : engine::Component {
    engine::Random* rnd = nullptr;
    std::uint32_t* fresh = nullptr;
    void onTriggerEntered(Object& other) override { meddle(other); }
    void onCollision(Object& other) override { meddle(other); }
    void meddle(Object& other) {
        if (other.volumes().empty()) return;
        Volume& v = *other.volumes()[0];
        switch (rnd->range(0, 6)) {
            case 0: {
                Layers l = someLayers(*rnd, *fresh);
                v.layers = l.layers;
                v.meets = l.meets;
                break;
            }
            case 1: other.translate({rnd->range(-0.3f, 0.3f), 0, rnd->range(-0.3f, 0.3f)}); break;
            case 2: other.turn(rnd->range(-40.0f, 40.0f)); break;
            case 3:
                if (!v.moves) {
                    v.size = {rnd->range(0.2f, 5.0f), 1, rnd->range(0.2f, 5.0f)};
                    other.engine().contacts().moved(v);
                }
                break;
            default: break;
        }
    }
};

enum class Shape { Mixed, Walkers, Wide };

struct Case {
    const char* name;
    Shape shape;
    std::uint64_t seed;
};

TEST(ContactsStress, ThePlainRuleHoldsWhileTheStreetChanges) {
    const Case cases[] = {
        {"mixed", Shape::Mixed, 31}, {"mixed", Shape::Mixed, 32},       {"walkers", Shape::Walkers, 33},
        {"walkers", Shape::Walkers, 34}, {"wide", Shape::Wide, 35},     {"wide", Shape::Wide, 36},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " seed " + std::to_string(k.seed));
        std::vector<Pair> got;
        engine::Random rnd(k.seed);
        engine::Random meddle(k.seed * 7 + 1);
        std::uint32_t fresh = 0;
        std::vector<Object*> objs;
        std::vector<Object*> parents;
        int made = 0;
        auto make = [&](Engine& e) {
            bool moves = rnd.range(0, 3) == 0;
            Object* parent = nullptr;
            if (moves && !parents.empty() && rnd.range(0, 4) == 0) parent = parents[rnd.range(0, (int)parents.size())];
            Object& o = e.create("v" + std::to_string(made++), parent);
            o.setPosition({rnd.range(-14.0f, 14.0f), rnd.range(-0.5f, 0.5f), rnd.range(-14.0f, 14.0f)});
            if (rnd.range(0, 3) == 0) o.setEulerAngles({0, rnd.range(0.0f, 360.0f), 0});
            float big = k.shape == Shape::Wide ? 30.0f : k.shape == Shape::Mixed ? 12.0f : 3.0f;
            Vec3 size{rnd.range(0.2f, rnd.range(0, 4) == 0 ? big : 3.0f), rnd.range(0.5f, 2.0f),
                      rnd.range(0.2f, rnd.range(0, 4) == 0 ? big : 3.0f)};
            auto& v = o.add<Volume>(size, rnd.range(0, 2) == 0, moves);
            if (rnd.range(0, 3) == 0) v.center = {rnd.range(-2.0f, 2.0f), 0, rnd.range(-2.0f, 2.0f)};
            Layers l = someLayers(rnd, fresh);
            v.layers = l.layers;
            v.meets = l.meets;
            o.add<Hits>().log = &got;
            if (rnd.range(0, 3) == 0) {
                auto& m = o.add<Meddler>();
                m.rnd = &meddle;
                m.fresh = &fresh;
            }
            objs.push_back(&o);
        };
        World w([&](Engine& e) {
            for (int i = 0; i < 8; ++i) {
                Object& p = e.create("carrier" + std::to_string(i));
                p.setPosition({rnd.range(-20.0f, 20.0f), 0, rnd.range(-20.0f, 20.0f)});
                parents.push_back(&p);
            }
            for (int i = 0; i < 70; ++i) make(e);
        });
        std::set<Pair> before;
        for (int f = 0; f < 250; ++f) {
            std::vector<Object*> removed;
            for (Object* p : parents) {
                p->translate({rnd.range(-0.4f, 0.4f), 0, rnd.range(-0.4f, 0.4f)});
                if (rnd.range(0, 20) == 0) p->turn(rnd.range(-30.0f, 30.0f));
            }
            for (Object* o : objs) {
                Volume& v = *o->volumes()[0];
                int roll = rnd.range(0, 400);
                if (v.moves) {  // walkers creep, so that they stay quiet and lean on what they pass
                    if (k.shape == Shape::Walkers || rnd.range(0, 2) == 0) {
                        o->moveForward(rnd.range(0.0f, 0.15f));
                    } else {
                        o->translate({rnd.range(-0.6f, 0.6f), 0, rnd.range(-0.6f, 0.6f)});
                    }
                }
                if (roll < 6) {
                    Layers l = someLayers(rnd, fresh);
                    v.layers = l.layers;
                    v.meets = l.meets;
                } else if (roll < 12) {
                    v.setEnabled(!v.enabled());
                } else if (roll < 16) {
                    o->setShown(!o->shown());
                } else if (roll < 40 && !o->shown()) {
                    o->setShown(true);
                } else if (roll < 22 && !v.moves) {  // nudged, so that a walker leaning on it is met
                    o->translate({rnd.range(-0.5f, 0.5f), rnd.range(-0.2f, 0.2f), rnd.range(-0.5f, 0.5f)});
                } else if (roll < 26) {
                    o->turn(rnd.range(-90.0f, 90.0f));
                } else if (roll < 29 && !v.moves) {
                    v.size = {rnd.range(0.2f, 6.0f), rnd.range(0.5f, 2.0f), rnd.range(0.2f, 6.0f)};
                    w.engine.contacts().moved(v);
                } else if (roll < 31 && v.moves) {
                    v.size = {rnd.range(0.2f, 20.0f), 1, rnd.range(0.2f, 20.0f)};
                } else if (roll < 33) {
                    removed.push_back(o);
                }
            }
            for (Object* o : removed) w.engine.remove(*o);
            if (f % 3 == 0) make(w.engine);  // made between frames, where nothing stood
            std::set<Pair> now = overlapping(objs);
            std::vector<Pair> want = contacts_reference::began(now, before);
            got.clear();
            w.frames(1);
            ASSERT_EQ(got, want) << "frame " << f;
            // What overlapped as the step saw it, less the pairs of the removed volumes.
            for (Object* o : removed) objs.erase(std::find(objs.begin(), objs.end(), o));
            std::set<std::uint32_t> ids;
            for (Object* o : objs) ids.insert(o->volumes()[0]->id());
            before.clear();
            for (const Pair& p : now)
                if (ids.count(p.first) && ids.count(p.second)) before.insert(p);
        }
    }
}

}  // namespace contacts_stress

namespace reload_mid_frame {

using fixture::World;
using engine::Engine;
using engine::Object;
using engine::Vec3;

// Loads the scene anew from inside the engine's frame: from its frame step or its first
// frame step. It touches nothing of its own afterwards, as it is gone then.
enum class From { FrameStep, FirstFrame };
struct Reloader : engine::Component {
    From from = From::FrameStep;
    int* loads = nullptr;
    engine::SceneDef* scene = nullptr;
    void reload() {
        Engine& e = engine();
        engine::SceneDef* s = scene;
        ++*loads;
        e.load(*s);
    }
    void onFirstFrame() override {
        if (from == From::FirstFrame && *loads < 3) reload();
    }
    void onFrame() override {
        if (from == From::FrameStep && *loads < 3) reload();
    }
};

// The frame goes on over the new scene: nothing of the old one is read after it is gone
// (run under AddressSanitizer to see it), and the new scene's components step from the
// next frame on.
TEST(ReloadMidFrame, AComponentLoadingTheSceneFromInsideTheFrameLeavesNothingDangling) {
    for (From from : {From::FrameStep, From::FirstFrame}) {
        SCOPED_TRACE(static_cast<int>(from));
        int loads = 0;
        std::vector<std::string> journal;
        engine::SceneDef scene;
        scene.name = "reloading";
        scene.build = [&](Engine& e) {
            // Others before and after it in creation order, some stepping.
            for (int i = 0; i < 3; ++i) e.create("before" + std::to_string(i)).add<fixture::Recorder>(&journal, "b");
            Object& o = e.create("reloader");
            auto& r = o.add<Reloader>();
            r.from = from;
            r.loads = &loads;
            r.scene = &scene;
            o.add<engine::Volume>(Vec3{1, 1, 1}, true, true);
            Object& s = e.create("stand");  // apart: no contact starts it early
            s.setPosition({50, 0, 50});
            s.add<engine::Volume>(Vec3{1, 1, 1}, true, false);
            for (int i = 0; i < 3; ++i) e.create("after" + std::to_string(i)).add<fixture::Recorder>(&journal, "a");
        };
        World w;
        w.engine.load(scene);
        w.frames(8);
        EXPECT_EQ(loads, 3);
        EXPECT_EQ(w.engine.find("reloader") != nullptr, true);
        journal.clear();
        w.frames(1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:frame@" + std::to_string(w.engine.frameCount())), 3);
    }
}

}  // namespace reload_mid_frame

namespace removals_and_steps {

using engine::Engine;
using engine::Object;
using fixture::World;

// Writes down its own number when stepped; when removed, may remove another object in turn.
struct Stepper : engine::Component {
    int number = 0;
    std::vector<int>* log = nullptr;
    Object* alsoRemove = nullptr;
    void onFrame() override { log->push_back(number); }
    void onRemove() override {
        if (alsoRemove && !alsoRemove->removing()) engine().remove(*alsoRemove);
    }
};

// Trees of objects (roots, children, grandchildren, some with buttons and images) are
// shown, hidden, disabled, made and removed between frames: parents with their children,
// and children alone. In every frame the components
// stepped are those alive, started, enabled and shown, in the order they were made, and
// the widgets hit-testing looks at are those of the objects alive, in that order.
TEST(RemovalsAndSteps, EveryFrameStepsExactlyTheLiveComponentsInOrder) {
    for (std::uint64_t seed : {41u, 42u, 43u}) {
        SCOPED_TRACE(seed);
        engine::Random rnd(seed);
        std::vector<int> log;
        std::vector<Object*> objs;
        int made = 0;
        auto make = [&](Engine& e) {
            Object* parent = nullptr;
            if (!objs.empty() && rnd.range(0, 2) == 0) parent = objs[rnd.range(0, (int)objs.size())];
            if (parent && parent->removing()) parent = nullptr;
            Object& o = e.create("o" + std::to_string(made), parent);
            int widgets = rnd.range(0, 3);
            if (widgets == 1) o.add<engine::Button>();
            for (int k = 0; k < rnd.range(1, 3); ++k) {
                auto& s = o.add<Stepper>();
                s.number = made * 10 + k;
                s.log = &log;
            }
            if (widgets == 2) o.add<engine::Image>();
            ++made;
            objs.push_back(&o);
        };
        World w([&](Engine& e) {
            for (int i = 0; i < 40; ++i) make(e);
        });
        w.frames(1);  // all started
        for (int f = 0; f < 150; ++f) {
            for (Object* o : objs) {
                int roll = rnd.range(0, 100);
                if (o->removing()) continue;
                if (roll < 8) {
                    o->setShown(!o->shown());
                } else if (roll < 12) {
                    auto* s = o->get<Stepper>();
                    s->setEnabled(!s->enabled());
                } else if (roll < 16) {
                    w.engine.remove(*o);
                }
            }
            for (int i = 0; i < 2; ++i) make(w.engine);
            // The new ones start in this frame; the removed leave at its end.
            std::vector<int> want;
            std::vector<std::pair<std::uint64_t, int>> byOrder;
            for (Object* o : objs)
                for (auto& c : o->components())
                    if (auto* s = dynamic_cast<Stepper*>(c.get()); s && s->enabled() && o->active())
                        want.push_back(s->number);
            std::sort(want.begin(), want.end());  // numbers follow the order of making
            log.clear();
            w.frames(1);
            ASSERT_EQ(log, want) << "frame " << f;
            std::erase_if(objs, [&](Object* o) {
                const auto& all = w.engine.objects();
                return std::none_of(all.begin(), all.end(), [o](const auto& p) { return p.get() == o; });
            });
            for (Object* o : objs) ASSERT_FALSE(o->removing());
            // Stale references to the removed: none of the kept ones point at them.
            for (Object* o : objs)
                for (auto& c : o->components())
                    if (auto* s = dynamic_cast<Stepper*>(c.get()); s && s->alsoRemove &&
                                                                   std::find(objs.begin(), objs.end(), s->alsoRemove) == objs.end())
                        s->alsoRemove = nullptr;
            std::vector<const engine::Component*> widgets;
            for (const auto& o : w.engine.objects())
                for (auto& c : o->components())
                    if (dynamic_cast<engine::Button*>(c.get()) || dynamic_cast<engine::Image*>(c.get()))
                        widgets.push_back(c.get());
            std::sort(widgets.begin(), widgets.end(), [](auto* a, auto* b) {
                return a->object().name().size() != b->object().name().size()
                           ? a->object().name().size() < b->object().name().size()
                           : a->object().name() < b->object().name();
            });
            std::vector<const engine::Component*> have(w.engine.pointerWidgets().begin(), w.engine.pointerWidgets().end());
            ASSERT_EQ(have, widgets) << "frame " << f;
            std::vector<Stepper*> steppers = w.engine.findComponents<Stepper>();
            std::size_t alive = 0;
            for (const auto& o : w.engine.objects()) alive += o->get<Stepper>() ? std::count_if(o->components().begin(), o->components().end(), [](auto& c) { return dynamic_cast<Stepper*>(c.get()) != nullptr; }) : 0;
            ASSERT_EQ(steppers.size(), alive);
        }
    }
}

// An object removed by another's removal step (a component's onRemove) is removed once and
// whole, at the end of that frame or the next: told once, gone from the scene, and nothing
// of it read after it is gone (run under AddressSanitizer to see that).
TEST(RemovalsAndSteps, AnObjectRemovedFromARemovalStepIsRemovedOnceAndWhole) {
    enum class Other { Later, Earlier, ChildOfLater };
    for (Other which : {Other::Later, Other::Earlier, Other::ChildOfLater}) {
        SCOPED_TRACE(static_cast<int>(which));
        std::vector<int> log;
        std::vector<std::string> journal;
        Object *first = nullptr, *second = nullptr, *child = nullptr;
        World w([&](Engine& e) {
            first = &e.create("first");
            first->add<fixture::Recorder>(&journal, "first");
            second = &e.create("second");
            second->add<fixture::Recorder>(&journal, "second");
            child = &e.create("child", second);
            child->add<fixture::Recorder>(&journal, "child");
            e.create("bystander").add<fixture::Recorder>(&journal, "bystander");
        });
        w.frames(2);
        Object* remover = which == Other::Earlier ? second : first;
        Object* target = which == Other::Earlier ? first : which == Other::Later ? second : child;
        auto& s = remover->add<Stepper>();
        s.log = &log;
        s.alsoRemove = target;
        w.engine.remove(*remover);
        journal.clear();
        w.frames(3);
        EXPECT_EQ(w.engine.find(which == Other::ChildOfLater ? "second/child" : target == first ? "first" : "second"),
                  nullptr);
        int told = 0;
        for (const std::string& j : journal) told += j.rfind(std::string(which == Other::ChildOfLater ? "child" : target == first ? "first" : "second") + ":remove", 0) == 0;
        EXPECT_EQ(told, 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "bystander:frame@" + std::to_string(w.engine.frameCount())), 1);
    }
}

}  // namespace removals_and_steps

namespace many_engines {

using engine::Engine;
using engine::Object;
using engine::Vec3;

// Engines made, run and destroyed in an interleaved order share the process's pool: each
// gives back every block it took, whichever goes first, and each one's contacts are its own.
TEST(ManyEngines, InterleavedEnginesGiveBackTheirBlocksAndMeetOnlyTheirOwn) {
    const std::size_t out = engine::BlockPool::shared().blocksOut();
    for (int order : {0, 1}) {
        SCOPED_TRACE(order);
        std::vector<std::unique_ptr<Engine>> engines;
        std::vector<int> hits(3, 0);
        struct Count : engine::Component {
            int* n = nullptr;
            void onTriggerEntered(Object&) override { ++*n; }
        };
        for (int k = 0; k < 3; ++k) {
            engines.push_back(std::make_unique<Engine>());
            int* n = &hits[k];
            engines.back()->load({"street", [n, k](Engine& e) {
                                      for (int i = 0; i < 6 + k; ++i) {
                                          Object& o = e.create("w" + std::to_string(i));
                                          o.setPosition({static_cast<float>(i) * 3, 0, 0});
                                          o.setEulerAngles({0, 270, 0});
                                          o.add<engine::Volume>(Vec3{1, 1, 1}, true, true);
                                          o.add<Count>().n = n;
                                      }
                                      e.create("stand").add<engine::Volume>(Vec3{1, 1, 1}, true, false);
                                  }});
        }
        for (int f = 0; f < 260; ++f)
            for (auto& e : engines) {
                for (auto* c : e->findComponents<Count>()) c->object().moveForward(0.1f);
                e->frame(1.0 / 60);
            }
        // Every walker passed the standing volume at the origin of its own engine once.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(hits[k], 6 + k) << k;
        if (order == 0) {
            engines.erase(engines.begin() + 1);
        } else {
            engines.erase(engines.begin());
        }
        for (auto& e : engines) e->frame(1.0 / 60);
        engines.clear();
        EXPECT_EQ(engine::BlockPool::shared().blocksOut(), out);
    }
}

}  // namespace many_engines
