// The settings file: the suite runs with the game's own file, and a missing or malformed
// file is refused with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "scene/Settings.h"

namespace {
// Every test of the suite sees the settings the game ships with.
struct GameSettingsEnvironment : ::testing::Environment {
    void SetUp() override {
        scene::GameSettings s;
        std::string problem;
        ASSERT_TRUE(scene::loadSettings(NS_SETTINGS_FILE, s, problem)) << problem;
        scene::setSettings(s);
    }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GameSettingsEnvironment);
}  // namespace

TEST(SettingsFile, TheShippedFileHoldsEveryIdentifierAndTheLinks) {
    const auto& s = scene::settings();
    EXPECT_EQ(s.privacyLink.rfind("https://", 0), 0u);
    EXPECT_FALSE(s.googleRewardedAndroid.empty());
    EXPECT_NE(s.googleRewardedAndroid.find('/'), std::string::npos);
    EXPECT_FALSE(s.placementAndroidGameId.empty());
    EXPECT_DOUBLE_EQ(s.adLoadDelay, 0.5);
}

TEST(SettingsFile, MissingOrMalformedFilesAreRefusedWithTheReason) {
    struct Case {
        const char* text;  // nullptr: no file at all
        const char* reason;
    };
    for (Case c : {Case{nullptr, "cannot be read"}, Case{"{oops", "not a JSON object"},
                   Case{R"({"privacyLink": 3})", "privacyLink"},
                   Case{R"({"privacyLink":"file:///x","storeLink":"https://a","google":{"rewardedAdUnitAndroid":"a",
                   "interstitialAdUnitAndroid":"a","rewardedAdUnitIos":"a","interstitialAdUnitIos":"a"},"placement":
                   {"androidGameId":"1","iOsGameId":"2","bannerGameId":"3","testMode":true},"adLoadDelay":0.5})",
                        "http or https"}}) {
        std::string path = ::testing::TempDir() + "settings-case.json";
        std::remove(path.c_str());
        if (c.text) std::ofstream(path) << c.text;
        scene::GameSettings s;
        std::string problem;
        EXPECT_FALSE(scene::loadSettings(path, s, problem));
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
}
