// The interface's own rules, as a child meets them: one pop-up at a time, a pause control
// that cannot be pressed twice, clicks whose effects start in the next frame, first-run
// hints, the end screen's reason and missed sum, and the grown-up's check before a link.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "GameProcess.h"
#include "TempDir.h"
#include "game/questions/MainPlayer.h"
#include "game/run/MovmentBtns.h"
#include "game/state/Preferences.h"
#include "platform/KeySwipes.h"
#include "scene/Interface.h"
#include "shared/Simulator.h"

using fixture::GameProcess;

namespace {

struct Child : GameProcess {
    std::vector<std::string> links;
    explicit Child(const char* scene = "city-calm") : GameProcess(scene) {
        engine->linkOpener = [this](const std::string& u) {
            links.push_back(u);
            return true;
        };
        frames(1);
    }
    bool up(const std::string& path) { return at(path).active(); }
    MainPlayer& player() { return *gameplay().runner()->get<MainPlayer>(); }
    bool startRun() { return tap("UI/Menu/MainMenuBtns/PlayBtn") && tap("UI/PlayPopUp/StartBtn"); }
    bool toQuestion() {
        return until([&] { return state::Gameplay.QustionTime && up("UI/Run/QustionPopUp"); }, 30);
    }
    std::string side(bool truly) {
        bool rightIsTrue = player().RightSentence->text == player().TrueQustion;
        return rightIsTrue == truly ? "UI/Run/QustionPopUp/RightAnswerBtn"
                                    : "UI/Run/QustionPopUp/LeftAnswerBtn";
    }
};

}  // namespace

TEST(OnePopUpAtATime, WhatLiesBehindAnOpenPopUpTakesNoTap) {
    struct Case {
        const char* opener;
        std::vector<const char*> behind;
    };
    const std::vector<Case> table = {
        {"UI/Menu/MainMenuBtns/PlayBtn",
         {"UI/Menu/MainMenuBtns/ShopBtn", "UI/Menu/StatsBtn", "UI/Menu/settingsBtn"}},
        {"UI/Menu/MainMenuBtns/ShopBtn",
         {"UI/Menu/MainMenuBtns/PlayBtn", "UI/Menu/MainMenuBtns/DifficultyBtn"}},
        {"UI/Menu/StatsBtn",
         {"UI/Menu/settingsBtn", "UI/Menu/MainMenuBtns/PlayBtn", "UI/Menu/MainMenuBtns/FreeCoinsBtn"}},
        {"UI/Menu/settingsBtn", {"UI/Menu/StatsBtn", "UI/Menu/MainMenuBtns/ShopBtn"}},
        {"UI/Menu/MainMenuBtns/DifficultyBtn",
         {"UI/Menu/MainMenuBtns/PlayBtn", "UI/Menu/MainMenuBtns/ShopBtn"}},
    };
    for (const Case& c : table) {
        Child u;
        ASSERT_TRUE(u.tap(c.opener)) << c.opener;
        for (const char* b : c.behind)
            EXPECT_FALSE(u.tap(b)) << b << " took a tap behind the pop-up of " << c.opener;
    }
    // The tap that started it all: Play, then Avatars, then Run! cannot stack the shop
    // under a run any more.
    Child u;
    ASSERT_TRUE(u.tap("UI/Menu/MainMenuBtns/PlayBtn"));
    EXPECT_FALSE(u.tap("UI/Menu/MainMenuBtns/ShopBtn"));
    ASSERT_TRUE(u.tap("UI/PlayPopUp/StartBtn"));
    EXPECT_FALSE(u.up("UI/ShopPopUp"));
}

