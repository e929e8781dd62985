// The scene's controls as a player reaches them: taps through the interface's own click
// rule, each bound to what the game says it does.
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "game/questions/MainPlayer.h"
#include "scene/Interface.h"
#include "scene/Settings.h"

using fixture::GameProcess;

namespace {

// Each instance starts its own GameProcess on the city-calm scene and catches links instead of
// opening them. Tests drive it with taps and frames, then read the interface or the state::
// globals.
struct Ui : GameProcess {
    // Addresses the game asked to open, in order. An empty list means that no link has been opened
    // since the last clear.
    std::vector<std::string> links;
    Ui() : GameProcess("city-calm") {
        // The lambda holds this instance's address, so a Ui must stay where it was built: a copy
        // or a move would leave the opener writing to the old object. Returning true reports the
        // link as opened.
        engine->linkOpener = [this](const std::string& u) {
            links.push_back(u);
            return true;
        };
        frames(1);
    }
    bool shown(const std::string& path) { return at(path).active(); }
    // A grown-up answers the check before a link: the product, typed on the keypad.
    bool passGate() {
        // A link that is already recorded fails the check too. This proves that the gate stands
        // before the link, not merely that both turn up at some point.
        if (!shown("UI/ParentalGate") || !links.empty()) return false;
        auto* gate = at("UI/ParentalGate").get<scene::ParentalGate>();
        // Digits go in from the most significant: an answer of 42 taps Key4 and then Key2. The
        // answer is read from the gate itself, so the check works whatever question it has set.
        for (char d : std::to_string(gate->answer()))
            if (!tap(std::string("UI/ParentalGate/Key") + d)) return false;
        // Success means only that OK could be tapped and the gate closed. Whether the right link
        // followed is left to the caller, which compares links afterwards.
        return tap("UI/ParentalGate/OkBtn") && !shown("UI/ParentalGate");
    }
};

// One row of the table. The loop below uses it in a fixed order: the taps in before, then setup,
// then the tap on path, then effect.
struct Control {
    const char* path;
    std::vector<const char*> before;  // taps that lead there
    // Runs after the leading taps and just before the tap under test, so it can change state that
    // those taps would otherwise have set. It is null when a row needs nothing.
    std::function<void(Ui&)> setup;
    // Called once, right after the tap. It may act as well as look: some rows step frames, finish
    // an advert or pass the gate before they return their verdict.
    std::function<bool(Ui&)> effect;
};

}  // namespace

