// A frame of play reaches no heap memory, from the first run of the process on: the first
// question and coin pack, the first lane change, jump and turn, the last chance's offer of an
// advertisement, the first-run hints of a new save folder (its practice record starting
// afresh), the end screen looked at, and all of them again after each restart. Only the scene's first second in the menu, the first run's start and each
// restart's second (the frame that builds the scene again and the new scene's first second)
// may take memory. Each row runs in a process of its own, so that nothing an earlier row
// met is already there; the game's counting operator new is linked in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../unit/TempDir.h"

#include "engine/Engine.h"
#include "engine/Pool.h"
#include "engine/RecordFile.h"
#include "engine/SaveSystem.h"
#include "engine/Ui.h"
#include "game/questions/Practice.h"
#include "game/questions/PracticeRecord.h"
#include "game/state/Preferences.h"
#include "game/state/State.h"
#include "platform/FilePrefsStore.h"
#include "platform/FileSaveStore.h"
#include "scene/Crowd.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/Bot.h"
#include "shared/HeapCount.h"

namespace played {

constexpr double kFrame = 1.0 / 60;
constexpr int kRestartFrames = 61;  // the frame that builds the scene again and the next second

struct Row {
    const char* name;  // the test's name
    bool saveFolder;   // a new save folder: the progress and the preferences in files, the hints on
    int crowd;         // times as many pedestrians as the street has
    bool topSpeed;     // the runner kept at the top speed
    int frames;        // after the first run's start
    // What the rows must have played: restarts, last chances after a crash, answers.
    int restarts, lastChances, answers;
    // Frames the child looks at the end screen before tapping Restart.
    int endScreenFrames = 0;
    // The sentence the end screen says was missed, set as the run ends: "" keeps the game's
    // own; a percentage of a later level is too long to sit inside a string.
    const char* missed = "";
};

const Row kRows[] = {
    {"NewSaveFolderFirst3000Frames", true, 1, false, 3000, 1, 0, 3},
    {"RunWithRestarts", false, 1, false, 4 * 3600, 4, 1, 15},
    {"RunWithRestartsOnASaveFolder", true, 1, false, 4 * 3600, 4, 1, 15},
    {"TopSpeed", false, 1, true, 4 * 3600, 4, 0, 15},
    {"StreetTenTimesAsCrowded", false, 10, false, 4 * 3600, 4, 1, 15},
    {"EndScreenLookedAtOnANewSaveFolder", true, 1, false, 3000, 1, 0, 3, 120},
    {"EndScreenWithALongMissedSentence", false, 1, false, 3000, 1, 0, 3, 120, "25% of 400 = 100"},
};

// Shown by its name where a test names its row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

engine::Button* button(engine::Engine& e, const char* path) {
    engine::Object* o = e.find(path);
    return o ? o->get<engine::Button>() : nullptr;
}

class PlayedFrames : public testing::TestWithParam<Row> {};

TEST_P(PlayedFrames, NoFrameOutsideARestartReachesTheHeap) {
    if (sim::heapAllocations() < 0) GTEST_SKIP() << "this program does not count its allocations";
    if (!engine::BlockPool::pooling()) GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    const Row& row = GetParam();
    scene::GameSettings settings;
    std::string problem;
    ASSERT_TRUE(scene::loadSettings(NS_SETTINGS_FILE, settings, problem)) << problem;
    scene::setSettings(settings);
    state::resetAll();
    TempDir dir;
    engine::Engine e;
    std::unique_ptr<platform::FilePrefsStore> prefs;
    std::unique_ptr<engine::SaveSystem> saves;
    std::unique_ptr<engine::RecordFile> practiceFile;
    if (row.saveFolder) {
        prefs = std::make_unique<platform::FilePrefsStore>(dir.path.string());
        auto store = std::make_unique<platform::FileSaveStore>(dir.path.string());
        const platform::FileSaveStore* folder = store.get();
        saves = std::make_unique<engine::SaveSystem>(std::move(store));
        // The practice record in its file beside the progress, as the game keeps it.
        practiceFile = std::make_unique<engine::RecordFile>(
            "practice record", std::make_unique<platform::FileSaveStore>(dir.path.string(), "practice.json",
                                                                          practice::kMaxFileBytes, folder));
        e.setPrefsStore(prefs.get());
        e.setSaveSystem(saves.get());
        e.addRecordFile(practiceFile.get());
        saves->open(e);
        practice::bindFile(e, *practiceFile);
        practiceFile->open(e);
        state::loadPreferences(e);
        ASSERT_TRUE(state::firstRunHintsWanted()) << "a new save folder shows the first-run hints";
    }
    // The interstitial that comes with the end screen takes memory of its own (the advertising
    // SDK's events): the rows that look at the end screen play where none fills.
    if (row.endScreenFrames > 0) e.ads().settings.fill = false;
    e.load(scene::crowded(*scene::find("city"), row.crowd, false));
    for (int i = 0; i < 60; ++i) e.frame(kFrame);
    ASSERT_NE(button(e, "UI/PlayPopUp/StartBtn"), nullptr);
    button(e, "UI/PlayPopUp/StartBtn")->invoke();

    // The built-in player answers after a second; for 12 seconds of every minute it thinks too
    // long, so a question runs out, and for 20 more it looks away, so the runner meets what
    // stands in the way; the end screen's restart is pressed at once.
    sim::Bot bot;
    bot.on = true;
    std::uint64_t scene = 0;
    engine::Object *lose = nullptr, *lastChance = nullptr;
    int restarts = 0, quiet = kRestartFrames, allocating = 0, lastChances = 0, endScreen = 0;
    std::int64_t steadyAllocations = 0;
    float fastest = 0;
    std::vector<std::string> where;
    for (int frame = 0; frame < row.frames; ++frame) {
        std::int64_t before = sim::heapAllocations();
        if (e.suspended()) e.ads().player.finish();
        if (scene != e.sceneGeneration()) {
            scene = e.sceneGeneration();
            lose = e.find("UI/Run/LoseScreenPopUp");
            lastChance = e.find("UI/Run/LastChancePopUp");
            ASSERT_TRUE(lose && lastChance) << row.name << ", frame " << frame;
        }
        // The last chance after a crash, with its offer of an advertisement: given up.
        if (lastChance->active()) {
            ++lastChances;
            button(e, "UI/Run/LastChancePopUp/GiveUpBtn")->invoke();
        }
        endScreen = lose->active() ? endScreen + 1 : 0;
        if (lose->active() && endScreen > row.endScreenFrames) {
            button(e, "UI/Run/LoseScreenPopUp/RestartBtn")->invoke();
            ++restarts;
            quiet = kRestartFrames;
        }
        bot.delay = frame % 3600 < 720 ? 30.0 : 1.0;
        bot.on = frame % 3600 < 1500 || frame % 3600 >= 2700;
        auto& g = state::Gameplay;
        if (row.topSpeed && g.avatarMovmantSpeed > 0 && g.avatarMovmantSpeed < 14)
            g.avatarMovmantSpeed = g.CorrentMovmentSpeed = 14;
        fastest = std::max(fastest, g.avatarMovmantSpeed);
        bot.beforeFrame(e);
        e.frame(kFrame);
        std::int64_t made = sim::heapAllocations() - before;
        // The sentence is set outside the frame's count: it is the test's, not the game's.
        if (*row.missed && lose->active() && state::MainPlayer.MissedQuestion != row.missed)
            state::MainPlayer.MissedQuestion = row.missed;
        if (quiet > 0) {
            --quiet;
            continue;
        }
        if (made == 0) continue;
        ++allocating;
        steadyAllocations += made;
        if (where.size() < 8)
            where.push_back("frame " + std::to_string(frame) + ": " + std::to_string(made) + " (after restart " +
                            std::to_string(restarts) + ")");
    }
    std::string frames;
    for (const std::string& w : where) frames += "\n  " + w;
    EXPECT_EQ(steadyAllocations, 0) << row.name << ": " << allocating << " frames allocated:" << frames;
    // The rows played what they say.
    std::printf("%s: %d restarts, %d last chances, %d answers\n", row.name, restarts, lastChances, bot.answered());
    EXPECT_GE(restarts, row.restarts) << row.name;
    EXPECT_GE(lastChances, row.lastChances) << row.name;
    EXPECT_GE(bot.answered(), row.answers) << row.name;
    if (row.topSpeed) EXPECT_GE(fastest, 14.0f) << row.name;
    if (row.saveFolder) EXPECT_GT(state::Preferences.hintsRightAnswers, 0) << row.name;
    if (saves) {
        e.quit();
        e.removeRecordFile(practiceFile.get());
        e.setSaveSystem(nullptr);
        e.setPrefsStore(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(City, PlayedFrames, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace played