TEST(OnePopUpAtATime, TheRunStartClosesEveryMenuPopUp) {
    Child u;
    // However they were opened (a script, a slip of the scene), none survives the start.
    for (const char* p : {"UI/ShopPopUp", "UI/StatsPopUp", "UI/SettingsPopUp", "UI/DifficultyPopUp",
                          "UI/MixPopUp", "UI/ParentalGate", "UI/PlayPopUp"})
        u.at(p).setShown(true);
    u.at("UI/PlayPopUp/StartBtn").get<engine::Button>()->invoke();
    u.frames(2);
    for (const char* p : {"UI/ShopPopUp", "UI/StatsPopUp", "UI/SettingsPopUp", "UI/DifficultyPopUp",
                          "UI/MixPopUp", "UI/ParentalGate", "UI/PlayPopUp"})
        EXPECT_FALSE(u.up(p)) << p;
    EXPECT_TRUE(u.gameplay().runner()->active());
    EXPECT_TRUE(u.gameplay().runner()->find("GameCamera")->active());
}

TEST(PauseControl, OfferedOnlyWhileAPauseCanMeanSomething) {
    Child u;
    EXPECT_FALSE(u.up("UI/Run/PauseBtn")) << "no pause in the menu";
    ASSERT_TRUE(u.startRun());
    u.frames(30);
    ASSERT_TRUE(u.up("UI/Run/PauseBtn"));
    ASSERT_TRUE(u.tap("UI/Run/PauseBtn"));
    EXPECT_TRUE(u.up("UI/Run/PausePopUp"));
    // Pressed again (a second tap, the Escape key's click): nothing, so Continue brings the
    // run back at its speed.
    EXPECT_FALSE(u.tap("UI/Run/PauseBtn"));
    EXPECT_FALSE(u.at("UI/Run/PauseBtn").get<engine::Button>()->click());
    EXPECT_EQ(state::Gameplay.PauseMovmentSpeed, 5.0f);
    ASSERT_TRUE(u.tap("UI/Run/PausePopUp/ContinueBtn"));
    u.frames(1);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 5.0f);
    EXPECT_TRUE(u.up("UI/Run/PauseBtn"));

    // The pause pop-up lies above the question and keeps its answers from taps.
    ASSERT_TRUE(u.toQuestion());
    ASSERT_TRUE(u.tap("UI/Run/PauseBtn"));
    EXPECT_FALSE(u.tap(u.side(true)));
    EXPECT_TRUE(state::Gameplay.QustionTime);
    ASSERT_TRUE(u.tap("UI/Run/PausePopUp/ContinueBtn"));
    ASSERT_TRUE(u.tap(u.side(false)));
    ASSERT_TRUE(u.until([&] { return u.up("UI/Run/LastChancePopUp"); }, 5));
    u.frames(1);
    EXPECT_FALSE(u.up("UI/Run/PauseBtn")) << "no pause under the last chance";
    ASSERT_TRUE(u.tap("UI/Run/LastChancePopUp/GiveUpBtn"));
    ASSERT_TRUE(u.until([&] { return u.up("UI/Run/LoseScreenPopUp"); }, 3));
    u.frames(1);
    EXPECT_FALSE(u.up("UI/Run/PauseBtn")) << "no pause on the end screen";
}

