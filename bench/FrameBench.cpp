// What one frame of the game costs, and the helpers every frame uses.
#include <benchmark/benchmark.h>

#include "game/menu/Btns.h"
#include "game/run/Gameplay.h"
#include "game/state/State.h"
#include "scene/Scenes.h"

namespace {

void BM_FrameStraightRun(benchmark::State& st) {
    // The state lives outside the engine, so values left by an earlier benchmark would carry over.
    state::resetAll();
    engine::Engine e;
    e.load(*scene::find("straight"));
    e.findComponent<Gameplay>()->cameraToPlayMode();
    // The engine is never reloaded: each iteration times the next 1/60 s, not a repeat.
    for (auto _ : st) e.frame(1.0 / 60);
    st.counters["share_of_16.7ms"] =
        benchmark::Counter(st.iterations() / 0.0166667, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStraightRun);

void BM_WriteMyMoneyCorectly(benchmark::State& st) {
    // Below 2^24, so the float holds this whole number exactly.
    float v = 1234567.0f;
    for (auto _ : st) benchmark::DoNotOptimize(Btns::WriteMyMoneyCorectly(v));
}
BENCHMARK(BM_WriteMyMoneyCorectly);

}  // namespace
