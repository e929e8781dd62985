// A restart reuses what the last scene had: the city built again takes its objects,
// components, lists, names and texts from the memory the old scene gave back, so that a
// restart (the frame that reloads the scene and the new scene's first second) after the
// first one reaches the heap only a few dozen times. Run with the program's counting
// operator new linked in; the first restart may still take room the street never needed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/TempDir.h"

#include "engine/Engine.h"
#include "engine/Pool.h"
#include "engine/Ui.h"
#include "game/menu/Btns.h"
#include "game/state/State.h"
#include "platform/FileSaveStore.h"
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

// A practice record of `answers` answers kept, as a long-playing child's game holds it.
void writePracticeRecord(const std::filesystem::path& dir, int answers) {
    std::ofstream f(dir / "practice.json");
    f << "{\"practice\":1,\n\"entries\":[";
    for (int i = 0; i < answers; ++i)
        f << (i ? ",\n" : "\n") << "[\"2026-03-01 10:" << (10 + i / 600 % 50) << ":" << (10 + i / 10 % 50)
          << "\",1,1,\"2 + 2 = 4\",\"2 + 2 = 5\",\"right\",\"right\",1.25]";
    f << "],\n\"days\":[]}\n";
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    return text.str();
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
        writePracticeRecord(dir.path, row.answers);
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

// What the window and the browser play: a save folder beside the game, and every restart a
// save point that writes the progress and the practice record. From the second restart of a
// process on, a restart reaches the heap no more often than without a folder, whatever the
// folder holds or does, and what the folder ends with is what the game has always written.
TEST(Restart, ASavedRestartTakesTheLastScenesMemoryWhateverTheFolderDoes) {
    if (sim::heapAllocations() < 0) GTEST_SKIP() << "this program does not count its allocations";
    if (!engine::BlockPool::pooling())
        GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    useGameSettings();
    enum class Folder { None, New, FullPractice, ChangedOutside, ReadOnly, Full };
    struct Row {
        const char* what;
        Folder folder;
        int failing = 0;  // the errno every new file in the folder fails with
    };
    const Row rows[] = {
        {"no save folder", Folder::None},
        {"a new save folder", Folder::New},
        {"a practice record of 10,000 answers", Folder::FullPractice},
        {"the progress replaced by another program before every restart", Folder::ChangedOutside},
        {"a read-only folder", Folder::ReadOnly, EROFS},
        {"a full disk", Folder::Full, ENOSPC},
    };
    // A progress saved in an earlier session: the failing folders must keep it whole.
    Btns::SaveData earlier = Btns::FirstStartRecord();
    earlier.MyMoney = earlier.MyTotalMoney = 500;
    earlier.StatsRuns = 7;
    const std::string earlierSave = nlohmann::ordered_json{{"Btns", Btns::RecordText(earlier)}}.dump();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const std::filesystem::path savePath = dir.path / "save.json";
        if (row.folder == Folder::FullPractice) writePracticeRecord(dir.path, 10000);
        if (row.failing) std::ofstream(savePath, std::ios::binary) << earlierSave;
        state::resetAll();
        std::ostringstream out, err;
        std::unique_ptr<sim::Simulator> s;
        std::unique_ptr<engine::Engine> own;
        if (row.folder == Folder::None) {
            own = std::make_unique<engine::Engine>();
            own->load(*scene::find("city"));
        } else {
            sim::Options o;
            o.scene = "city";
            o.saveDir = dir.path.string();
            s = std::make_unique<sim::Simulator>(o, out, err);
            ASSERT_EQ(s->runLine("date 2026-03-02 09:00:00", 1), -1) << err.str();
        }
        engine::Engine& e = s ? s->engine() : *own;
        if (row.failing) {
            auto fail = [&](engine::SaveStore& store) {
                auto* file = dynamic_cast<platform::FileSaveStore*>(&store);
                ASSERT_NE(file, nullptr);
                file->failStep = [err = row.failing](const std::string& step) {
                    return step == "create" || step == "write" ? err : 0;
                };
            };
            fail(e.saveSystem()->store());
            for (engine::RecordFile* f : e.recordFiles()) fail(f->store());
        }
        button(e, "UI/PlayPopUp/StartBtn")->invoke();
        std::vector<std::int64_t> perRestart;
        int watchdog = 60 * 60 * 10;
        while (perRestart.size() < 4 && --watchdog > 0) {
            // A run left to its first question's time-out; the end screen comes.
            engine::Object* lose = e.find("UI/Run/LoseScreenPopUp");
            engine::Object* lastChance = e.find("UI/Run/LastChancePopUp");
            ASSERT_NE(lose, nullptr);
            ASSERT_NE(lastChance, nullptr);
            while (!lose->active() && --watchdog > 0) {
                if (e.suspended()) e.ads().player.finish();
                if (lastChance->active()) button(e, "UI/Run/LastChancePopUp/GiveUpBtn")->invoke();
                e.frame(kFrame);
            }
            ASSERT_TRUE(lose->active()) << "the run did not end";
            for (int i = 0; i < 30; ++i) {
                if (e.suspended()) e.ads().player.finish();
                e.frame(kFrame);
            }
            if (e.suspended()) e.ads().player.finish();
            std::int32_t coins = state::Btns.MyCoins;
            if (row.folder == Folder::ChangedOutside) {
                // Another program puts a progress of its own in the file, as a sync tool
                // bringing back an old copy would: a whole record, with money the game never paid.
                Btns::SaveData theirs = Btns::FirstStartRecord();
                theirs.MyMoney = theirs.MyTotalMoney = coins + 1000;
                std::ofstream(dir.path / "elsewhere.json", std::ios::binary)
                    << nlohmann::ordered_json{{"Btns", Btns::RecordText(theirs)}}.dump();
                std::filesystem::rename(dir.path / "elsewhere.json", savePath);
            }
            std::uint64_t scene = e.sceneGeneration();
            // The restart: the frame that reloads the scene and the new scene's first second.
            std::int64_t before = sim::heapAllocations();
            button(e, "UI/Run/LoseScreenPopUp/RestartBtn")->invoke();
            for (int i = 0; i < 61; ++i) {
                if (e.suspended()) e.ads().player.finish();
                e.frame(kFrame);
            }
            perRestart.push_back(sim::heapAllocations() - before);
            ASSERT_NE(e.sceneGeneration(), scene) << "the scene was not built again";
            // Nothing lost: the game plays on with its own progress, and the folder holds the
            // progress the save point wrote, as a document made afresh writes it, or, where
            // nothing can be written, the progress of the earlier session untouched.
            EXPECT_EQ(state::Btns.MyCoins, coins);
            if (row.folder == Folder::None) continue;
            std::optional<std::string> record = e.saveSystem()->record("Btns");
            ASSERT_TRUE(record.has_value());
            if (row.failing) {
                EXPECT_EQ(fileText(savePath), earlierSave);
                EXPECT_NE(e.saveStatus().find(row.failing == EROFS ? "read-only file system" : "no space left"),
                          std::string::npos)
                    << e.saveStatus();
                continue;
            }
            const std::string written = nlohmann::ordered_json{{"Btns", *record}}.dump();
            EXPECT_EQ(fileText(savePath), written);
            EXPECT_EQ(nlohmann::ordered_json::parse(*record).dump(), *record);
            Btns::SaveData saved;
            std::string problem;
            ASSERT_TRUE(Btns::ParseRecord(*record, saved, problem)) << problem;
            EXPECT_EQ(saved.MyMoney, coins);
            EXPECT_EQ(saved.StatsRuns, state::Btns.MainStatsRuns - 1) << "the run the restart began is counted next";
            EXPECT_EQ(e.saveStatus(), "");
        }
        ASSERT_EQ(perRestart.size(), 4u) << "the watchdog ran out";
        std::string figures;
        for (std::int64_t n : perRestart) figures += " " + std::to_string(n);
        for (std::size_t r = 1; r < perRestart.size(); ++r)
            EXPECT_LE(perRestart[r], kMostPerRestart) << "restart " << r + 1 << "; all:" << figures;
        if (s) s->quit();
    }
}

}  // namespace
