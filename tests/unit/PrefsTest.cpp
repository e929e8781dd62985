// The player's preferences: kept in a record of their own beside the saved progress,
// read at launch, written when they change, and never mixed into the progress record.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "TempDir.h"
#include "game/state/Preferences.h"
#include "platform/FilePrefsStore.h"
#include "shared/Replay.h"

using fixture::GameProcess;

namespace {

// A game process whose preferences live in a store that outlives it.
struct WithPrefs : GameProcess {
    engine::MemoryPrefsStore* prefs;
    std::vector<std::string> logLines;
    explicit WithPrefs(engine::MemoryPrefsStore& store) : GameProcess("city-calm"), prefs(&store) {
        attach();
    }
    void attach() {
        engine->setPrefsStore(prefs);
        engine->log().echo = [this](const std::string& l) {
            if (l.find("preferences") != std::string::npos) logLines.push_back(l);
        };
        state::loadPreferences(*engine);
        engine->load(*scene::find(sceneName));
        frames(1);
    }
    void relaunchWithPrefs() {
        relaunch();
        attach();
    }
};

}  // namespace

TEST(Preferences, StoredTextsAreReadOrReportedWithoutLosingTheRest) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool vibration;
        int hints;
        bool logged;
    };
    const std::vector<Case> table = {
        {"nothing stored: a first start", std::nullopt, true, 0, false},
        {"both kept", R"({"vibration":false,"hintsRightAnswers":2})", false, 2, false},
        {"members in another order", R"({"hintsRightAnswers":3,"vibration":true})", true, 3, false},
        {"not JSON", "vibration=off", true, 0, true},
        {"not an object", "[false,2]", true, 0, true},
        {"an empty file", "", true, 0, true},
        {"vibration of the wrong kind", R"({"vibration":"no","hintsRightAnswers":1})", true, 1, true},
        {"a negative count", R"({"vibration":false,"hintsRightAnswers":-5})", false, 0, true},
        {"a count too large", R"({"vibration":false,"hintsRightAnswers":1e12})", false, 0, true},
        {"a record, a NUL byte and more", std::string(R"({"vibration":false})") + '\0' + "garbage", true, 0, true},
        {"nested a hundred thousand levels deep",
         R"({"vibration":false,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}", true, 0, true},
    };
    for (const Case& c : table) {
        engine::MemoryPrefsStore store;
        store.text = c.stored;
        WithPrefs g(store);
        EXPECT_EQ(state::Preferences.vibration, c.vibration) << c.name;
        EXPECT_EQ(state::Preferences.hintsRightAnswers, c.hints) << c.name;
        EXPECT_EQ(!g.logLines.empty(), c.logged) << c.name;
        EXPECT_EQ(store.writes, 0) << c.name << ": reading never writes";
        EXPECT_EQ(g.btns().VibrationOnImage->shown(), c.vibration) << c.name;
        EXPECT_EQ(g.btns().VibrationOffImage->shown(), !c.vibration) << c.name;
    }
}

TEST(Preferences, TheVibrationSwitchIsKeptApartFromTheProgressRecord) {
    engine::MemoryPrefsStore store;
    WithPrefs g(store);
    std::string recordBefore = g.btns().OnSave();
    ASSERT_TRUE(g.click("UI/Menu/settingsBtn"));
    ASSERT_TRUE(g.click("UI/SettingsPopUp/VibrationBtn"));
    EXPECT_FALSE(state::Preferences.vibration);
    EXPECT_TRUE(g.btns().VibrationOffImage->shown());
    EXPECT_FALSE(g.btns().VibrationOnImage->shown());
    ASSERT_EQ(store.writes, 1);
    EXPECT_EQ(nlohmann::json::parse(*store.text)["vibration"], false);
    // The progress record keeps its fields and their order.
    EXPECT_EQ(g.btns().OnSave(), recordBefore);
    EXPECT_EQ(g.btns().OnSave().find("ibration"), std::string::npos);

    g.relaunchWithPrefs();
    EXPECT_FALSE(state::Preferences.vibration);
    EXPECT_TRUE(g.btns().VibrationOffImage->shown());
    // The sound is not a kept preference: every start begins with it on.
    EXPECT_TRUE(state::Btns.SoundOn);
    ASSERT_TRUE(g.click("UI/Menu/settingsBtn"));
    ASSERT_TRUE(g.click("UI/SettingsPopUp/VibrationBtn"));
    EXPECT_TRUE(state::Preferences.vibration);
    EXPECT_EQ(nlohmann::json::parse(*store.text)["vibration"], true);
}

