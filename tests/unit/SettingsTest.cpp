// The settings file: the suite runs with the game's own file, and a missing or malformed
// file is refused with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "scene/Settings.h"

namespace {
// Every test of the suite sees the settings the game ships with.
struct GameSettingsEnvironment : ::testing::Environment {
    void SetUp() override {
        scene::GameSettings s;
        std::string problem;
        // A fatal failure here returns before setSettings, and googletest then runs none of the
        // tests, so no test sees settings that failed to load.
        ASSERT_TRUE(scene::loadSettings(NS_SETTINGS_FILE, s, problem)) << problem;
        scene::setSettings(s);
    }
};
// The initializer registers the environment before main runs. googletest takes ownership of the
// object, so nothing here may delete it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GameSettingsEnvironment);
}  // namespace

TEST(SettingsFile, TheShippedFileHoldsEveryIdentifierAndTheLinks) {
    const auto& s = scene::settings();
    // Searching backwards from position 0 can match only at the start, so 0 means the link begins
    // with https.
    EXPECT_EQ(s.privacyLink.rfind("https://", 0), 0u);
    EXPECT_FALSE(s.googleRewardedAndroid.empty());
    EXPECT_NE(s.googleRewardedAndroid.find('/'), std::string::npos);
    EXPECT_FALSE(s.placementAndroidGameId.empty());
    EXPECT_DOUBLE_EQ(s.adLoadDelay, 0.5);
}

TEST(SettingsFile, MissingOrMalformedFilesAreRefusedWithTheReason) {
    struct Case {
        const char* text;  // nullptr: no file at all
        // A fragment to be found somewhere in the message, not the whole text.
        const char* reason;
    };
    // The last case fills in the other fields too, so that the link's scheme is what gets it
    // refused.
    for (Case c : {Case{nullptr, "cannot be read"}, Case{"{oops", "not a JSON object"},
                   Case{R"({"privacyLink": 3})", "privacyLink"},
                   Case{R"({"privacyLink":"file:///x","storeLink":"https://a","google":{"rewardedAdUnitAndroid":"a",
                   "interstitialAdUnitAndroid":"a","rewardedAdUnitIos":"a","interstitialAdUnitIos":"a"},"placement":
                   {"androidGameId":"1","iOsGameId":"2","bannerGameId":"3","testMode":true},"adLoadDelay":0.5})",
                        "http or https"}}) {
        std::string path = ::testing::TempDir() + "settings-case.json";
        // The cases share one path; without this the nullptr case could read a file left by an
        // earlier run.
        std::remove(path.c_str());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // loadSettings opens it.
        if (c.text) std::ofstream(path) << c.text;
        scene::GameSettings s;
        std::string problem;
        EXPECT_FALSE(scene::loadSettings(path, s, problem));
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
}

// Hostile settings files stop the launch with the reason, quickly and without a crash.
TEST(SettingsFile, HostileFilesAreRefusedUnreadOrWithTheReason) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "settings-hostile";
    // Clears what an interrupted run left, since create_symlink throws when its path already
    // exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ifstream shipped(NS_SETTINGS_FILE, std::ios::binary);
    std::stringstream good;
    good << shipped.rdbuf();
    struct Case {
        // Also the file's name inside the folder, so it must be unique and hold no slash.
        const char* name;
        std::function<void(const fs::path&)> make;
        // nullptr: the file must load.
        const char* reason;
    };
    // The brackets balance and come to about 200 KB, so neither broken syntax nor the size cap can
    // be the reason for refusal.
    std::string nested = std::string("{\"google\":") + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const Case& c : {
             Case{"nested 100,000 levels", [&](const fs::path& p) { std::ofstream(p) << nested; }, "nests deeper"},
             // The parser would stop at the NUL and take the good settings before it.
             Case{"good settings, a NUL byte and more",
                  [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << good.str() << '\0' << "{\"x\":"; },
                  "holds a NUL byte"},
             Case{"over the cap",
                  [&](const fs::path& p) {
                      // Trailing spaces are valid JSON, so only the size is wrong: the cap plus
                      // the shipped file's own length.
                      std::ofstream(p) << good.str() << std::string(scene::kSettingsMaxBytes, ' ');
                  },
                  "larger than 1 MB"},
             Case{"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a file"},
             Case{"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a file"},
             Case{"just within the cap",
                  [&](const fs::path& p) {
                      std::string t = good.str();
                      // Fills the file to exactly the cap, which must still load. The shipped text
                      // must not be longer than the cap, or the unsigned subtraction wraps.
                      std::ofstream(p) << t << std::string(scene::kSettingsMaxBytes - t.size(), ' ');
                  },
                  nullptr},
         }) {
        fs::path p = dir / c.name;
        c.make(p);
        scene::GameSettings s;
        std::string problem;
        bool ok = scene::loadSettings(p.string(), s, problem);
        if (!c.reason) {
            EXPECT_TRUE(ok) << c.name << ": " << problem;
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.name << ": " << problem;
    }
    fs::remove_all(dir);
}
