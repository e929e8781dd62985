// What the game costs: a frame of a run in the city with the built-in player, who leaves a
// question to run out now and then, gives up the last chance and starts a new run at once
// (as a player restarts), the same with the street's crowd 1, 10 and 20 times as large,
// shown or hidden, and at the top speed; a frame of the end screen, the first minutes on a new
// save folder, a scene rebuild, the question generator alone, and saving and loading the
// record. Every frame benchmark also counts the heap allocations of its frames, and what
// the built-in player's own part of a frame costs is reported apart (`player_us`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/ArtPack.h"
#include "engine/Contacts.h"
#include "game/menu/Btns.h"
#include "game/menu/ReportScreen.h"
#include "game/questions/MainPlayer.h"
#include "game/questions/Practice.h"
#include "game/questions/PracticeReport.h"
#include "game/run/Gameplay.h"
#include "game/state/State.h"
#include "scene/Crowd.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "game/state/Preferences.h"
#include "platform/FilePrefsStore.h"
#include "platform/FileSaveStore.h"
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

// The player's side of a frame: an advertisement is watched through, the last chance given
// up, the end screen's restart pressed, the bot plays; for 12 seconds of every minute it
// thinks too long, so a question runs out and the run ends. Its own time is kept apart.
struct Player {
    sim::Bot bot;
    std::uint64_t scene = 0;
    engine::Object *lose = nullptr, *lastChance = nullptr;
    engine::Button *restart = nullptr, *giveUp = nullptr;
    int restarts = 0;
    bool restartedNow = false;  // the restart was pressed before this frame: it reloads the scene
    bool topSpeed = false;      // the runner kept at the top speed
    long frames = 0;
    double seconds = 0;  // in beforeFrame

    static engine::Button* button(engine::Engine& e, const char* path) {
        engine::Object* o = e.find(path);
        return o ? o->get<engine::Button>() : nullptr;
    }
    void beforeFrame(engine::Engine& e) {
        auto t0 = std::chrono::steady_clock::now();
        if (e.suspended()) e.ads().player.finish();
        if (scene != e.sceneGeneration()) {
            scene = e.sceneGeneration();
            lose = e.find("UI/Run/LoseScreenPopUp");
            lastChance = e.find("UI/Run/LastChancePopUp");
            restart = button(e, "UI/Run/LoseScreenPopUp/RestartBtn");
            giveUp = button(e, "UI/Run/LastChancePopUp/GiveUpBtn");
        }
        restartedNow = false;
        if (lastChance && lastChance->active() && giveUp) giveUp->invoke();
        if (lose && lose->active() && restart) {
            restart->invoke();
            ++restarts;
            restartedNow = true;
        }
        bot.delay = frames % 3600 < 720 ? 30.0 : 1.0;
        ++frames;
        if (topSpeed) {
            auto& g = state::Gameplay;
            if (g.avatarMovmantSpeed > 0 && g.avatarMovmantSpeed < 14) g.avatarMovmantSpeed = g.CorrentMovmentSpeed = 14;
        }
        bot.beforeFrame(e);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    void report(benchmark::State& st, long measuredFrames, double measuredSeconds) const {
        st.counters["restarts"] = restarts;
        if (measuredFrames > 0) st.counters["player_us"] = measuredSeconds * 1e6 / static_cast<double>(measuredFrames);
    }
};

// Heap allocations per frame, and the share of frames that allocate at all (those that
// create something: a pedestrian, a coin pack, a timed sequence).
// A restart's frames (the one that reloads the scene and the new scene's first second, in
// which every component takes its first step and the new run starts) are counted apart too:
// the steady frames are the others.
struct Allocations {
    std::int64_t before = sim::heapAllocations(), last = before;
    std::int64_t allocatingFrames = 0, restartFrames = 0, restarts = 0, restartAllocations = 0, steadyAllocatingFrames = 0;
    int restartLeft = 0;  // frames of the last restart still to come
    void frameDone(bool restart = false) {
        std::int64_t now = sim::heapAllocations();
        if (now != last) ++allocatingFrames;
        if (restart) {
            restartLeft = 61;
            ++restarts;
        }
        if (restartLeft > 0) {
            --restartLeft;
            ++restartFrames;
            restartAllocations += now - last;
        } else if (now != last) {
            ++steadyAllocatingFrames;
        }
        last = now;
    }
    void report(benchmark::State& st) const {
        if (before < 0 || st.iterations() == 0) return;
        double frames = static_cast<double>(st.iterations());
        st.counters["allocs_per_frame"] = static_cast<double>(last - before) / frames;
        st.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
        if (restartFrames == 0) return;
        st.counters["steady_allocs_per_frame"] =
            static_cast<double>(last - before - restartAllocations) / (frames - static_cast<double>(restartFrames));
        st.counters["steady_allocating_frames"] = static_cast<double>(steadyAllocatingFrames);
        st.counters["allocs_per_restart"] = static_cast<double>(restartAllocations) / static_cast<double>(restarts);
    }
};

// A run with the bot playing in a street `crowd` times as crowded, shown or hidden, at the
// speeds a run goes through or (`top`) at the top speed. The frames of a restart (the scene
// built again) are counted with the rest; their allocations are reported apart as well.
void BM_CityRun(benchmark::State& st) {
    settings();
    state::resetAll();
    engine::Engine e;
    e.load(scene::crowded(*scene::find("city"), static_cast<int>(st.range(0)), st.range(1) != 0));
    Player player;
    player.bot.on = true;
    player.topSpeed = st.range(2) != 0;
    e.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
    // A minute of play: the crowd gathers (the first pedestrians reach their remover) and
    // the engine's lists and memory pool grow to what the street needs.
    for (int i = 0; i < 3600; ++i) {
        player.beforeFrame(e);
        e.frame(kFrame);
    }
    Allocations allocations;
    const int restartsBefore = player.restarts;
    const double playerBefore = player.seconds;
    long frames = 0;
    for (auto _ : st) {
        player.beforeFrame(e);
        e.frame(kFrame);
        allocations.frameDone(player.restartedNow);
        ++frames;
    }
    allocations.report(st);
    st.counters["objects"] = static_cast<double>(e.objectCount());
    st.counters["pedestrians"] = static_cast<double>(e.findComponents<engine::AnimationStarter>().size());
    player.report(st, frames, player.seconds - playerBefore);
    st.counters["restarts"] = player.restarts - restartsBefore;
}
BENCHMARK(BM_CityRun)
    ->ArgNames({"crowd", "hidden", "top"})
    ->ArgsProduct({{1, 10, 20}, {0, 1}, {0}})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMicrosecond);

