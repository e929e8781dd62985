// A restart reuses what the last scene had: the city built again takes its objects,
// components, lists, names and texts from the memory the old scene gave back, so that a
// restart (the frame that reloads the scene and the new scene's first second) after the
// first one reaches the heap only a few dozen times. Run with the program's counting
// operator new linked in; the first restart may still take room the street never needed.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/TempDir.h"

#include "engine/Engine.h"
#include "engine/Pool.h"
#include "engine/Ui.h"
#include "game/state/State.h"
#include "scene/Crowd.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/Bot.h"
#include "shared/HeapCount.h"
#include "shared/Simulator.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr std::int64_t kMostPerRestart = 50;

void useGameSettings() {
    scene::GameSettings s;
    std::string problem;
    ASSERT_TRUE(scene::loadSettings(NS_SETTINGS_FILE, s, problem)) << problem;
    scene::setSettings(s);
}

engine::Button* button(engine::Engine& e, const char* path) {
    engine::Object* o = e.find(path);
    return o ? o->get<engine::Button>() : nullptr;
}

// How a run ends and how the player comes back: the end screen's restart or its way to
// the menu (then play again), after a run the bot played for a while or one left at once.
struct Case {
    const char* what;
    int crowd;
    bool viaMenu;
    int answeringFrames;  // the bot answers this long, then thinks too long and the question runs out
};

TEST(Restart, LaterRestartsTakeTheLastScenesMemory) {
    if (sim::heapAllocations() < 0) GTEST_SKIP() << "this program does not count its allocations";
    if (!engine::BlockPool::pooling())
        GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    useGameSettings();
    const Case cases[] = {
        {"the first question left to run out, restart", 1, false, 0},
        {"a run of ten seconds, restart", 1, false, 600},
        {"a run of ten seconds, back to the menu and play", 1, true, 600},
        {"a street ten times as crowded, a run of twenty seconds, restart", 10, false, 1200},
    };
    for (const Case& k : cases) {
        state::resetAll();
        engine::Engine e;
        e.load(scene::crowded(*scene::find("city"), k.crowd, false));
        sim::Bot bot;
        bot.on = true;
        button(e, "UI/PlayPopUp/StartBtn")->invoke();
        std::vector<std::int64_t> perRestart;
        int watchdog = 60 * 60 * 10;
        while (perRestart.size() < 4 && --watchdog > 0) {
            // A run: the bot answers, then thinks too long; the end screen comes.
            engine::Object* lose = e.find("UI/Run/LoseScreenPopUp");
            engine::Object* lastChance = e.find("UI/Run/LastChancePopUp");
            ASSERT_NE(lose, nullptr);
            ASSERT_NE(lastChance, nullptr);
            int frames = 0;
            while (!lose->active() && --watchdog > 0) {
                if (e.suspended()) e.ads().player.finish();
                if (lastChance->active()) button(e, "UI/Run/LastChancePopUp/GiveUpBtn")->invoke();
                bot.delay = frames++ < k.answeringFrames ? 1.0 : 30.0;
                bot.beforeFrame(e);
                e.frame(kFrame);
            }
            ASSERT_TRUE(lose->active()) << k.what << ": the run did not end";
            for (int i = 0; i < 30; ++i) {
                if (e.suspended()) e.ads().player.finish();
                e.frame(kFrame);
            }
            if (e.suspended()) e.ads().player.finish();
            std::uint64_t scene = e.sceneGeneration();
            // The restart: the frame that reloads the scene and the new scene's first second.
            std::int64_t before = sim::heapAllocations();
            button(e, k.viaMenu ? "UI/Run/LoseScreenPopUp/MenuBtn" : "UI/Run/LoseScreenPopUp/RestartBtn")
                ->invoke();
            for (int i = 0; i < 61; ++i) {
                if (e.suspended()) e.ads().player.finish();
                e.frame(kFrame);
            }
            perRestart.push_back(sim::heapAllocations() - before);
            ASSERT_NE(e.sceneGeneration(), scene) << k.what << ": the scene was not built again";
            if (k.viaMenu) {
                ASSERT_TRUE(e.find("UI/PlayPopUp/StartBtn")) << k.what;
                button(e, "UI/PlayPopUp/StartBtn")->invoke();
            }
        }
        ASSERT_EQ(perRestart.size(), 4u) << k.what << ": the watchdog ran out";
        std::string figures;
        for (std::int64_t n : perRestart) figures += " " + std::to_string(n);
        for (std::size_t r = 1; r < perRestart.size(); ++r)
            EXPECT_LE(perRestart[r], kMostPerRestart)
                << k.what << ", restart " << r + 1 << "; all:" << figures;
    }
}