TEST(Preferences, AFailedWriteIsLoggedAndThePreferenceStillHolds) {
    engine::MemoryPrefsStore store;
    store.text = R"({"vibration":true,"hintsRightAnswers":1})";
    store.fail = true;
    WithPrefs g(store);
    ASSERT_TRUE(g.click("UI/Menu/settingsBtn"));
    ASSERT_TRUE(g.click("UI/SettingsPopUp/VibrationBtn"));
    EXPECT_FALSE(state::Preferences.vibration);
    ASSERT_EQ(g.logLines.size(), 1u);
    EXPECT_EQ(g.logLines[0], "the preferences could not be saved");
    EXPECT_EQ(*store.text, R"({"vibration":true,"hintsRightAnswers":1})");  // the old text kept
}

TEST(Preferences, MembersOfALaterVersionAreWrittenBackUnchanged) {
    engine::MemoryPrefsStore store;
    store.text = R"({"vibration":true,"music":"quiet","hintsRightAnswers":0,"volume":[1,2]})";
    WithPrefs g(store);
    state::Preferences.vibration = false;
    ASSERT_TRUE(state::savePreferences(*g.engine));
    EXPECT_EQ(*store.text,
              R"({"vibration":false,"hintsRightAnswers":0,"LearningMode":false,"QuestionClock":true,"music":"quiet","volume":[1,2]})");
}

// The learning mode's two switches: off and running as on a first start, read back as they
// were stored, a member of the wrong kind logged and left at its start value, and kept
// through a relaunch.
TEST(Preferences, TheLearningSwitchesAreKept) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool learning, clock, logged;
    };
    const std::vector<Case> table = {
        {"a first start", std::nullopt, false, true, false},
        {"an older record without them", R"({"vibration":true,"hintsRightAnswers":3})", false, true, false},
        {"both switched", R"({"LearningMode":true,"QuestionClock":false})", true, false, false},
        {"the mode alone", R"({"LearningMode":true})", true, true, false},
        {"the mode of the wrong kind", R"({"LearningMode":1,"QuestionClock":false})", false, false, true},
        {"the clock of the wrong kind", R"({"LearningMode":true,"QuestionClock":"off"})", true, true, true},
    };
    for (const Case& c : table) {
        engine::MemoryPrefsStore store;
        store.text = c.stored;
        WithPrefs g(store);
        EXPECT_EQ(state::Preferences.LearningMode, c.learning) << c.name;
        EXPECT_EQ(state::Preferences.QuestionClock, c.clock) << c.name;
        EXPECT_EQ(!g.logLines.empty(), c.logged) << c.name;
    }
    engine::MemoryPrefsStore store;
    WithPrefs g(store);
    state::Preferences.LearningMode = true;
    state::Preferences.QuestionClock = false;
    ASSERT_TRUE(state::savePreferences(*g.engine));
    g.relaunchWithPrefs();
    EXPECT_TRUE(state::Preferences.LearningMode);
    EXPECT_FALSE(state::Preferences.QuestionClock);
}

TEST(Preferences, TheFileSitsBesideTheSaveAndIsReplacedWhole) {
    TempDir dir;
    platform::FilePrefsStore store((dir.path / "deeper").string());
    EXPECT_FALSE(store.read().has_value());
    ASSERT_TRUE(store.write(R"({"vibration":false})"));
    EXPECT_EQ(store.path(), (dir.path / "deeper" / "prefs.json").string());
    EXPECT_EQ(*store.read(), R"({"vibration":false})");
    ASSERT_TRUE(store.write(R"({"vibration":true})"));
    EXPECT_EQ(*store.read(), R"({"vibration":true})");
    EXPECT_FALSE(std::filesystem::exists(store.path() + ".tmp"));
    // A folder that cannot be made: the write fails and says so; nothing is left behind.
    std::ofstream(dir.path / "file") << "x";
    platform::FilePrefsStore blocked((dir.path / "file" / "sub").string());
    EXPECT_FALSE(blocked.write("{}"));
}