TEST(ClickTiming, AClicksEffectsReachTheGameFromTheNextFrame) {
    Child u;
    ASSERT_TRUE(u.tap("UI/Menu/MainMenuBtns/PlayBtn"));
    // The start tap: its requests are read by the runner in the frame after the release.
    ASSERT_TRUE(u.tap("UI/PlayPopUp/StartBtn"));
    EXPECT_TRUE(state::MainPlayer.GameStartedStartLevelCoroutine);
    engine::Vec3 at = u.gameplay().runner()->position();
    u.frames(1);
    EXPECT_FALSE(state::MainPlayer.GameStartedStartLevelCoroutine);
    EXPECT_GT(u.gameplay().runner()->position().x, at.x) << "runs from the next frame";

    ASSERT_TRUE(u.toQuestion());
    u.frames(15);  // the answers take a tap once they have been up a quarter of a second
    // An answer: the runner stands in the frame of the release and runs on from the next.
    engine::Object& b = u.at(u.side(true));
    engine::ScreenRect r = engine::UiEvents::screenRect(b);
    u.engine->pointer().queue({engine::PointerEvent::Down, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
    u.frames(1);
    engine::Vec3 before = u.gameplay().runner()->position();
    u.engine->pointer().queue({engine::PointerEvent::Up, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
    u.frames(1);
    EXPECT_FALSE(state::Gameplay.QustionTime) << "answered in the frame of the release";
    engine::Vec3 release = u.gameplay().runner()->position();
    EXPECT_EQ(release.x, before.x);
    EXPECT_EQ(release.z, before.z);
    u.frames(1);
    engine::Vec3 next = u.gameplay().runner()->position();
    EXPECT_TRUE(next.x != release.x || next.z != release.z) << "runs on from the next frame";
}

TEST(FirstRunHints, ShownUntilThreeRightAnswersAndRememberedAcrossLaunches) {
    engine::MemoryPrefsStore prefs;
    auto attach = [&](Child& u) {
        u.engine->setPrefsStore(&prefs);
        state::loadPreferences(*u.engine);
    };
    Child u;
    attach(u);
    ASSERT_TRUE(u.startRun());
    u.frames(30);
    EXPECT_TRUE(u.up("UI/Run/Hints/LaneHint"));
    EXPECT_TRUE(u.up("UI/Run/Hints/JumpHint"));
    EXPECT_FALSE(u.up("UI/Run/Hints/TapHint"));
    for (int right = 0; right < 3; ++right) {
        ASSERT_TRUE(u.toQuestion());
        EXPECT_TRUE(u.up("UI/Run/Hints/TapHint")) << right;
        EXPECT_FALSE(u.up("UI/Run/Hints/LaneHint")) << right;
        ASSERT_TRUE(u.tap(u.side(true)));
        ASSERT_TRUE(u.until([&] { return state::Btns.MainStatsCorrectAnswers == right + 1; }, 5));
        u.frames(1);
        EXPECT_EQ(state::Preferences.hintsRightAnswers, right + 1);
    }
    EXPECT_FALSE(u.up("UI/Run/Hints/LaneHint"));
    // The count reaches the file at the next save point, not in a frame of the run.
    EXPECT_EQ(prefs.writes, 0);
    u.engine->background();
    ASSERT_TRUE(prefs.text.has_value());
    EXPECT_NE(prefs.text->find("\"hintsRightAnswers\":3"), std::string::npos);
    int writes = prefs.writes;
    EXPECT_EQ(writes, 1);
    ASSERT_TRUE(u.toQuestion());
    EXPECT_FALSE(u.up("UI/Run/Hints/TapHint"));
    // A new process remembers: no hints, and nothing more is written.
    u.relaunch();
    attach(u);
    u.frames(1);
    ASSERT_TRUE(u.startRun());
    u.frames(30);
    EXPECT_FALSE(u.up("UI/Run/Hints/LaneHint"));
    ASSERT_TRUE(u.toQuestion());
    EXPECT_FALSE(u.up("UI/Run/Hints/TapHint"));
    EXPECT_EQ(prefs.writes, writes);
}

TEST(EndScreen, SaysWhyTheRunEndedAndTheSumThatWasMissed) {
    struct Case {
        std::int32_t reason;
        const char* missed;
        const char* says;
    };
    const std::vector<Case> table = {
        {1, "8 + 7 = 15", "Wrong turn"},     {2, "12 x 3 = 36", "Time's up"}, {3, "", "You gave up"},
        {3, "9 - 4 = 5", "You gave up"},  // given up after a wrong turn: the turn's sum
        {4, "", "Crashed into an obstacle"},
    };
    for (const Case& c : table) {
        Child u;
        ASSERT_TRUE(u.startRun());
        u.frames(2);
        state::MainPlayer.RunEndReason = c.reason;
        state::MainPlayer.MissedQuestion = c.missed;
        u.at("UI/Run/LoseScreenPopUp").setShown(true);
        u.frames(1);
        EXPECT_EQ(u.text("UI/Run/LoseScreenPopUp/EndReason"), c.says);
        bool missed = *c.missed != 0;
        EXPECT_EQ(u.up("UI/Run/LoseScreenPopUp/Missed"), missed) << c.says;
        if (missed) EXPECT_EQ(u.text("UI/Run/LoseScreenPopUp/Missed/Card/MissedQuestion"), c.missed);
    }
    // Reached by play: a question left to run out names its true sentence.
    Child u;
    ASSERT_TRUE(u.startRun());
    ASSERT_TRUE(u.toQuestion());
    std::string truth = u.player().TrueQustion;
    ASSERT_TRUE(u.until([&] { return u.up("UI/Run/LoseScreenPopUp"); }, 10));
    u.frames(1);
    EXPECT_EQ(u.text("UI/Run/LoseScreenPopUp/EndReason"), "Time's up");
    EXPECT_EQ(u.text("UI/Run/LoseScreenPopUp/Missed/Card/MissedQuestion"), truth);
}

TEST(ParentalGate, OnlyTheRightProductOpensTheLink) {
    Child u;
    ASSERT_TRUE(u.tap("UI/Menu/settingsBtn"));
    ASSERT_TRUE(u.tap("UI/SettingsPopUp/RateUsBtn"));
    ASSERT_TRUE(u.up("UI/ParentalGate"));
    EXPECT_TRUE(u.links.empty());
    auto* gate = u.at("UI/ParentalGate").get<scene::ParentalGate>();
    int first = gate->answer();
    EXPECT_GE(first, 144);  // beyond every times table of the game's own questions
    // A child's guess: a new question, no link.
    ASSERT_TRUE(u.tap("UI/ParentalGate/Key7"));
    ASSERT_TRUE(u.tap("UI/ParentalGate/OkBtn"));
    EXPECT_TRUE(u.links.empty());
    EXPECT_TRUE(u.up("UI/ParentalGate"));
    EXPECT_EQ(u.text("UI/ParentalGate/Message"), "Not quite. Ask a grown-up!");
    EXPECT_EQ(u.text("UI/ParentalGate/EntryBox/Entry"), "_");
    // Cancel: no link, back to the settings.
    ASSERT_TRUE(u.tap("UI/ParentalGate/CancelBtn"));
    EXPECT_TRUE(u.links.empty());
    EXPECT_TRUE(u.up("UI/SettingsPopUp"));
    // The grown-up's answer, with a slip cleared first.
    ASSERT_TRUE(u.tap("UI/SettingsPopUp/PrivacyBtn"));
    ASSERT_TRUE(u.tap("UI/ParentalGate/Key9"));
    ASSERT_TRUE(u.tap("UI/ParentalGate/ClearBtn"));
    for (char d : std::to_string(gate->answer())) ASSERT_TRUE(u.tap(std::string("UI/ParentalGate/Key") + d));
    ASSERT_TRUE(u.tap("UI/ParentalGate/OkBtn"));
    EXPECT_EQ(u.links, std::vector<std::string>{u.btns().PrivacyLink});
    EXPECT_FALSE(u.up("UI/ParentalGate"));
}

TEST(ChoiceMarks, TheChosenKindAndDifficultyCarryACheckMarkBesidesTheirTint) {
    Child u;
    ASSERT_TRUE(u.tap("UI/Menu/MainMenuBtns/DifficultyBtn"));
    EXPECT_FALSE(u.up("UI/DifficultyPopUp/MixBtn/Check"));
    ASSERT_TRUE(u.tap("UI/DifficultyPopUp/MixBtn"));
    EXPECT_TRUE(u.up("UI/DifficultyPopUp/MixBtn/Check"));
    EXPECT_TRUE(u.up("UI/MixPopUp/MixEasyBtn/Check"));
    ASSERT_TRUE(u.tap("UI/MixPopUp/MixHardBtn"));
    EXPECT_FALSE(u.up("UI/MixPopUp/MixEasyBtn/Check"));
    EXPECT_TRUE(u.up("UI/MixPopUp/MixHardBtn/Check"));
    ASSERT_TRUE(u.tap("UI/MixPopUp/CloseBtn"));
    ASSERT_TRUE(u.tap("UI/DifficultyPopUp/PlusAndMinusBtn"));
    EXPECT_FALSE(u.up("UI/DifficultyPopUp/MixBtn/Check"));
    EXPECT_TRUE(u.up("UI/DifficultyPopUp/PlusAndMinusBtn/Check"));
}

TEST(Shop, CountsTheAvatarsAndSaysYourRunnerOnlyUnderTheOneInUse) {
    Child u;
    ASSERT_TRUE(u.tap("UI/Menu/MainMenuBtns/ShopBtn"));
    EXPECT_EQ(u.text("UI/ShopPopUp/Counter"), "1 of 18");
    EXPECT_TRUE(u.up("UI/ShopPopUp/YourRunner"));
    EXPECT_FALSE(u.up("UI/Menu")) << "the menu is put away while the shop is browsed";
    ASSERT_TRUE(u.tap("UI/ShopPopUp/LeftArrowBtn"));
    EXPECT_EQ(u.text("UI/ShopPopUp/Counter"), "18 of 18");
    EXPECT_FALSE(u.up("UI/ShopPopUp/YourRunner"));
    EXPECT_EQ(u.text("UI/ShopPopUp/BuyBtn/BuyCharecterValueText"), "200,000 $");
    ASSERT_TRUE(u.tap("UI/ShopPopUp/CloseBtn"));
    // Back on the menu the browsed avatar still stands in the lobby, and is not called yours.
    EXPECT_TRUE(u.up("UI/Menu"));
    EXPECT_FALSE(u.up("UI/Menu/AvatarPanel/Hint"));
}

TEST(ProgramMessages, TheProgramThatRunsTheScriptNamesItself) {
    TempDir dir;
    for (const char* program : {"numberstreet-sim", "numberstreet"}) {
        std::ostringstream out, err;
        sim::Options o;
        o.saveDir = dir.path.string();
        o.program = program;
        sim::Simulator s(o, out, err);
        EXPECT_EQ(s.runLine("no-such-command", 3), sim::Simulator::kError);
        EXPECT_EQ(err.str(), std::string(program) + ": line 3: unknown command 'no-such-command'\n");
    }
}

TEST(PauseControl, TheEscapeKeyPausesAndGoesOnOnlyWhereAFingerCould) {
    Child u;
    platform::KeySwipes keys;
    ASSERT_TRUE(u.startRun());
    ASSERT_TRUE(u.toQuestion());
    keys.press(*u.engine, platform::KeySwipes::Key::Escape);
    EXPECT_TRUE(u.up("UI/Run/PausePopUp"));
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
    // The question's clock stands while paused: no end screen comes over the pause pop-up.
    float bar = u.at("UI/Run/QustionPopUp/QustionsSlider").get<engine::Slider>()->value();
    EXPECT_FALSE(u.until([&] { return u.up("UI/Run/LoseScreenPopUp"); }, 10));
    EXPECT_EQ(u.at("UI/Run/QustionPopUp/QustionsSlider").get<engine::Slider>()->value(), bar);
    keys.press(*u.engine, platform::KeySwipes::Key::Escape);  // goes on
    u.frames(1);
    EXPECT_FALSE(u.up("UI/Run/PausePopUp"));
    // Left to run out, the question ends the run; under the end screen the key pauses nothing.
    ASSERT_TRUE(u.until([&] { return u.up("UI/Run/LoseScreenPopUp"); }, 10));
    u.frames(30);
    keys.press(*u.engine, platform::KeySwipes::Key::Escape);
    u.frames(1);
    EXPECT_FALSE(u.up("UI/Run/PausePopUp"));
}

TEST(PauseControl, GoingToTheBackgroundPausesARunnerOnItsWay) {
    Child u;
    platform::KeySwipes keys;
    // In the menu there is nothing to pause.
    keys.pauseForBackground(*u.engine);
    u.frames(2);
    EXPECT_FALSE(u.up("UI/Run/PausePopUp"));
    // A runner on its way is paused, and a second going away keeps it paused.
    ASSERT_TRUE(u.startRun());
    u.frames(60);
    ASSERT_GT(state::Gameplay.avatarMovmantSpeed, 0.0f);
    for (int twice = 0; twice < 2; ++twice) {
        keys.pauseForBackground(*u.engine);
        u.frames(2);
        EXPECT_TRUE(u.up("UI/Run/PausePopUp"));
        EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
    }
    ASSERT_TRUE(u.tap("UI/Run/PausePopUp/ContinueBtn"));
    u.frames(2);
    EXPECT_GT(state::Gameplay.avatarMovmantSpeed, 0.0f);
    // A question is paused too: its clock stands and its sums are put away until Continue.
    ASSERT_TRUE(u.toQuestion());
    keys.pauseForBackground(*u.engine);
    u.frames(2);
    EXPECT_TRUE(u.up("UI/Run/PausePopUp"));
    EXPECT_FALSE(u.up("UI/Run/QustionPopUp/LeftAnswerBtn"));
    EXPECT_FALSE(u.up("UI/Run/QustionPopUp/RightAnswerBtn"));
    float bar = u.at("UI/Run/QustionPopUp/QustionsSlider").get<engine::Slider>()->value();
    u.frames(600);
    EXPECT_EQ(u.at("UI/Run/QustionPopUp/QustionsSlider").get<engine::Slider>()->value(), bar);
    EXPECT_FALSE(u.up("UI/Run/LoseScreenPopUp"));
}

TEST(KeySwipes, TheArrowKeysAndSpaceTapNoControlThatLiesInTheMiddle) {
    // A key swipes from the middle of the screen, where the start control, a choice of sums
    // or the revival's advertisement may lie: a press and a release on one control is a tap.
    struct Case {
        const char* screen;
        std::vector<const char*> taps;  // how the child got there
        const char* topPopUp;           // still up, untouched, after the key
    };
    const std::vector<Case> table = {
        {"the play pop-up", {"UI/Menu/MainMenuBtns/PlayBtn"}, "UI/PlayPopUp"},
        {"the kinds of sums", {"UI/Menu/MainMenuBtns/DifficultyBtn"}, "UI/DifficultyPopUp"},
        {"the plus and minus levels",
         {"UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/PlusAndMinusBtn"},
         "UI/PlusAndMinusBtnPopUp"},
        {"the mix levels", {"UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/MixBtn"}, "UI/MixPopUp"},
    };
    using K = platform::KeySwipes::Key;
    for (const Case& c : table)
        for (K key : {K::Left, K::Right, K::Up, K::Space}) {
            Child u;
            for (const char* t : c.taps) ASSERT_TRUE(u.tap(t)) << c.screen << " " << t;
            const auto& m = state::MainPlayer;
            auto choice = [&] {
                return std::vector<std::int32_t>{m.GamplayChoose, m.GamplayPlusAndMinusMax, m.GamplayDoubleAndDivideMax,
                                                 m.GamplayPresentageMax, m.MixDifficulty};
            };
            auto before = choice();
            platform::KeySwipes keys;
            keys.press(*u.engine, key);
            for (int f = 0; f < 3; ++f) {
                keys.beforeFrame(*u.engine);
                u.frames(1);
            }
            EXPECT_TRUE(u.up(c.topPopUp)) << c.screen << ", key " << int(key);
            EXPECT_TRUE(state::Btns.MainStatsRuns == 0 && u.btns().GamplayOnOrOff) << c.screen << ": a run started";
            EXPECT_EQ(choice(), before) << c.screen << ", key " << int(key) << ": a choice was made";
        }
    // The last chance: the key does not watch the advertisement for the child.
    for (K key : {K::Left, K::Right}) {
        Child u;
        ASSERT_TRUE(u.startRun());
        ASSERT_TRUE(u.toQuestion());
        ASSERT_TRUE(u.tap(u.side(false)));
        ASSERT_TRUE(u.until([&] { return u.up("UI/Run/LastChancePopUp"); }, 5));
        platform::KeySwipes keys;
        keys.press(*u.engine, key);
        for (int f = 0; f < 3; ++f) {
            keys.beforeFrame(*u.engine);
            u.frames(1);
        }
        EXPECT_FALSE(u.engine->suspended()) << "an advertisement came up, key " << int(key);
    }
    // In a run the keys still swipe.
    Child u;
    ASSERT_TRUE(u.startRun());
    u.frames(30);
    platform::KeySwipes keys;
    keys.press(*u.engine, K::Right);
    keys.beforeFrame(*u.engine);
    u.frames(1);
    keys.beforeFrame(*u.engine);
    u.frames(1);
    EXPECT_TRUE(state::MovmentBtns.MoveRightNow || u.gameplay().runner()->position().z != 0) << "no lane change";
}

// The arrow keys and space stand for swipes on the street: under a pop-up they press
// nothing, however wide its controls (a key's swipe pressed the screen's middle and let go
// within the same wide control: the play pop-up's Run! started a run, the pause pop-up's
// Continue went on).
TEST(PauseControl, SwipeKeysPressNoControlOfAPopUp) {
    using K = platform::KeySwipes::Key;
    const std::pair<int, int> screens[] = {{1080, 1920}, {1920, 1080}, {1280, 720}, {720, 1600}};
    const char* openers[] = {"UI/Menu/MainMenuBtns/PlayBtn", "UI/Menu/MainMenuBtns/ShopBtn", "UI/Menu/StatsBtn",
                             "UI/Menu/settingsBtn", "UI/Menu/MainMenuBtns/DifficultyBtn", "pause"};
    auto shown = [](engine::Engine& e) {
        std::vector<std::string> out;
        for (const auto& o : e.objects())
            if (o->active() && o->path().rfind("UI/", 0) == 0) out.push_back(o->path());
        return out;
    };
    for (auto [w, h] : screens)
        for (const char* opener : openers) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + opener);
            Child u;
            u.engine->setScreenSize(w, h);
            u.frames(1);
            platform::KeySwipes keys;
            if (std::string(opener) == "pause") {
                ASSERT_TRUE(u.startRun());
                u.frames(30);
                keys.press(*u.engine, K::Escape);
                u.frames(2);
                ASSERT_TRUE(u.up("UI/Run/PausePopUp"));
            } else {
                ASSERT_TRUE(u.tap(opener));
                u.frames(2);
            }
            const std::vector<std::string> before = shown(*u.engine);
            for (K k : {K::Left, K::Right, K::Up, K::Space}) {
                keys.press(*u.engine, k);
                for (int i = 0; i < 3; ++i) {
                    keys.beforeFrame(*u.engine);
                    u.frames(1);
                }
                EXPECT_EQ(shown(*u.engine), before) << "after key " << static_cast<int>(k);
            }
        }
    // On the street the same keys still change lanes, on every screen.
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " a run");
        Child u;
        u.engine->setScreenSize(w, h);
        u.frames(1);
        ASSERT_TRUE(u.startRun());
        u.frames(30);
        auto* moves = u.at("UI/Run/MovmentBtns").get<MovmentBtns>();
        ASSERT_NE(moves, nullptr);
        ASSERT_EQ(moves->EnableMovingRight, 1);
        platform::KeySwipes keys;
        keys.press(*u.engine, K::Right);
        for (int i = 0; i < 3; ++i) {
            keys.beforeFrame(*u.engine);
            u.frames(1);
        }
        EXPECT_EQ(moves->EnableMovingRight, 2);
    }
}
