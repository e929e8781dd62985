// The player's preferences: kept in a record of their own beside the saved progress,
// read at launch, written when they change, and never mixed into the progress record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "TempDir.h"
#include "game/state/Preferences.h"
#include "platform/FilePrefsStore.h"
#include "sim/Replay.h"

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
    EXPECT_EQ(*store.text, R"({"vibration":false,"hintsRightAnswers":0,"music":"quiet","volume":[1,2]})");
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

TEST(Preferences, AReplaysStateHashDoesNotDependOnThem) {
    // A replay does not carry the player's preferences, so its end state must not either.
    engine::MemoryPrefsStore store;
    WithPrefs g(store);
    std::string before = sim::stateHash(*g.engine);
    state::Preferences.vibration = false;
    state::Preferences.hintsRightAnswers = 3;
    EXPECT_EQ(sim::stateHash(*g.engine), before);
}