// The first minutes on a new save folder, as a first start meets them: the progress and the
// preferences in files, the first-run hints counting right answers. The scene's first
// second in the menu (every component's first step) comes before; then the run is started
// and its frames are measured, restarts included, as long as the benchmark runs.
void BM_CityNewSaveFolder(benchmark::State& st) {
    settings();
    state::resetAll();
    auto dir = std::filesystem::temp_directory_path() / ("ns-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        engine::Engine e;
        platform::FilePrefsStore prefs(dir.string());
        engine::SaveSystem saves(std::make_unique<platform::FileSaveStore>(dir.string()));
        e.setPrefsStore(&prefs);
        e.setSaveSystem(&saves);
        saves.open(e);
        state::loadPreferences(e);
        e.load(*scene::find("city"));
        Player player;
        player.bot.on = true;
        for (int i = 0; i < 60; ++i) e.frame(kFrame);
        e.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
        e.frame(kFrame);
        Allocations allocations;
        long frames = 0;
        for (auto _ : st) {
            player.beforeFrame(e);
            e.frame(kFrame);
            allocations.frameDone(frames == 0 || player.restartedNow);  // the first run's start too
            ++frames;
        }
        allocations.report(st);
        player.report(st, frames, player.seconds);
        st.counters["hints_right_answers"] = state::Preferences.hintsRightAnswers;
        e.quit();
        e.setSaveSystem(nullptr);
        e.setPrefsStore(nullptr);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CityNewSaveFolder)->Iterations(3000)->Unit(benchmark::kMicrosecond);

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

// A practice record of 10,000 answers over 40 days, as a keen child's would be after weeks.
practice::Record tenThousandAnswers(std::int64_t lastDay) {
    practice::Record rec;
    for (int i = 0; i < 10000; ++i) {
        practice::Entry e;
        e.when = (lastDay - 39 + i / 250) * 86400 + 16 * 3600 + (i % 250) * 7;
        e.kind = static_cast<std::int8_t>(1 + i % 3);
        e.level = static_cast<std::int16_t>(1 + i % 5);
        int a = i % 37, b = (i / 37) % 23;
        e.trueSentence.set(std::to_string(a) + " + " + std::to_string(b) + " = " + std::to_string(a + b));
        e.falseSentence.set(std::to_string(a) + " + " + std::to_string(b) + " = " + std::to_string(a + b + 1));
        e.outcome = static_cast<std::int8_t>(i % 9 == 0 ? practice::WrongSide : i % 23 == 0 ? practice::TimeOut : practice::Right);
        e.thinkCs = 80 + (i * 37) % 400;
        rec.add(e);
    }
    return rec;
}

// Opening the report over 10,000 answers: the pop-up works the report out and fills its
// texts and bars (it must stay well under 20 ms).
void BM_PracticeReportOpen(benchmark::State& st) {
    settings();
    state::resetAll();
    engine::Engine e;
    e.load(*scene::find("straight"));
    std::int64_t today = practice::dayOf(e.localTime());
    practice::Book = tenThousandAnswers(today);
    ReportScreen* screen = e.findComponent<ReportScreen>();
    for (auto _ : st) {
        screen->Open();
        benchmark::DoNotOptimize(screen);
    }
    state::resetAll();
}
BENCHMARK(BM_PracticeReportOpen)->Unit(benchmark::kMillisecond);

// A save point with 10,000 answers in the record: its text as practice.json holds it, and
// read back.
void BM_PracticeRecordWriteAndRead(benchmark::State& st) {
    practice::Record rec = tenThousandAnswers(20500);
    for (auto _ : st) {
        std::string text = rec.toJson();
        practice::Record back;
        benchmark::DoNotOptimize(back.fromJson(text));
    }
}
BENCHMARK(BM_PracticeRecordWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
