// What the game costs: a frame of a run in the city with the built-in player (a new run at
// once when one ends, as a player restarts), the same with the street's crowd 1, 10 and 20
// times as large, shown or hidden, a frame of the end screen, a scene rebuild, the question
// generator alone, and saving and loading the record. Every frame benchmark also counts
// the heap allocations of its frames.
#include <benchmark/benchmark.h>

#include "engine/ArtPack.h"
#include "engine/Contacts.h"
#include "game/menu/Btns.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "game/state/State.h"
#include "scene/Crowd.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/Bot.h"
#include "shared/HeapCount.h"

namespace {

void settings() {
    static bool done = false;
    if (done) return;
    scene::GameSettings s;
    std::string problem;
    scene::loadSettings(NS_SETTINGS_FILE, s, problem);
    scene::setSettings(s);
    done = true;
}

constexpr double kFrame = 1.0 / 60;

// The player's side of a frame: an advertisement is watched through, the end screen's
// restart is pressed, the bot plays.
struct Player {
    sim::Bot bot;
    std::uint64_t scene = 0;
    engine::Object* lose = nullptr;
    engine::Button* restart = nullptr;
    int restarts = 0;

    void beforeFrame(engine::Engine& e) {
        if (e.suspended()) e.ads().player.finish();
        if (scene != e.sceneGeneration()) {
            scene = e.sceneGeneration();
            lose = e.find("UI/Run/LoseScreenPopUp");
            engine::Object* r = e.find("UI/Run/LoseScreenPopUp/RestartBtn");
            restart = r ? r->get<engine::Button>() : nullptr;
        }
        if (lose && lose->active() && restart) {
            restart->invoke();
            ++restarts;
        }
        bot.beforeFrame(e);
    }
};

// Heap allocations per frame, and the share of frames that allocate at all (those that
// create something: a pedestrian, a coin pack, a timed sequence).
struct Allocations {
    std::int64_t before = sim::heapAllocations(), last = before;
    std::int64_t allocatingFrames = 0;
    void frameDone() {
        std::int64_t now = sim::heapAllocations();
        if (now != last) ++allocatingFrames;
        last = now;
    }
    void report(benchmark::State& st) const {
        if (before < 0 || st.iterations() == 0) return;
        double frames = static_cast<double>(st.iterations());
        st.counters["allocs_per_frame"] = static_cast<double>(last - before) / frames;
        st.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
    }
};

// A run with the bot playing in a street `crowd` times as crowded, shown or hidden.
void BM_CityRun(benchmark::State& st) {
    settings();
    state::resetAll();
    engine::Engine e;
    e.load(scene::crowded(*scene::find("city"), static_cast<int>(st.range(0)), st.range(1) != 0));
    Player player;
    player.bot.on = true;
    e.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
    // A minute of play: the crowd gathers (the first pedestrians reach their remover) and
    // the engine's lists and memory pool grow to what the street needs.
    for (int i = 0; i < 3600; ++i) {
        player.beforeFrame(e);
        e.frame(kFrame);
    }
    Allocations allocations;
    for (auto _ : st) {
        player.beforeFrame(e);
        e.frame(kFrame);
        allocations.frameDone();
    }
    allocations.report(st);
    st.counters["objects"] = static_cast<double>(e.objectCount());
    st.counters["pedestrians"] = static_cast<double>(e.findComponents<engine::AnimationStarter>().size());
    st.counters["restarts"] = player.restarts;
}
BENCHMARK(BM_CityRun)
    ->ArgNames({"crowd", "hidden"})
    ->ArgsProduct({{1, 10, 20}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The end screen after a question ran out, nobody pressing anything.
void BM_CityEndScreen(benchmark::State& st) {
    settings();
    state::resetAll();
    engine::Engine e;
    e.load(*scene::find("city"));
    e.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
    engine::Object* lose = e.find("UI/Run/LoseScreenPopUp");
    for (int i = 0; i < 60 * 60 && !lose->active(); ++i) e.frame(kFrame);
    for (int i = 0; i < 120; ++i) {
        if (e.suspended()) e.ads().player.finish();
        e.frame(kFrame);
    }
    if (!lose->active()) st.SkipWithError("the run did not end");
    Allocations allocations;
    for (auto _ : st) {
        if (e.suspended()) e.ads().player.finish();
        e.frame(kFrame);
        allocations.frameDone();
    }
    allocations.report(st);
}
BENCHMARK(BM_CityEndScreen)->Unit(benchmark::kMicrosecond);

// What a restart costs: the city scene destroyed and built again.
void BM_CitySceneRebuild(benchmark::State& st) {
    settings();
    state::resetAll();
    engine::Engine e;
    const engine::SceneDef& city = *scene::find("city");
    e.load(city);
    std::int64_t before = sim::heapAllocations();
    for (auto _ : st) e.load(city);
    // A rebuild is no steady frame: it makes the whole scene anew and may allocate.
    if (before >= 0 && st.iterations() > 0)
        st.counters["allocs_per_rebuild"] =
            static_cast<double>(sim::heapAllocations() - before) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_CitySceneRebuild)->Unit(benchmark::kMicrosecond);

void BM_QuestionGenerator(benchmark::State& st) {
    settings();
    state::resetAll();
    engine::Engine e;
    e.load(*scene::find("straight"));
    MainPlayer* p = e.findComponent<Gameplay>()->runner()->get<MainPlayer>();
    state::MainPlayer.GamplayChoose = 4;
    p->GamplayMax1 = 5;
    p->GamplayMax2 = 2;
    p->GamplayMax3 = 7;
    for (auto _ : st) {
        int kind = e.random().range(1, 4);
        if (kind == 1) p->PlusAndMinusQustions();
        else if (kind == 2) p->DoubleOrDevideQustions();
        else p->PrestengeQustions();
        benchmark::DoNotOptimize(p->TrueQustion);
        e.log().clear();
    }
}
BENCHMARK(BM_QuestionGenerator);

void BM_SaveAndLoadTheRecord(benchmark::State& st) {
    settings();
    state::resetAll();
    engine::Engine e;
    e.load(*scene::find("straight"));
    Btns* b = e.findComponent<Btns>();
    for (auto _ : st) {
        std::string text = b->OnSave();
        benchmark::DoNotOptimize(b->OnLoad(text));
    }
}
BENCHMARK(BM_SaveAndLoadTheRecord);

}  // namespace
