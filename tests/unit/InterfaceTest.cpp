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
#include "platform/Background.h"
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
        bool rightIsTrue = player().RightSentence->text() == player().TrueQustion;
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
    platform::goToBackground(*u.engine);
    u.frames(2);
    EXPECT_FALSE(u.up("UI/Run/PausePopUp"));
    // A runner on its way is paused, and a second going away keeps it paused.
    ASSERT_TRUE(u.startRun());
    u.frames(60);
    ASSERT_GT(state::Gameplay.avatarMovmantSpeed, 0.0f);
    for (int twice = 0; twice < 2; ++twice) {
        platform::goToBackground(*u.engine);
        u.frames(2);
        EXPECT_TRUE(u.up("UI/Run/PausePopUp"));
        EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 0.0f);
    }
    ASSERT_TRUE(u.tap("UI/Run/PausePopUp/ContinueBtn"));
    u.frames(2);
    EXPECT_GT(state::Gameplay.avatarMovmantSpeed, 0.0f);
    // A question is paused too: its clock stands and its sums are put away until Continue.
    ASSERT_TRUE(u.toQuestion());
    platform::goToBackground(*u.engine);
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

namespace {

// The check marks show what the next run will ask, wherever the game stands: a fresh save
// (plus and minus, at no level of the list), after a choice, after a run back at the menu
// and after a relaunch that restored the choice (the mix's level is not kept over one).
TEST(ChoiceMarks, AlwaysShowWhatTheNextRunWillAsk) {
    const std::vector<std::string> all = {
        "UI/DifficultyPopUp/PlusAndMinusBtn",        "UI/DifficultyPopUp/DoubleAndDivideBtn",
        "UI/DifficultyPopUp/PresntegeBtn",           "UI/DifficultyPopUp/MixBtn",
        "UI/PlusAndMinusBtnPopUp/DifficultyPlusMinus50",  "UI/PlusAndMinusBtnPopUp/DifficultyPlusMinus200",
        "UI/PlusAndMinusBtnPopUp/DifficultyPlusMinus600", "UI/PlusAndMinusBtnPopUp/DifficultyPlusMinus1000",
        "UI/DoubleAndDivideBtnPopUp/DoubleAndDivide100", "UI/DoubleAndDivideBtnPopUp/DoubleAndDivide400",
        "UI/DoubleAndDivideBtnPopUp/DoubleAndDivide900", "UI/PresntegeBtnPopUp/EasyPrsentegeBtn",
        "UI/PresntegeBtnPopUp/HardPrsentegeBtn",     "UI/MixPopUp/MixEasyBtn",
        "UI/MixPopUp/MixMediumBtn",                  "UI/MixPopUp/MixHardBtn"};
    auto marked = [&](Child& u) {
        std::vector<std::string> out;
        for (const std::string& b : all)
            if (u.at(b + "/Check").shown()) out.push_back(b.substr(b.rfind('/') + 1));
        return out;
    };
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<const char*> choices;  // tapped from the menu's "Questions"
        V afterChoice, afterRun, afterRelaunch;
    };
    const std::vector<Case> table = {
        {"a fresh save", {}, {"PlusAndMinusBtn"}, {"PlusAndMinusBtn"}, {"PlusAndMinusBtn"}},
        {"times tables up to 400",
         {"UI/DifficultyPopUp/DoubleAndDivideBtn", "UI/DoubleAndDivideBtnPopUp/DoubleAndDivide400"},
         {"DoubleAndDivideBtn", "DoubleAndDivide400"},
         {"DoubleAndDivideBtn", "DoubleAndDivide400"},
         {"DoubleAndDivideBtn", "DoubleAndDivide400"}},
        {"hard percentages",
         {"UI/DifficultyPopUp/PresntegeBtn", "UI/PresntegeBtnPopUp/HardPrsentegeBtn"},
         {"PresntegeBtn", "HardPrsentegeBtn"},
         {"PresntegeBtn", "HardPrsentegeBtn"},
         {"PresntegeBtn", "HardPrsentegeBtn"}},
        {"a medium mix",
         {"UI/DifficultyPopUp/MixBtn", "UI/MixPopUp/MixMediumBtn"},
         {"MixBtn", "MixMediumBtn"},
         {"MixBtn", "MixMediumBtn"},
         {"MixBtn", "MixMediumBtn"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Child u;
        if (!c.choices.empty()) {
            ASSERT_TRUE(u.tap("UI/Menu/MainMenuBtns/DifficultyBtn"));
            for (const char* t : c.choices) ASSERT_TRUE(u.tap(t)) << t;
        }
        EXPECT_EQ(marked(u), c.afterChoice);
        if (!c.choices.empty()) {
            std::string level = c.choices.back();
            ASSERT_TRUE(u.tap(level.substr(0, level.rfind('/')) + "/CloseBtn"));
            ASSERT_TRUE(u.tap("UI/DifficultyPopUp/CloseBtn"));
        }
        // A run, ended at once by the end screen's Menu.
        ASSERT_TRUE(u.startRun());
        u.frames(5);
        u.player().LoseScreenTime();
        for (int f = 0; f < 60; ++f) {  // the end of a run's advertisement, closed at once
            if (u.engine->suspended()) u.engine->ads().player.finish();
            u.frames(1);
        }
        ASSERT_TRUE(u.tap("UI/Run/LoseScreenPopUp/MenuBtn"));
        u.frames(2);
        EXPECT_EQ(marked(u), c.afterRun);
        u.relaunch();
        u.frames(1);
        EXPECT_EQ(marked(u), c.afterRelaunch);
    }
}

// The first-run hints show only while the runner runs with no pop-up up: frame by frame
// through a wrong answer with a heart (the runner crashes and turns round) and a wrong
// answer without one (the last chance, "No, thanks", the second before the end screen).
TEST(FirstRunHints, OnlyWhileTheRunnerRunsAndNoPopUpIsUp) {
    for (bool heart : {true, false}) {
        SCOPED_TRACE(heart ? "with a heart" : "without one");
        Child u;
        if (heart) state::MainPlayer.SaveMyLifeChance = 3;
        ASSERT_TRUE(u.startRun());
        u.frames(30);
        ASSERT_TRUE(u.up("UI/Run/Hints/LaneHint")) << "the hints of a first run";
        ASSERT_TRUE(u.toQuestion());
        u.frames(15);
        ASSERT_TRUE(u.tap(u.side(false)));
        int stood = 0, shownAfter = 0, lastChance = 0;
        for (int f = 0; f < 300; ++f) {
            if (u.up("UI/Run/LastChancePopUp") && ++lastChance == 30) ASSERT_TRUE(u.tap("UI/Run/LastChancePopUp/GiveUpBtn"));
            bool popUp = u.up("UI/Run/LastChancePopUp") || u.up("UI/Run/LoseScreenPopUp") || u.up("UI/Run/PausePopUp");
            bool runs = state::Gameplay.avatarMovmantSpeed > 0 && !state::MainPlayer.RunOver && !popUp;
            stood += state::Gameplay.avatarMovmantSpeed == 0;
            for (const char* h : {"UI/Run/Hints/LaneHint", "UI/Run/Hints/JumpHint", "UI/Run/Hints/TapHint"}) {
                EXPECT_TRUE(!u.up(h) || runs) << h << " up in frame " << f << " after the wrong answer";
                shownAfter += u.up(h) && f > 60;
            }
            u.frames(1);
        }
        EXPECT_GT(stood, 0) << "the runner never stood";
        if (heart) EXPECT_GT(shownAfter, 0) << "the hints came back with the running";
        else EXPECT_TRUE(u.up("UI/Run/LoseScreenPopUp"));
    }
}

// A press that starts on a control is a tap of it, never a swipe: a 210-pixel swipe from
// the pause control changes no lane (whether or not it ends on the control); the same
// swipe from the open street does.
TEST(Swipes, APressThatStartsOnAControlIsNoSwipe) {
    struct Case {
        const char* from;  // a control, or the open street
        float dx, dy;
        bool swipes;  // changes lane
    };
    const std::vector<Case> table = {{"UI/Run/PauseBtn", -210, 0, false},
                                     {"UI/Run/PauseBtn", -210, -60, false},
                                     {"UI/Run/PauseBtn", 210, 0, false},
                                     {"", -210, 0, true},
                                     {"", 210, 0, true}};
    for (const Case& c : table) {
        SCOPED_TRACE(std::string(c.from) + " by " + std::to_string(int(c.dx)) + ", " + std::to_string(int(c.dy)));
        Child u;
        ASSERT_TRUE(u.startRun());
        u.frames(30);
        auto& swipe = *u.engine->findComponent<MovmentBtns>();
        float x = u.engine->screenWidth() / 2.0f, y = u.engine->screenHeight() * 0.4f;
        if (*c.from) {
            engine::ScreenRect r = engine::UiEvents::screenRect(u.at(c.from));
            x = (r.x0 + r.x1) / 2;
            y = (r.y0 + r.y1) / 2;
        }
        int right = swipe.EnableMovingRight, left = swipe.EnableMovingLeft;
        u.engine->pointer().queue({engine::PointerEvent::Down, x, y});
        u.frames(1);
        u.engine->pointer().queue({engine::PointerEvent::Up, x + c.dx, y + c.dy});
        u.frames(1);
        EXPECT_EQ(swipe.EnableMovingRight != right || swipe.EnableMovingLeft != left, c.swipes);
    }
}

// At a question the left and right arrow keys answer that side, as a tap would, and only
// once the answers have been up a quarter of a second.
TEST(Keys, TheArrowsAnswerAQuestionAfterTheGuard) {
    using K = platform::KeySwipes::Key;
    for (K key : {K::Left, K::Right})
        for (int after : {0, 5, 14, 15}) {
            SCOPED_TRACE(std::string(key == K::Left ? "left" : "right") + " " + std::to_string(after) + " frames after");
            Child u;
            platform::KeySwipes keys;
            ASSERT_TRUE(u.startRun());
            ASSERT_TRUE(u.toQuestion());
            int clicks = 0;
            const char* side = key == K::Left ? "UI/Run/QustionPopUp/LeftAnswerBtn" : "UI/Run/QustionPopUp/RightAnswerBtn";
            u.at(side).get<engine::Button>()->addListener([&] { ++clicks; });
            u.frames(after);
            keys.press(*u.engine, key);
            EXPECT_EQ(clicks, after >= 15 ? 1 : 0);
        }
}

// The report for grown-ups is a menu pop-up too: Escape closes it, as its X would, from
// the stats or from the settings, once the grown-up's check is passed.
TEST(Keys, EscapeClosesTheReportForGrownUps) {
    for (const char* from : {"UI/Menu/StatsBtn", "UI/Menu/settingsBtn"}) {
        SCOPED_TRACE(from);
        Child u;
        platform::KeySwipes keys;
        ASSERT_TRUE(u.tap(from));
        ASSERT_TRUE(u.tap(std::string(from) == "UI/Menu/StatsBtn" ? "UI/StatsPopUp/ReportBtn" : "UI/SettingsPopUp/ReportBtn"));
        ASSERT_TRUE(u.up("UI/ParentalGate"));
        for (char d : std::to_string(u.at("UI/ParentalGate").get<scene::ParentalGate>()->answer()))
            ASSERT_TRUE(u.tap(std::string("UI/ParentalGate/Key") + d));
        ASSERT_TRUE(u.tap("UI/ParentalGate/OkBtn"));
        u.frames(1);
        ASSERT_TRUE(u.up("UI/ReportPopUp"));
        u.frames(15);
        keys.press(*u.engine, platform::KeySwipes::Key::Escape);
        u.frames(1);
        EXPECT_FALSE(u.up("UI/ReportPopUp"));
        EXPECT_TRUE(u.up("UI/Menu/MainMenuBtns"));
    }
}

// Escape on the menu closes the pop-up on top, as its close control would, one a press.
TEST(Keys, EscapeClosesTheMenuPopUpOnTop) {
    struct Case {
        std::vector<const char*> taps;
        std::vector<const char*> closedInTurn;
    };
    const std::vector<Case> table = {
        {{"UI/Menu/settingsBtn", "UI/SettingsPopUp/PrivacyBtn"}, {"UI/ParentalGate", "UI/SettingsPopUp"}},
        {{"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/ChooseQuestionsBtn", "UI/DifficultyPopUp/MixBtn"},
         {"UI/MixPopUp", "UI/DifficultyPopUp", "UI/PlayPopUp"}},
        {{"UI/Menu/MainMenuBtns/ShopBtn"}, {"UI/ShopPopUp"}},
        {{"UI/Menu/StatsBtn"}, {"UI/StatsPopUp"}},
    };
    for (const Case& c : table) {
        Child u;
        platform::KeySwipes keys;
        for (const char* t : c.taps) ASSERT_TRUE(u.tap(t)) << t;
        for (std::size_t i = 0; i < c.closedInTurn.size(); ++i) {
            SCOPED_TRACE(c.closedInTurn[i]);
            keys.press(*u.engine, platform::KeySwipes::Key::Escape);  // within the guard: nothing
            EXPECT_TRUE(u.up(c.closedInTurn[i]));
            u.frames(15);
            keys.press(*u.engine, platform::KeySwipes::Key::Escape);
            u.frames(1);
            EXPECT_FALSE(u.up(c.closedInTurn[i]));
            for (std::size_t j = i + 1; j < c.closedInTurn.size(); ++j) EXPECT_TRUE(u.up(c.closedInTurn[j]));
        }
    }
}

// A buy the coins do not reach says how many more coins the avatar needs, for two seconds
// (120 frames), or until another avatar is looked at; a buy that works says nothing.
TEST(Shop, TooFewCoinsSayHowManyMoreForTwoSeconds) {
    const char* notice = "UI/ShopPopUp/CoinsNeeded";
    struct Case {
        std::int32_t coins;
        const char* says;  // empty: bought
    };
    for (const Case& c : std::vector<Case>{{5000, "You need 15,000 more coins"}, {19999, "You need 1 more coin"},
                                           {19998, "You need 2 more coins"}, {20000, ""}}) {
        SCOPED_TRACE(c.coins);
        Child u;
        state::Btns.MyCoins = c.coins;
        ASSERT_TRUE(u.tap("UI/Menu/MainMenuBtns/ShopBtn"));
        ASSERT_TRUE(u.tap("UI/ShopPopUp/RightArrowBtn"));
        ASSERT_TRUE(u.tap("UI/ShopPopUp/RightArrowBtn"));
        ASSERT_TRUE(u.tap("UI/ShopPopUp/BuyBtn"));
        if (!*c.says) {
            EXPECT_FALSE(u.up(notice));
            EXPECT_TRUE(u.up("UI/ShopPopUp/UseBtn"));
            continue;
        }
        ASSERT_TRUE(u.up(notice));
        EXPECT_EQ(u.text(notice), c.says);
        u.frames(118);  // 119 frames since the click
        EXPECT_TRUE(u.up(notice));
        u.frames(2);
        EXPECT_FALSE(u.up(notice));
        // Looking at another avatar takes it away at once.
        ASSERT_TRUE(u.tap("UI/ShopPopUp/BuyBtn"));
        ASSERT_TRUE(u.up(notice));
        ASSERT_TRUE(u.tap("UI/ShopPopUp/RightArrowBtn"));
        EXPECT_FALSE(u.up(notice));
    }
}

}  // namespace

namespace {

// The coins-needed line says what is missing now: coins may come while it is up (a rewarded
// advertisement's 1000), and a shop closed takes it away, also when opened again at once.
TEST(Shop, TheCoinsNeededFollowTheCoinsAndGoWithTheShop) {
    const char* notice = "UI/ShopPopUp/CoinsNeeded";
    struct Case {
        const char* what;
        std::int32_t coins;                  // before the buy of avatar 2 (20,000)
        std::function<void(Child&)> then;    // within its two seconds
        const char* says;                    // empty: gone
    };
    auto reward = [](int times) {
        return [times](Child& u) {
            for (int i = 0; i < times; ++i) {
                state::Btns.GiveMoneyFromAd = true;
                u.frames(1);
            }
        };
    };
    auto reopen = [notice](Child& u) {
        ASSERT_TRUE(u.tap("UI/ShopPopUp/CloseBtn"));
        EXPECT_FALSE(u.at(notice).shown()) << "closing the shop takes it away";
        ASSERT_TRUE(u.tap("UI/Menu/MainMenuBtns/ShopBtn"));
    };
    const std::vector<Case> table = {
        {"nothing changes", 5000, [](Child& u) { u.frames(30); }, "You need 15,000 more coins"},
        {"a reward while it is up", 5000, reward(1), "You need 14,000 more coins"},
        {"rewards to one coin short", 15999, reward(4), "You need 1 more coin"},
        {"a reward that reaches the price", 19000, reward(1), ""},
        {"a reward beyond the price", 19999, reward(1), ""},
        {"the coins set to the price", 5000, [](Child& u) { state::Btns.MyCoins = 20000; u.frames(1); }, ""},
        {"the shop closed and opened again within the two seconds", 5000, reopen, ""},
        {"the shop closed and opened again, then a reward", 5000,
         [&](Child& u) {
             reopen(u);
             reward(1)(u);
         },
         ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        Child u;
        state::Btns.MyCoins = c.coins;
        ASSERT_TRUE(u.tap("UI/Menu/MainMenuBtns/ShopBtn"));
        ASSERT_TRUE(u.tap("UI/ShopPopUp/RightArrowBtn"));
        ASSERT_TRUE(u.tap("UI/ShopPopUp/RightArrowBtn"));
        ASSERT_TRUE(u.tap("UI/ShopPopUp/BuyBtn"));
        const std::uint64_t clicked = u.engine->frameCount();
        ASSERT_TRUE(u.up(notice));
        c.then(u);
        ASSERT_LT(u.engine->frameCount() - clicked, 100u) << "within the two seconds";
        EXPECT_EQ(u.up(notice), *c.says != 0);
        if (*c.says) EXPECT_EQ(u.text(notice), c.says);
        if (!*c.says) {  // and it does not come back
            u.frames(5);
            EXPECT_FALSE(u.up(notice));
        }
    }
}

}  // namespace
