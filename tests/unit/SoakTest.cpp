// A long session of random play: taps anywhere, swipes, random controls of the menu and
// the run, advertisements filled or not, watched or skipped, pauses and restarts. Nothing
// may crash, the scene and the memory stay bounded, and the statistics add up. `./test`
// plays a shortened session; NS_SOAK_HOURS=10 plays the full one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "GameProcess.h"
#include "engine/Ui.h"
#include "game/questions/MainPlayer.h"

// The address sanitizer keeps freed memory in quarantine, so resident memory says nothing
// under it; gcc names it one way, clang another.
#if defined(__SANITIZE_ADDRESS__)
#define NS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NS_UNDER_ASAN 1
#endif
#endif

using fixture::GameProcess;

namespace {
long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * 4;
}
}  // namespace

TEST(Soak, HoursOfRandomPlayStayBoundedAndTheStatisticsAddUp) {
    double hours = 0.2;
    if (const char* h = std::getenv("NS_SOAK_HOURS")) hours = std::atof(h);
    GameProcess g("city");
    std::mt19937 rng(2026);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const long frames = static_cast<long>(hours * 3600 * 60);
    std::size_t objectsEarly = 0, objectsMost = 0;
    long memoryEarly = 0, memoryMost = 0;
    int runStarts = 0;
    const MainPlayer* lastRunner = nullptr;
    int runsBefore = state::Btns.MainStatsRuns;
    for (long f = 0; f < frames; ++f) {
        engine::Engine& e = *g.engine;
        if (e.suspended()) {  // an advertisement: watched or skipped after a while
            if (chance(0.02)) chance(0.5) ? e.ads().player.finish() : e.ads().player.skip();
            continue;
        }
        if (chance(0.002)) e.ads().settings.fill = !e.ads().settings.fill;
        if (chance(0.03)) {  // a random tap or swipe anywhere
            float x = std::uniform_real_distribution<float>(0, 1080)(rng);
            float y = std::uniform_real_distribution<float>(0, 1920)(rng);
            float dx = chance(0.5) ? std::uniform_real_distribution<float>(-400, 400)(rng) : 0;
            float dy = chance(0.3) ? std::uniform_real_distribution<float>(-400, 400)(rng) : 0;
            e.pointer().queue({engine::PointerEvent::Down, x, y});
            g.frames(1);
            e.pointer().queue({engine::PointerEvent::Up, x + dx, y + dy});
        } else if (chance(0.01)) {  // a random control a player could tap now
            std::vector<engine::Button*> tappable;
            for (auto* b : e.findComponents<engine::Button>()) {
                if (!b->interactable() || !b->object().active() || !b->object().get<engine::Rect>()) continue;
                auto r = engine::UiEvents::screenRect(b->object(), e.screenWidth(), e.screenHeight());
                if (engine::UiEvents::hit(e, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2) == b) tappable.push_back(b);
            }
            if (!tappable.empty()) tappable[rng() % tappable.size()]->click();
        }
        g.frames(1);
        // A run has begun when the runner of a scene starts playing (once per runner).
        MainPlayer* p = g.gameplay().runner()->get<MainPlayer>();
        if (p->CorrentlyPlaying && p != lastRunner) {
            ++runStarts;
            lastRunner = p;
        }
        ASSERT_GE(state::Btns.MyCoins, 0) << "frame " << f;
        if (f == frames / 10) {
            objectsEarly = g.engine->objectCount();
            memoryEarly = residentKb();
        }
        if (f > frames / 10) {
            objectsMost = std::max(objectsMost, g.engine->objectCount());
            memoryMost = std::max(memoryMost, residentKb());
        }
    }
    EXPECT_LE(objectsMost, objectsEarly + 150);
#ifndef NS_UNDER_ASAN
    EXPECT_LE(memoryMost, memoryEarly + 64 * 1024) << "kilobytes";
#else
    (void)memoryEarly;
    (void)memoryMost;
#endif
    EXPECT_EQ(state::Btns.MainStatsRuns - runsBefore, runStarts);  // every run start counted once
    EXPECT_GT(runStarts, 0);
    EXPECT_GE(state::Btns.TotalCoins, 0);
}