TEST(Controls, EveryBoundControlDoesWhatItSays) {
    // Expected numbers count from a fresh start. In the shop one step right gives 1, while one
    // step left from the start wraps round to 17. The BuyBtn row steps right twice and sets 20000
    // coins, which the purchase must bring to exactly 0. RestartBtn expects 2 runs, as StartBtn
    // has already begun one. A changed default, price or avatar count therefore means changing
    // these rows.
    const std::vector<Control> table = {
        {"UI/Menu/MainMenuBtns/PlayBtn", {}, nullptr, [](Ui& u) { return u.shown("UI/PlayPopUp"); }},
        {"UI/PlayPopUp/CloseBtn", {"UI/Menu/MainMenuBtns/PlayBtn"}, nullptr, [](Ui& u) { return !u.shown("UI/PlayPopUp"); }},
        {"UI/PlayPopUp/ChooseQuestionsBtn", {"UI/Menu/MainMenuBtns/PlayBtn"}, nullptr,
         [](Ui& u) { return u.shown("UI/DifficultyPopUp"); }},
        {"UI/PlayPopUp/StartBtn", {"UI/Menu/MainMenuBtns/PlayBtn"}, nullptr,
         [](Ui& u) { return state::MainPlayer.GameStarted && u.gameplay().gameStarted && !u.shown("UI/Menu/MainMenuBtns"); }},
        {"UI/Menu/MainMenuBtns/ShopBtn", {}, nullptr, [](Ui& u) { return u.shown("UI/ShopPopUp"); }},
        {"UI/ShopPopUp/RightArrowBtn", {"UI/Menu/MainMenuBtns/ShopBtn"}, nullptr,
         [](Ui&) { return state::Btns.avatrChooseNum == 1; }},
        {"UI/ShopPopUp/LeftArrowBtn", {"UI/Menu/MainMenuBtns/ShopBtn"}, nullptr,
         [](Ui&) { return state::Btns.avatrChooseNum == 17; }},
        {"UI/ShopPopUp/BuyBtn", {"UI/Menu/MainMenuBtns/ShopBtn", "UI/ShopPopUp/RightArrowBtn", "UI/ShopPopUp/RightArrowBtn"},
         [](Ui&) { state::Btns.MyCoins = 20000; }, [](Ui& u) { return state::Btns.MyCoins == 0 && u.shown("UI/ShopPopUp/UseBtn"); }},
        {"UI/ShopPopUp/UseBtn", {"UI/Menu/MainMenuBtns/ShopBtn", "UI/ShopPopUp/RightArrowBtn"}, nullptr,
         [](Ui&) { return state::Btns.PlayingAvatarNum == 1; }},
        {"UI/ShopPopUp/CloseBtn", {"UI/Menu/MainMenuBtns/ShopBtn"}, nullptr, [](Ui& u) { return !u.shown("UI/ShopPopUp"); }},
        {"UI/Menu/MainMenuBtns/DifficultyBtn", {}, nullptr, [](Ui& u) { return u.shown("UI/DifficultyPopUp"); }},
        {"UI/DifficultyPopUp/CloseBtn", {"UI/Menu/MainMenuBtns/DifficultyBtn"}, nullptr,
         [](Ui& u) { return !u.shown("UI/DifficultyPopUp"); }},
        {"UI/DifficultyPopUp/PlusAndMinusBtn", {"UI/Menu/MainMenuBtns/DifficultyBtn"}, nullptr,
         [](Ui& u) { return state::MainPlayer.GamplayChoose == 1 && state::MainPlayer.GamplayPlusAndMinusMax == 2 && u.shown("UI/PlusAndMinusBtnPopUp"); }},
        {"UI/PlusAndMinusBtnPopUp/DifficultyPlusMinus1000", {"UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/PlusAndMinusBtn"},
         nullptr, [](Ui&) { return state::MainPlayer.GamplayPlusAndMinusMax == 8; }},
        {"UI/DifficultyPopUp/DoubleAndDivideBtn", {"UI/Menu/MainMenuBtns/DifficultyBtn"}, nullptr,
         [](Ui& u) { return state::MainPlayer.GamplayChoose == 2 && u.shown("UI/DoubleAndDivideBtnPopUp"); }},
        {"UI/DoubleAndDivideBtnPopUp/DoubleAndDivide900", {"UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/DoubleAndDivideBtn"},
         nullptr, [](Ui&) { return state::MainPlayer.GamplayDoubleAndDivideMax == 3; }},
        {"UI/DifficultyPopUp/PresntegeBtn", {"UI/Menu/MainMenuBtns/DifficultyBtn"}, nullptr,
         [](Ui&) { return state::MainPlayer.GamplayChoose == 3; }},
        {"UI/PresntegeBtnPopUp/HardPrsentegeBtn", {"UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/PresntegeBtn"},
         nullptr, [](Ui&) { return state::MainPlayer.GamplayPresentageMin == 6; }},
        {"UI/DifficultyPopUp/MixBtn", {"UI/Menu/MainMenuBtns/DifficultyBtn"}, nullptr,
         [](Ui&) { return state::MainPlayer.GamplayChoose == 4 && state::MainPlayer.MixDifficulty == 1; }},
        {"UI/MixPopUp/MixHardBtn", {"UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/MixBtn"}, nullptr,
         [](Ui&) { return state::MainPlayer.MixDifficulty == 3; }},
        {"UI/MixPopUp/CloseBtn", {"UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/MixBtn"}, nullptr,
         [](Ui& u) { return !u.shown("UI/MixPopUp"); }},
        {"UI/Menu/StatsBtn", {}, [](Ui&) { state::Btns.MainStatsRuns = 3; },
         [](Ui& u) { return u.shown("UI/StatsPopUp") && u.text("UI/StatsPopUp/StatsRunsTxt") == "3"; }},
        {"UI/StatsPopUp/CloseBtn", {"UI/Menu/StatsBtn"}, nullptr, [](Ui& u) { return !u.shown("UI/StatsPopUp"); }},
        {"UI/Menu/settingsBtn", {}, nullptr, [](Ui& u) { return u.shown("UI/SettingsPopUp"); }},
        {"UI/SettingsPopUp/SoundBtn", {"UI/Menu/settingsBtn"}, nullptr, [](Ui&) { return !state::Btns.SoundOn; }},
        {"UI/SettingsPopUp/PrivacyBtn", {"UI/Menu/settingsBtn"}, nullptr,
         [](Ui& u) { return u.passGate() && u.links == std::vector<std::string>{scene::settings().privacyLink}; }},
        {"UI/SettingsPopUp/RateUsBtn", {"UI/Menu/settingsBtn"}, nullptr,
         [](Ui& u) { return u.passGate() && u.links == std::vector<std::string>{scene::settings().storeLink}; }},
        {"UI/SettingsPopUp/CloseBtn", {"UI/Menu/settingsBtn"}, nullptr, [](Ui& u) { return !u.shown("UI/SettingsPopUp"); }},
        {"UI/Menu/MainMenuBtns/FreeCoinsBtn", {}, [](Ui& u) { u.frames(40); },
         [](Ui& u) {
             // The engine has to be suspended as soon as the tap is done. Without this check the
             // row could not tell a reward earned through an advert from coins handed out
             // directly.
             if (!u.engine->suspended()) return false;
             // The test ends the advert itself instead of waiting for it to play out, then gives
             // the game two frames before it looks for the 1000 coins.
             u.engine->ads().player.finish();
             u.frames(2);
             return state::Btns.MyCoins == 1000;
         }},
        {"UI/Run/PauseBtn", {"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/StartBtn"}, nullptr,
         [](Ui& u) { return u.shown("UI/Run/PausePopUp") && state::Gameplay.avatarMovmantSpeed == 0; }},
        {"UI/Run/PausePopUp/ContinueBtn", {"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/StartBtn", "UI/Run/PauseBtn"}, nullptr,
         [](Ui& u) { return !u.shown("UI/Run/PausePopUp") && state::Gameplay.avatarMovmantSpeed == 5; }},
        {"UI/Run/LastChancePopUp/ReviveBtn", {"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/StartBtn"},
         [](Ui& u) {
             u.frames(40);
             // The pop-up is shown by hand, so the row covers the button alone and not the way a
             // run leads to it. WhatRewardToGet must then be 2, where the extra life row expects
             // 1.
             u.at("UI/Run/LastChancePopUp").setShown(true);
         },
         [](Ui& u) { return state::GoogleAds.WhatRewardToGet == 2 && u.engine->suspended(); }},
        {"UI/Run/LastChancePopUp/GiveUpBtn", {"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/StartBtn"},
         [](Ui& u) { u.at("UI/Run/LastChancePopUp").setShown(true); },
         [](Ui& u) {
             // The give-up request is read by the runner in the frame after the tap.
             if (!state::MainPlayer.GiveUpActivate) return false;
             // The flag is checked on both sides of this frame. Looking only afterwards would also
             // pass if the button had never raised it.
             u.frames(1);
             return !state::MainPlayer.GiveUpActivate && !state::MainPlayer.GameStartedStartLevelCoroutine;
         }},
        {"UI/Run/LoseScreenPopUp/ExtraLifeBtn", {"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/StartBtn"},
         [](Ui& u) {
             u.frames(40);
             u.at("UI/Run/LoseScreenPopUp").setShown(true);
         },
         [](Ui& u) {
             // The extra life is granted only through a finished advert here, so the advert is
             // ended and one frame run before SaveMyLifeChance is compared with 3.
             u.engine->ads().player.finish();
             u.frames(1);
             return state::GoogleAds.WhatRewardToGet == 1 && state::MainPlayer.SaveMyLifeChance == 3;
         }},
        {"UI/Run/LoseScreenPopUp/RestartBtn", {"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/StartBtn"},
         [](Ui& u) { u.at("UI/Run/LoseScreenPopUp").setShown(true); },
         [](Ui& u) { return state::Btns.MainStatsRuns == 2 && !u.shown("UI/Menu/MainMenuBtns") && u.shown("UI/Run/MovmentBtns"); }},
        {"UI/Run/LoseScreenPopUp/MenuBtn", {"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/StartBtn"},
         [](Ui& u) { u.at("UI/Run/LoseScreenPopUp").setShown(true); },
         [](Ui& u) { return u.shown("UI/Menu/MainMenuBtns") && !u.shown("UI/Run/MovmentBtns"); }},
    };
    for (const Control& c : table) {
        // A new game for each row keeps pop-ups, links and runs of one control from reaching the
        // next, so rows can be added or reordered freely.
        Ui u;
        // A failed ASSERT leaves the whole test, so the rows after it are not tried. A wrong
        // effect is only an EXPECT, and the loop carries on to the next row.
        for (const char* step : c.before) ASSERT_TRUE(u.tap(step)) << c.path << ": could not reach it by " << step;
        // Calling an empty std::function throws std::bad_function_call, hence the test for null.
        if (c.setup) c.setup(u);
        // Drops whatever the leading taps may have opened. The link rows compare the entire list,
        // and passGate refuses to start unless it is empty.
        u.links.clear();
        ASSERT_TRUE(u.tap(c.path)) << c.path << " cannot be tapped";
        EXPECT_TRUE(c.effect(u)) << c.path;
    }
}

