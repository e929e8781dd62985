// The pool over a scene's life: a scene reloaded again and again, with sequences waiting,
// objects made and removed in the frame of the reload, and components of odd sizes and
// alignments, takes back every block each time; whatever its engine leaves at its end
// comes back too.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Contacts.h"
#include "engine/Engine.h"
#include "engine/Pool.h"

namespace pool_reuse {

using engine::BlockPool;

template <std::size_t Bytes, std::size_t Align>
struct alignas(Align > alignof(engine::Component) ? Align : alignof(engine::Component)) Odd : engine::Component {
    unsigned char payload[Bytes];
    engine::Routine dawdle(double s) {
        co_await engine::wait(s);
        payload[0] = 1;
        co_await engine::wait(s * 3);
    }

protected:
    void onFirstFrame() override {
        payload[Bytes - 1] = 7;
        startRoutine(dawdle(0.05 * static_cast<double>(Bytes % 7 + 1)));
    }
};

// Makes odd objects every frame, removes some of them at once and others later, and asks
// for the scene again every so often, while its sequences still wait.
struct Churn : engine::Component {
    int* reloads = nullptr;
    engine::Template odd{"odd", [](engine::Object& o) {
                             o.add<Odd<1, 8>>();
                             o.add<Odd<23, 8>>();
                             o.add<Odd<200, 32>>();
                             o.add<Odd<1000, 16>>();
                             o.add<Odd<3000, 64>>();
                             o.add<engine::Volume>(engine::Vec3{1, 1, 1}, true, true);
                             o.engine().create("child with a name longer than a short string", &o)
                                 .add<engine::Volume>(engine::Vec3{0.5f, 0.5f, 0.5f}, true, false);
                         }};
    engine::Routine later(engine::Object* o) {
        co_await engine::wait(0.2);
        engine().remove(*o);
    }

protected:
    void onFrame() override {
        ++frames_;
        engine::Object* a = engine().instantiate(odd);
        a->setPosition({static_cast<float>(frames_ % 5), 0, 0});
        if (frames_ % 2) engine().remove(*a);
        else startRoutine(later(a));
        if (frames_ % 17 == 0) {
            engine().requestReload(0);
            ++*reloads;
        }
    }

private:
    int frames_ = 0;
};

TEST(PoolReuse, AReloadedSceneTakesBackEveryBlockAndItsEngineTheRest) {
    BlockPool& pool = BlockPool::shared();
    std::size_t before = pool.blocksOut();
    for (int engineRound = 0; engineRound < 3; ++engineRound) {
        int reloads = 0;
        std::vector<std::size_t> outAtReload;
        {
            engine::Engine e;
            e.load({"churn", [&reloads](engine::Engine& en) { en.create("Churn").add<Churn>().reloads = &reloads; }});
            int seen = 0;
            for (int f = 0; f < 17 * 12; ++f) {
                e.frame(1.0 / 60);
                if (reloads != seen) {  // the scene was just made again
                    seen = reloads;
                    outAtReload.push_back(pool.blocksOut());
                }
            }
            ASSERT_EQ(outAtReload.size(), 12u);
            // After the first reloads have grown the engine's own lists, every reload finds
            // the pool as the one before it left it.
            for (std::size_t k = 3; k < outAtReload.size(); ++k)
                EXPECT_EQ(outAtReload[k], outAtReload[2]) << "reload " << k << ", engine " << engineRound;
        }
        EXPECT_EQ(pool.blocksOut(), before) << "engine " << engineRound;
    }
}

}  // namespace pool_reuse
