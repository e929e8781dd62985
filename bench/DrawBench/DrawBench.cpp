// What the window's drawing costs before GL: the renderer's preparation of a frame (its lists
// brought up to date, the moving shapes and characters posed, the interface laid out) in the
// lobby and in a run with the built-in player, beside a game step of the same scene, so that
// the two are compared in one run.
#include <benchmark/benchmark.h>

#include "engine/Ui.h"
#include "game/state/State.h"
#include "render/Renderer.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/Bot.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// range(0): 0 the lobby, 1 a run. range(1): 1 the renderer prepares each frame too.
void BM_WindowFrame(benchmark::State& st) {
    scene::GameSettings s;
    std::string problem;
    scene::loadSettings(NS_SETTINGS_FILE, s, problem);
    scene::setSettings(s);
    state::resetAll();
    engine::Engine e;
    e.load(*scene::find("city"));
    render::Renderer renderer;
    if (!renderer.loadFont(problem, kFont)) st.SkipWithError(problem.c_str());
    sim::Bot bot;
    bot.on = true;
    if (st.range(0) == 1) e.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
    const bool draw = st.range(1) != 0;
    for (int i = 0; i < 600; ++i) {
        if (e.suspended()) e.ads().player.finish();
        if (st.range(0) == 1) bot.beforeFrame(e);
        e.frame(1.0 / 60);
        renderer.prepare(e, 540, 960);
    }
    double kept = 0, redrawn = 0;  // frames whose interface was kept, widgets drawn anew
    double made = 0, laid = 0;     // models made anew, frames whose models were laid out anew
    double draws = 0;              // the models' draws
    for (auto _ : st) {
        if (e.suspended()) e.ads().player.finish();
        if (st.range(0) == 1) bot.beforeFrame(e);
        e.frame(1.0 / 60);
        if (!draw) continue;
        renderer.prepare(e, 540, 960);
        kept += renderer.counts().interfaceKept;
        redrawn += renderer.counts().widgetsRedrawn;
        made += renderer.counts().modelsMade;
        laid += renderer.counts().laidOut;
        draws += renderer.counts().posedDraws;
    }
    if (draw) {
        st.counters["interface_kept"] = benchmark::Counter(kept, benchmark::Counter::kAvgIterations);
        st.counters["widgets_redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
        st.counters["models_made"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
        st.counters["laid_out"] = benchmark::Counter(laid, benchmark::Counter::kAvgIterations);
        st.counters["posed_draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
    }
    st.counters["drawn"] = renderer.counts().drawn;
    st.counters["kept"] = renderer.counts().reused;
    st.counters["unseen"] = renderer.counts().unseen;
    st.counters["vertices_static_drawn"] = static_cast<double>(renderer.counts().staticVerticesDrawn);
}
BENCHMARK(BM_WindowFrame)->ArgNames({"run", "draw"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