TEST(Controls, APressAndAReleaseOnDifferentButtonsClickNeither) {
    Ui u;
    // Gives the middle of a control's rectangle at the current screen size: edges at 100 and 300
    // give 200. The raw pointer events below need coordinates, where tap takes a path.
    auto centre = [&](const char* path) {
        auto r = engine::UiEvents::screenRect(u.at(path), u.engine->screenWidth(), u.engine->screenHeight());
        return std::pair<float, float>{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    };
    auto [px, py] = centre("UI/Menu/MainMenuBtns/PlayBtn");
    auto [sx, sy] = centre("UI/Menu/MainMenuBtns/ShopBtn");
    // Press and release are queued by hand because tap works on a single control. The frame
    // between them lets the press be handled before the release arrives elsewhere.
    u.engine->pointer().queue({engine::PointerEvent::Down, px, py});
    u.frames(1);
    u.engine->pointer().queue({engine::PointerEvent::Up, sx, sy});
    u.frames(1);
    // These are the pop-ups that the two buttons open in the table above, so both staying hidden
    // shows that neither the pressed button nor the one under the release was clicked.
    EXPECT_FALSE(u.shown("UI/PlayPopUp"));
    EXPECT_FALSE(u.shown("UI/ShopPopUp"));
    // A pop-up's panel keeps taps from the buttons under it.
    u.tap("UI/Menu/MainMenuBtns/DifficultyBtn");
    // Here the expected result is a tap that fails: PlayBtn is still in the menu, but the
    // difficulty pop-up now lies over it.
    EXPECT_FALSE(u.tap("UI/Menu/MainMenuBtns/PlayBtn"));
}

TEST(Controls, ATapOnAButtonDuringARunDoesNotAlsoSwipe) {
    Ui u;
    u.tap("UI/Menu/MainMenuBtns/PlayBtn");
    u.tap("UI/PlayPopUp/StartBtn");
    // Lets the run get going first, so that the taps below land while the runner is moving.
    u.frames(30);
    ASSERT_TRUE(u.tap("UI/Run/PauseBtn"));
    EXPECT_TRUE(u.shown("UI/Run/PausePopUp"));
    // A tap is also a press and a release on the screen where swipes are made, so none of the
    // three moves may have been requested by it.
    EXPECT_FALSE(state::MovmentBtns.MoveLeftNow || state::MovmentBtns.MoveRightNow || state::MovmentBtns.JumpNow);
    ASSERT_TRUE(u.tap("UI/Run/PausePopUp/ContinueBtn"));
    // Checked again after ContinueBtn, since the run resumes with that tap and a move left over
    // from it would now take effect.
    EXPECT_FALSE(state::MovmentBtns.MoveLeftNow || state::MovmentBtns.MoveRightNow || state::MovmentBtns.JumpNow);
    // The comparison is exact, so even a slight drift across the road fails. It catches a sideways
    // move that was already carried out and whose flag has been cleared.
    EXPECT_EQ(u.gameplay().runner()->position().z, 17.99799f);  // still in its lane
}