// The scene built again on its own (no frames): the same bound from the second build on.
TEST(Restart, ASceneBuiltAgainTakesTheLastScenesMemory) {
    if (sim::heapAllocations() < 0) GTEST_SKIP() << "this program does not count its allocations";
    if (!engine::BlockPool::pooling())
        GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    useGameSettings();
    state::resetAll();
    engine::Engine e;
    const engine::SceneDef& city = *scene::find("city");
    e.load(city);
    e.load(city);
    for (int build = 3; build <= 5; ++build) {
        std::int64_t before = sim::heapAllocations();
        e.load(city);
        EXPECT_LE(sim::heapAllocations() - before, kMostPerRestart) << "build " << build;
    }
    // The scene is whole: the run still starts from it.
    ASSERT_NE(button(e, "UI/PlayPopUp/StartBtn"), nullptr);
    EXPECT_GT(e.objectCount(), 500u);
}

// A player's own game, with its save folder: every restart is a save point, and the practice
// record it writes holds every answer kept (up to 10,000). Writing it must not reach the heap
// once for each of them, so a restart costs a long-playing child no more than a new one.
TEST(Restart, ASavedRestartCostsTheSameWithAFullPracticeRecord) {
    if (sim::heapAllocations() < 0) GTEST_SKIP() << "this program does not count its allocations";
    useGameSettings();
    struct Row {
        int answers;  // kept in practice.json when the game starts
        std::int64_t restart = 0;
    };
    Row rows[] = {{0}, {200}, {10000}};
    for (Row& row : rows) {
        TempDir dir;
        {
            std::ofstream f(dir.path / "practice.json");
            f << "{\"practice\":1,\n\"entries\":[";
            for (int i = 0; i < row.answers; ++i)
                f << (i ? ",\n" : "\n") << "[\"2026-03-01 10:" << (10 + i / 600 % 50) << ":" << (10 + i / 10 % 50)
                  << "\",1,1,\"2 + 2 = 4\",\"2 + 2 = 5\",\"right\",\"right\",1.25]";
            f << "],\n\"days\":[]}\n";
        }
        state::resetAll();
        std::ostringstream out, err;
        sim::Options o;
        o.scene = "city";
        o.saveDir = dir.path.string();
        sim::Simulator s(o, out, err);
        int n = 0;
        auto run = [&](const std::string& line) { ASSERT_EQ(s.runLine(line, ++n), -1) << line << ": " << err.str(); };
        run("date 2026-03-02 09:00:00");
        run("frames 30");
        run("click UI/Menu/MainMenuBtns/PlayBtn");
        run("frames 20");
        run("click UI/PlayPopUp/StartBtn");
        // Three runs, each left to its first question's time-out; the last restart is counted.
        for (int r = 0; r < 3; ++r) {
            run("until MainPlayer.LoseScreenPopUp == shown max 60");
            run("frames 30");
            std::int64_t before = sim::heapAllocations();
            // The restart shows an advertisement first; the scene is built again when it closes.
            run("click UI/Run/LoseScreenPopUp/RestartBtn");
            run("frames 2");
            if (s.engine().suspended()) run("ads skip");
            run("frames 61");
            row.restart = sim::heapAllocations() - before;
        }
        s.quit();
    }
    for (const Row& row : rows)
        EXPECT_LE(row.restart, rows[0].restart + 10)
            << row.answers << " answers kept: a restart made " << row.restart << " allocations, "
            << rows[0].restart << " with none";
}

}  // namespace
