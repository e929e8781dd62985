// A child let loose on the game: random taps on whatever controls are offered and random
// swipes, for twenty minutes of game time over several seeds, with a watchdog on every
// frame: never stuck (during a run the runner moves, or a question, a pop-up or the end
// screen is up), never an invisible runner, never a screen without a control to tap (but
// for the second in which the end screen is on its way).
// NS_MONKEY_MINUTES sets the minutes per seed (twenty by default).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "GameProcess.h"
#include "engine/Ui.h"
#include "game/questions/MainPlayer.h"

using fixture::GameProcess;

TEST(Monkey, RandomTapsAndSwipesNeverLeaveAChildStuckOrTheRunnerUnseen) {
    double minutes = 20;
    if (const char* m = std::getenv("NS_MONKEY_MINUTES")) minutes = std::atof(m);
    const long frames = static_cast<long>(minutes * 60 * 60);
    for (std::uint32_t seed : {1u, 7u, 2026u}) {
        GameProcess g("city");
        g.engine->random().reseed(seed);
        g.engine->linkOpener = [](const std::string&) { return true; };
        std::mt19937 rng(seed);
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
        double still = 0;  // seconds of a run with nothing moving and nothing up
        engine::Vec3 last{};
        int runs = 0, taps = 0, answers = 0;
        bool wasRunning = false;
        std::vector<std::string> recent;  // the last taps, said when the watchdog bites
        for (long f = 0; f < frames; ++f) {
            engine::Engine& e = *g.engine;
            auto at = [&] {
                std::string s =
                    "seed " + std::to_string(seed) + ", " + std::to_string(f / 60.0) + " s, after";
                for (auto& r : recent) s += " | " + r;
                return s;
            };
            if (e.suspended()) {  // an advertisement: the child closes it sooner or later
                if (chance(0.01)) chance(0.5) ? e.ads().player.finish() : e.ads().player.skip();
                continue;
            }
            // Only the second between "No, thanks" (or a second crash) and the end screen
            // offers nothing to tap, not even the pause; the stuck watchdog below bounds it.
            auto theEndIsComing = [&] {
                return state::MainPlayer.RunOver && !g.at("UI/Run/LoseScreenPopUp").active();
            };
            std::vector<engine::UiEvents::SeenButton> buttons;
            bool tapNow = chance(0.03);
            if (tapNow) {
                buttons = engine::UiEvents::tappableButtons(e);
                if (buttons.empty() && theEndIsComing()) tapNow = false;
            }
            if (tapNow) {
                ASSERT_FALSE(buttons.empty()) << at() << ": a screen with nothing to tap";
                const auto& b = buttons[rng() % buttons.size()];
                float x = std::uniform_real_distribution<float>(b.rect.x0 + 1, b.rect.x1 - 1)(rng);
                float y = std::uniform_real_distribution<float>(b.rect.y0 + 1, b.rect.y1 - 1)(rng);
                e.pointer().queue({engine::PointerEvent::Down, x, y});
                g.frames(1);
                e.pointer().queue({engine::PointerEvent::Up, x, y});
                ++taps;
                recent.push_back(std::to_string(f / 60.0) + " " + b.path);
                if (recent.size() > 8) recent.erase(recent.begin());
                answers += b.path.find("AnswerBtn") != std::string::npos;
            } else if (chance(0.02)) {  // a swipe anywhere, one way or another
                float x = std::uniform_real_distribution<float>(100, 980)(rng);
                float y = std::uniform_real_distribution<float>(300, 1600)(rng);
                float dx = chance(0.6) ? std::uniform_real_distribution<float>(-500, 500)(rng) : 0;
                float dy = chance(0.4) ? std::uniform_real_distribution<float>(-300, 500)(rng) : 0;
                e.pointer().queue({engine::PointerEvent::Down, x, y});
                g.frames(1);
                e.pointer().queue({engine::PointerEvent::Move, x + dx / 2, y + dy / 2});
                e.pointer().queue({engine::PointerEvent::Up, x + dx, y + dy});
            }
            g.frames(1);
            if (g.engine->suspended()) continue;

            // The watchdog.
            Btns& menu = g.btns();
            bool running = !menu.GamplayOnOrOff;
            if (running && !wasRunning) ++runs;
            wasRunning = running;
            if (!running) {
                engine::Object* shown = state::Btns.avatrChooseNum >= 0 && state::Btns.avatrChooseNum < 18
                                            ? menu.Avatars[state::Btns.avatrChooseNum]
                                            : nullptr;
                ASSERT_TRUE(shown && shown->active()) << at() << ": no avatar in the lobby";
                ASSERT_TRUE(g.at("MainCamera").active()) << at() << ": the menu camera is off";
                still = 0;
                continue;
            }
            engine::Object* runner = g.gameplay().runner();
            ASSERT_TRUE(runner && runner->active()) << at() << ": the runner is hidden";
            engine::Object* camera = runner->find("GameCamera");
            // A restart switches the camera in the frame after its reload (the run controller
            // reads the request in its next step); any other frame needs the run's camera.
            ASSERT_TRUE((camera && camera->active()) || state::Gameplay.setCamera)
                << at() << ": the run's camera is off";
            ASSERT_FALSE(g.at("UI/ShopPopUp").active()) << at() << ": the shop is up during a run";
            bool up = false;
            for (const char* p : {"UI/Run/QustionPopUp", "UI/Run/PausePopUp", "UI/Run/LastChancePopUp",
                                  "UI/Run/LoseScreenPopUp"})
                up = up || g.at(p).active();
            engine::Vec3 now = runner->position();
            float moved = std::fabs(now.x - last.x) + std::fabs(now.z - last.z) + std::fabs(now.y - last.y);
            last = now;
            still = (moved > 1e-5f || up) ? 0 : still + 1.0 / 60;
            ASSERT_LT(still, 3.0) << at() << ": the run is stuck at (" << now.x << ", " << now.z
                                  << ") with nothing up";
        }
        // The child really played: runs, answers and taps came up in every seed.
        EXPECT_GE(runs, 1) << "seed " << seed;
        EXPECT_GE(state::Btns.MainStatsRuns, runs) << "seed " << seed;
        EXPECT_GT(answers, 0) << "seed " << seed;
        EXPECT_GT(taps, 100) << "seed " << seed;
    }
}