// What may lie at prefs.json instead of our file: it is not opened if it is no regular file,
// not read past the cap, never written over, and said once in the log.
TEST(Preferences, AFileThatCannotBeUsedIsLeftAloneAndSaid) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        bool asRootToo;  // root reads a file whatever its mode
    };
    const std::vector<Case> table = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, true},
        {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, true},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, true},
        {"a link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, true},
        {"larger than the cap",
         [](const fs::path& f) {
             std::ofstream(f) << "{\"vibration\":false,\"x\":\"" << std::string(platform::FilePrefsStore::kMaxBytes, 'x')
                              << "\"}";
         },
         true},
        {"a file the player may not read",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"vibration":false})";
             fs::permissions(f, fs::perms::none);
         },
         false},
    };
    for (const Case& c : table) {
        if (!c.asRootToo && ::geteuid() == 0) continue;
        TempDir dir;
        fs::path file = dir.path / "prefs.json";
        c.make(file);
        auto kind = fs::symlink_status(file).type();
        platform::FilePrefsStore store(dir.path.string());
        fixture::GameProcess g("city-calm");
        std::vector<std::string> lines;
        g.engine->log().echo = [&](const std::string& l) { lines.push_back(l); };
        g.engine->setPrefsStore(&store);
        state::loadPreferences(*g.engine);  // returns: a pipe does not hang the launch
        EXPECT_TRUE(state::Preferences.vibration) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("the preferences could not be read"), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_FALSE(state::savePreferences(*g.engine)) << c.name << ": never written over";
        EXPECT_EQ(fs::symlink_status(file).type(), kind) << c.name;
        for (auto& e : fs::directory_iterator(dir.path))
            EXPECT_EQ(e.path(), file) << c.name << ": nothing left beside it";
    }
}

// Two copies of the game, or a temporary file left by anything, never share a name.
TEST(Preferences, AWriteTakesATemporaryFileOfItsOwn) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "prefs.json.tmp");
    platform::FilePrefsStore store(dir.path.string());
    EXPECT_FALSE(store.read().has_value());
    EXPECT_EQ(store.readProblem(), "");
    ASSERT_TRUE(store.write(R"({"vibration":false})"));
    EXPECT_EQ(*store.read(), R"({"vibration":false})");
}

TEST(Preferences, AReplaysStateHashDoesNotDependOnThem) {
    // A replay does not carry the player's preferences, so its end state must not either.
    engine::MemoryPrefsStore store;
    WithPrefs g(store);
    std::string before = sim::stateHash(*g.engine);
    state::Preferences.vibration = false;
    state::Preferences.hintsRightAnswers = 3;
    EXPECT_EQ(sim::stateHash(*g.engine), before);
}

// A preferences file one byte under the cap, or at it, grown by a toggle: what this version
// does not know goes first when the text would pass the cap, so the file stays one the next
// launch reads.
TEST(Preferences, AFileAtTheCapStaysReadableAfterAToggle) {
    namespace fs = std::filesystem;
    for (std::size_t size : {platform::FilePrefsStore::kMaxBytes - 1, platform::FilePrefsStore::kMaxBytes}) {
        TempDir dir;
        // A record as this version writes it, with every member it knows.
        std::string start = R"({"vibration":true,"hintsRightAnswers":3,"LearningMode":false,"QuestionClock":true,"later":")";
        std::string text = start + std::string(size - start.size() - 2, 'x') + "\"}";
        ASSERT_EQ(text.size(), size);
        std::ofstream(dir.path / "prefs.json", std::ios::binary) << text;
        for (bool vibration : {true, false}) {
            platform::FilePrefsStore store(dir.path.string());
            fixture::GameProcess g("city-calm");
            g.engine->setPrefsStore(&store);
            state::loadPreferences(*g.engine);
            EXPECT_EQ(state::Preferences.vibration, vibration) << size;
            EXPECT_EQ(state::Preferences.hintsRightAnswers, 3) << size;
            if (!vibration) break;
            // The vibration switch off: "true" becomes "false", a byte more.
            state::Preferences.vibration = false;
            EXPECT_TRUE(state::savePreferences(*g.engine)) << size;
            EXPECT_LE(fs::file_size(dir.path / "prefs.json"), platform::FilePrefsStore::kMaxBytes) << size;
        }
        EXPECT_EQ(fs::file_size(dir.path / "prefs.json") > 1000, size < platform::FilePrefsStore::kMaxBytes)
            << size << ": the member of a later version is kept while it fits";
    }
}
