// What the game costs: a frame of a run in the city, the same with a street ten times as
// crowded, the question generator alone, and saving and loading the record.
#include <benchmark/benchmark.h>

#include "engine/ArtPack.h"
#include "engine/Contacts.h"
#include "game/menu/Btns.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "game/state/State.h"
#include "game/street/DESTROYER.h"
#include "game/street/SPAWNER.h"
#include "scene/Pedestrians.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "sim/Bot.h"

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

// A run with the bot playing; a new run at once when one ends, advertisements watched.
void runFrames(benchmark::State& st, int crowd) {
    settings();
    state::resetAll();
    engine::Engine e;
    auto city = scene::find("city")->build;
    e.load({"crowd", [&](engine::Engine& e) {
                city(e);
                for (int k = 1; k < crowd; ++k) {  // more spawners on the pavements, each with its remover
        engine::Object& sp = e.create("ExtraSpawner" + std::to_string(k));
        sp.setPosition({-100.0f, 0, 28.0f + 3.0f * k});  // a row of its own
        sp.setEulerAngles({0, 90, 0});
        auto& s = sp.add<SPAWNER>();
        s.characters = scene::pedestrians();
        s.deviation = 1;
        engine::Object& r = e.create("ExtraRemover" + std::to_string(k));
        r.setPosition({-83.0f, 0, 28.0f + 3.0f * k});
        r.add<engine::Volume>(engine::Vec3{1, 3, 2.9f}, true, false);
        r.add<DESTROYER>();
                }
            }});
    sim::Bot bot;
    bot.on = true;
    e.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
    for (int i = 0; i < 600; ++i) e.frame(1.0 / 60);  // the crowd gathers
    for (auto _ : st) {
        if (e.suspended()) e.ads().player.finish();
        bot.beforeFrame(e);
        e.frame(1.0 / 60);
    }
    st.counters["objects"] = static_cast<double>(e.objectCount());
    st.counters["pedestrians"] = static_cast<double>(e.findComponents<engine::AnimationStarter>().size());
}

void BM_CityFrame(benchmark::State& st) { runFrames(st, 1); }
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond);

void BM_CityFrameTenfoldCrowd(benchmark::State& st) { runFrames(st, 10); }
BENCHMARK(BM_CityFrameTenfoldCrowd)->Unit(benchmark::kMicrosecond);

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
