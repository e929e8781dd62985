// Steady frames reach no heap memory: a small street where walkers are made from a
// template, walk, meet each other, start timed sequences and are removed again, run with
// the program's counting operator new linked in. After a warm-up, in which the engine's
// pool and lists grow to what the street needs, a stretch of frames allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Contacts.h"
#include "engine/Engine.h"
#include "shared/HeapCount.h"

namespace {

const std::vector<std::string>& walkerStates() {
    static const std::vector<std::string> states = {"TTB_walk1", "TTB_walk2", "TTB_wave"};
    return states;
}

class Walker : public engine::Component {
public:
    int bumps = 0;
    engine::Routine stroll() {
        for (int i = 0; i < 3; ++i) {
            object().get<engine::Animator>()->play(i % 2 ? "TTB_walk1" : "TTB_wave");
            co_await engine::wait(0.1);
        }
    }

protected:
    void onFirstFrame() override { startRoutine(stroll()); }
    void onCollision(engine::Object&) override { ++bumps; }
};

// Makes a walker every few frames on alternate sides of the street, so that they meet
// in the middle, and removes each after a second.
class Maker : public engine::Component {
public:
    engine::Template walker{"A walker from the template", [](engine::Object& o) {
                                o.tag = "Pedestrian";
                                auto& a = o.add<engine::Animator>();
                                a.states = walkerStates();
                                a.walks = true;
                                o.add<engine::Volume>(engine::Vec3{0.6f, 1.7f, 0.6f}, false, true);
                                o.add<Walker>();
                                engine::Object& hat = o.engine().create("Hat", &o);
                                hat.add<engine::Volume>(engine::Vec3{0.3f, 0.3f, 0.3f}, true, false);
                            }};
    engine::Routine removeLater(engine::Object* o) {
        co_await engine::wait(1.0);
        engine().remove(*o);
    }

protected:
    void onFrame() override {
        if (++frames_ % 7 != 0) return;
        engine::Object* o = engine().instantiate(walker);
        bool left = (frames_ / 7) % 2 == 0;
        o->setPosition({left ? -5.0f : 5.0f, 0, 0});
        o->setEulerAngles({0, left ? 90.0f : 270.0f, 0});
        o->get<engine::Animator>()->play("TTB_walk2");
        startRoutine(removeLater(o));
    }

private:
    int frames_ = 0;
};

TEST(SteadyFrames, MakingAndRemovingWalkersAllocatesNothingOnceWarm) {
    if (sim::heapAllocations() < 0) GTEST_SKIP() << "this program does not count its allocations";
    if (!engine::BlockPool::pooling()) GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    engine::Engine e;
    engine::SceneDef scene{"street", [](engine::Engine& en) { en.create("Maker").add<Maker>(); }};
    e.load(scene);
    for (int i = 0; i < 600; ++i) e.frame(1.0 / 60);
    std::size_t objects = e.objectCount();
    std::int64_t before = sim::heapAllocations();
    int allocating = 0;
    for (int i = 0; i < 1200; ++i) {
        std::int64_t was = sim::heapAllocations();
        e.frame(1.0 / 60);
        allocating += sim::heapAllocations() != was;
    }
    EXPECT_EQ(sim::heapAllocations() - before, 0);
    EXPECT_EQ(allocating, 0);
    // The street was busy all along: walkers came and went, and met.
    EXPECT_GE(e.objectCount(), objects - 4);
    EXPECT_GT(e.objectCount(), 10u);
    int bumps = 0;
    for (Walker* w : e.findComponents<Walker>()) bumps += w->bumps;
    EXPECT_GT(bumps, 0);
}

constexpr std::align_val_t a64{64}, a4096{4096};

// Every form of new the program can use is counted, the over-aligned ones included (the
// library's own aligned new did not pass through the counted one) and the nothrow ones (the
// address sanitizer's own nothrow new was freed here by free), and each frees cleanly.
TEST(SteadyFrames, EveryFormOfNewIsCounted) {
    if (sim::heapAllocations() < 0) GTEST_SKIP() << "this program does not count its allocations";
    struct Form {
        const char* what;
        void* (*make)();
        void (*free)(void*);
    };
    const Form forms[] = {
        {"plain", [] { return ::operator new(24); }, [](void* p) { ::operator delete(p); }},
        {"array", [] { return ::operator new[](24); }, [](void* p) { ::operator delete[](p); }},
        {"nothrow", [] { return ::operator new(24, std::nothrow); }, [](void* p) { ::operator delete(p); }},
        {"array, nothrow", [] { return ::operator new[](24, std::nothrow); }, [](void* p) { ::operator delete[](p); }},
        {"aligned to 64", [] { return ::operator new(24, a64); }, [](void* p) { ::operator delete(p, a64); }},
        {"aligned array", [] { return ::operator new[](100, a64); }, [](void* p) { ::operator delete[](p, a64); }},
        {"aligned, nothrow", [] { return ::operator new(24, a4096, std::nothrow); },
         [](void* p) { ::operator delete(p, a4096); }},
        {"aligned, large", [] { return ::operator new(5000, a4096); }, [](void* p) { ::operator delete(p, a4096); }},
    };
    for (const Form& f : forms) {
        std::int64_t before = sim::heapAllocations();
        void* p = f.make();
        EXPECT_EQ(sim::heapAllocations() - before, 1) << f.what;
        ASSERT_NE(p, nullptr) << f.what;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << f.what;
        std::memset(p, 1, 24);
        f.free(p);
    }
    // The library's own use: a stable sort takes its buffer with the nothrow form.
    std::vector<int> numbers(1000);
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int>((i * 7919) % 1000);
    std::int64_t sortBefore = sim::heapAllocations();
    std::stable_sort(numbers.begin(), numbers.end());
    EXPECT_GE(sim::heapAllocations() - sortBefore, 1);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    struct alignas(64) Wide {
        char bytes[64];
    };
    std::int64_t before = sim::heapAllocations();
    auto wide = std::make_unique<Wide>();
    EXPECT_EQ(sim::heapAllocations() - before, 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
}

}  // namespace
