// The menu controller: pop-ups, sound, links, the run start, the return to the menu and
// the restart, the money reward, the kind and difficulty buttons, the shop and the
// statistics.
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "game/questions/MainPlayer.h"
#include "scene/Settings.h"

using fixture::GameProcess;

// Drives the menu controller in a whole simulated game and checks what it leaves behind. Each test
// builds its own GameProcess, sets values in the shared state:: globals, then acts either by
// clicking a control by its path or by calling the controller through g.btns(). Results are read
// back from those globals, from the visibility and texts of scene objects, and from the play
// counts of the audio sources. Frames matter to the order: labels, scene reloads and raised
// request flags take effect only once g.frames() has run, so a check before and after a frame can
// rightly differ.
TEST(Menu, PopUpControlsShowAndHideTheirPopUpsWithAClick) {
    GameProcess g;
    g.frames(1);
    struct Case {
        const char* open;
        const char* close;
        const char* popUp;
    };
    for (Case c : {Case{"UI/Menu/settingsBtn", "UI/SettingsPopUp/CloseBtn", "UI/SettingsPopUp"},
                   Case{"UI/Menu/StatsBtn", "UI/StatsPopUp/CloseBtn", "UI/StatsPopUp"},
                   Case{"UI/Menu/MainMenuBtns/ShopBtn", "UI/ShopPopUp/CloseBtn", "UI/ShopPopUp"},
                   Case{"UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/CloseBtn", "UI/PlayPopUp"},
                   Case{"UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/CloseBtn", "UI/DifficultyPopUp"}}) {
        // The count is read afresh for each case because the same audio source keeps counting
        // through the loop. Opening and closing must each add one click, hence clicks + 2 at the
        // end.
        int clicks = g.at("Audio/UiAudioSource").get<engine::AudioSource>()->playCount("click");
        EXPECT_FALSE(g.at(c.popUp).active());
        EXPECT_TRUE(g.click(c.open)) << c.open;
        EXPECT_TRUE(g.at(c.popUp).active()) << c.popUp;
        EXPECT_TRUE(g.click(c.close));
        EXPECT_FALSE(g.at(c.popUp).active()) << c.popUp;
        EXPECT_EQ(g.at("Audio/UiAudioSource").get<engine::AudioSource>()->playCount("click"), clicks + 2);
    }
}

TEST(Menu, TheRunStartSetsUpANewRun) {
    GameProcess g;
    g.frames(1);
    // The values seeded here differ from the ones expected after the start, so a field the start
    // forgot to set would show: speed 8 must become 5, score 55 must become 0, timer 3 must become
    // 1 and the road position 2 must become 1.
    state::Gameplay.avatarMovmantSpeed = 8;
    state::Gameplay.Score = 55;
    state::MainPlayer.TimerTime = 3;
    state::RoadBlockInstansiete.CurrentYPos = 2;
    // This one is a source, not a leftover: the start copies it into YRotation, which is why 90 is
    // expected there and not a reset value.
    state::SensoresRotation.YRotationOnStart = 90;
    state::Btns.GameCoins = 7;
    state::Gameplay.QustionTime = true;
    g.btns().MyHighScore = 12.5f;
    g.startRun();
    EXPECT_TRUE(state::MainPlayer.GameStarted);
    EXPECT_TRUE(state::MainPlayer.GameStartedStartLevelCoroutine);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, 5.0f);
    EXPECT_EQ(state::Gameplay.Score, 0.0f);
    EXPECT_EQ(state::SensoresRotation.YRotation, 90.0f);
    EXPECT_EQ(state::RoadBlockInstansiete.CurrentYPos, 1);
    EXPECT_EQ(state::MainPlayer.TimerTime, 1);
    // The start itself counts the run, so a fresh process goes from 0 to 1.
    EXPECT_EQ(state::Btns.MainStatsRuns, 1);
    EXPECT_EQ(state::Gameplay.HighScore, 12.5f);
    // One is the ordinary value and keeps the heart hidden; the heart appears only in the next
    // test, where 3 is stored.
    EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, 1);
    EXPECT_FALSE(state::Gameplay.QustionTime);
    EXPECT_EQ(state::Btns.GameCoins, 0.0f);
    EXPECT_EQ(g.text("UI/Hud/CoinsTxt"), "0 $");
    // The flag reads the opposite way from what its name suggests: false while a run is on, true
    // in the menu.
    EXPECT_FALSE(g.btns().GamplayOnOrOff);
    for (const char* hidden : {"UI/Menu/StatsBtn", "UI/Menu/MainMenuBtns", "UI/Menu/settingsBtn", "UI/Menu/AvatarPanel",
                               "UI/PlayPopUp", "AvatarsLobby/PlayerLights", "AvatarsLobby",
                               "AvatarsLobby/AvatarsHeadline"})
        EXPECT_FALSE(g.at(hidden).active()) << hidden;
    EXPECT_TRUE(g.at("UI/Run/MovmentBtns").active());
    EXPECT_TRUE(g.at("UI/Run/PauseBtn").active());
    EXPECT_FALSE(g.at("UI/Run/Heart").active());
    EXPECT_TRUE(g.gameplay().gameStarted);  // the same control switched the camera
    // The high score label is written during a frame, so one has to pass before it is read. The
    // fraction is dropped: 12.5 shows as 12.
    g.frames(1);
    EXPECT_EQ(g.text("UI/Hud/HighScoreTxt"), "12");  // the number alone during a run
    EXPECT_TRUE(g.at("Audio/MainAudioSource").get<engine::AudioSource>()->voices().back().clip->name == "runMusic");
}

TEST(Menu, AStoredExtraLifeShowsTheHeartAndIsKept) {
    GameProcess g;
    // Set before the start, because the start decides about the heart from the value it finds and
    // must not overwrite a stored 3 with the ordinary 1.
    state::MainPlayer.SaveMyLifeChance = 3;
    g.startRun();
    EXPECT_TRUE(g.at("UI/Run/Heart").active());
    EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, 3);
}

TEST(Menu, TheReturnToTheMenuReloadsTheSceneInTheMenuState) {
    GameProcess g;
    g.startRun();
    // Ten seconds of play at 60 frames a second, so that the record carried through the reload
    // comes from a played run.
    g.frames(600);
    // Copied before the return, so the check after the reload compares against the run's own
    // record and not against a value the new scene has loaded.
    float best = state::Gameplay.HighScore;
    state::GoogleAds.ShowThisAd = 1;
    g.btns().OnEndGameSetActive();
    EXPECT_FALSE(state::MainPlayer.GameStarted);
    EXPECT_EQ(state::GoogleAds.ShowThisAd, 0);
    // The old scene is still in place right after the call, so its main buttons stay hidden until
    // the frame ends and the reload brings new ones.
    EXPECT_FALSE(g.at("UI/Menu/MainMenuBtns").active());
    g.frames(1);  // the reload takes effect at the end of the frame: a new scene in the menu state
    EXPECT_TRUE(g.at("UI/Menu/MainMenuBtns").active());
    EXPECT_TRUE(g.btns().GamplayOnOrOff);
    EXPECT_EQ(g.btns().MyHighScore, best);  // through the saved record
    // The new scene needs a frame of its own to write the label, which in the menu carries the
    // "High score: " prefix that a run leaves out.
    g.frames(1);
    EXPECT_EQ(g.text("UI/Hud/HighScoreTxt"), "High score: " + Btns::WriteMyMoneyCorectly(best));
    EXPECT_TRUE(g.at("UI/Menu/MainMenuBtns").active());
    EXPECT_FALSE(g.gameplay().gameStarted);
}

TEST(Menu, ARestartStartsTheNextRunAtOnceInTheNewScene) {
    GameProcess g;
    // These two stand for what a restart must carry over, the chosen question kind and the
    // player's money; both are checked again at the end.
    state::MainPlayer.GamplayChoose = 3;
    state::Btns.MyCoins = 40;
    g.startRun();
    g.frames(120);
    g.btns().RestartGame();
    // The restart is only a request at this point. It has to outlive the reload, because the new
    // scene reads it to start a run instead of showing the menu.
    EXPECT_TRUE(state::Btns.restartGame);
    EXPECT_FALSE(state::MainPlayer.GameStarted);
    g.frames(1);
    // The new scene has used up the request and passed it on: restartGame is cleared, setCamera is
    // raised, and the run controller takes that up one frame later. Clearing it matters, or the
    // next return to the menu would start a run again.
    EXPECT_FALSE(state::Btns.restartGame);
    EXPECT_TRUE(state::Gameplay.setCamera);
    EXPECT_TRUE(state::MainPlayer.GameStarted);
    // One for the first start and one for the restart, so a restarted run counts like any other.
    EXPECT_EQ(state::Btns.MainStatsRuns, 2);
    EXPECT_FALSE(g.at("UI/Menu/MainMenuBtns").active());
    EXPECT_TRUE(g.at("UI/Run/MovmentBtns").active());
    g.frames(1);
    EXPECT_FALSE(state::Gameplay.setCamera);
    EXPECT_TRUE(g.gameplay().gameStarted);
    EXPECT_EQ(state::MainPlayer.GamplayChoose, 3);
    EXPECT_EQ(state::Btns.MyCoins, 40);
}

TEST(Menu, AMoneyRewardAddsExactly1000AndShowsItUntilTheNextFrame) {
    GameProcess g;
    g.startRun();
    g.frames(1);
    // The run's own coins are set to 3 so that the label tells which amount it shows: 1,000 in the
    // reward frame, 3 in the one after.
    state::Btns.GameCoins = 3;
    state::Btns.GiveMoneyFromAd = true;
    g.frames(1);
    EXPECT_EQ(state::Btns.MyCoins, 1000);
    // The reward goes into the balance only; the total kept for the statistics stays at 0.
    EXPECT_EQ(state::Btns.TotalCoins, 0);
    // The flag works once. Left raised, it would pay another 1000 in the next frame.
    EXPECT_FALSE(state::Btns.GiveMoneyFromAd);
    EXPECT_EQ(g.text("UI/Hud/CoinsTxt"), "1,000");
    g.frames(1);
    EXPECT_EQ(g.text("UI/Hud/CoinsTxt"), "3");
    EXPECT_EQ(g.engine->targetFrameRate(), 60);
}

TEST(Menu, TheSoundSwitchSurvivesAReloadButNotAProcessEnd) {
    GameProcess g;
    g.frames(1);
    g.click("UI/Menu/settingsBtn");
    g.click("UI/SettingsPopUp/SoundBtn");
    EXPECT_FALSE(state::Btns.SoundOn);
    EXPECT_FALSE(g.at("UI/SettingsPopUp/SoundBtn/SoundOnImage").shown());
    EXPECT_TRUE(g.at("UI/SettingsPopUp/SoundBtn/SoundOffImage").shown());
    // A run and a return force a reload, which builds new audio sources. They can only come up
    // disabled if the new scene applies the SoundOn value kept in the state.
    g.startRun();
    g.frames(30);
    g.btns().OnEndGameSetActive();
    g.frames(2);
    EXPECT_FALSE(g.at("Audio/MainAudioSource").get<engine::AudioSource>()->enabled());
    EXPECT_FALSE(g.at("Audio/UiAudioSource").get<engine::AudioSource>()->enabled());
    EXPECT_TRUE(g.at("UI/SettingsPopUp/SoundBtn/SoundOffImage").shown());
    EXPECT_FALSE(g.at("Audio/MainAudioSource").get<engine::AudioSource>()->isPlaying());
    // A relaunch stands for a new process: the switch is back to on and the music plays, so the
    // setting is not part of what is saved.
    g.relaunch();
    g.frames(2);
    EXPECT_TRUE(state::Btns.SoundOn);
    EXPECT_TRUE(g.at("Audio/MainAudioSource").get<engine::AudioSource>()->isPlaying());
}

TEST(Menu, TheLinksOpenOnlyThroughTheEnginesOpener) {
    GameProcess g;
    std::vector<std::string> opened;
    // The replacement records each address and reports success, so nothing is opened for real and
    // the order of the calls can be compared.
    g.engine->linkOpener = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    g.btns().Privacy();
    g.btns().RateUs();
    EXPECT_EQ(opened, (std::vector<std::string>{scene::settings().privacyLink, scene::settings().storeLink}));
    // A file address must be turned away before the opener is reached, so the count stays at the 2
    // links opened above.
    g.btns().PrivacyLink = "file:///etc/passwd";
    g.btns().Privacy();
    EXPECT_EQ(opened.size(), 2u);
}

TEST(Menu, GivingUpRaisesTheRequest) {
    GameProcess g;
    g.btns().GiveUpGameSaveLife();
    EXPECT_TRUE(state::MainPlayer.GiveUpActivate);
}

// ---- kind and difficulty ---------------------------------------------------------------------

struct ChoiceCase {
    // Looked up by name in the controller's table of operations, so it must match an entry there
    // exactly.
    const char* op;
    std::vector<const char*> amber;  // buttons coloured selected afterwards
    std::vector<const char*> white;
    int choose, plusMinus, doubleDivide, pctMax, pctMin, mix;  // -1: unchanged (from 9)
};

// Adds nothing to the gtest base; it exists to hand one ChoiceCase to each run of the
// parameterised test.
class Choices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choices, EachButtonSetsItsValuesAndColours) {
    auto c = GetParam();
    GameProcess g;
    auto& mp = state::MainPlayer;
    // 9 appears nowhere among the expected values in the table below, so a field that was written
    // can be told from one left alone.
    mp.GamplayChoose = mp.GamplayPlusAndMinusMax = mp.GamplayDoubleAndDivideMax = 9;
    mp.GamplayPresentageMax = mp.GamplayPresentageMin = mp.MixDifficulty = 9;
    // A name that matches no entry calls nothing. The case then fails, since each row expects at
    // least one field to move away from 9.
    for (auto& op : Btns::operations().ops)
        if (op.name == c.op) op.call(g.btns(), 0);
    // Turns a table entry into the expected value: -1 gives 9, the untouched start value, while 2
    // stays 2.
    auto want = [](int v) { return v < 0 ? 9 : v; };
    EXPECT_EQ(mp.GamplayChoose, want(c.choose)) << c.op;
    EXPECT_EQ(mp.GamplayPlusAndMinusMax, want(c.plusMinus)) << c.op;
    EXPECT_EQ(mp.GamplayDoubleAndDivideMax, want(c.doubleDivide)) << c.op;
    EXPECT_EQ(mp.GamplayPresentageMax, want(c.pctMax)) << c.op;
    EXPECT_EQ(mp.GamplayPresentageMin, want(c.pctMin)) << c.op;
    EXPECT_EQ(mp.MixDifficulty, want(c.mix)) << c.op;
    // Searches by bare name and takes the first object that also has a Button, so other objects of
    // the same name are passed over. A missing button throws and fails the case instead of
    // yielding some default colour.
    auto colour = [&](const char* name) {
        for (auto& o : g.engine->objects())
            if (o->name() == name && o->get<engine::Button>()) return o->get<engine::Button>()->color();
        throw std::runtime_error(name);
    };
    for (const char* b : c.amber) EXPECT_EQ(colour(b), Btns::kSelected) << c.op << " " << b;
    for (const char* b : c.white) EXPECT_EQ(colour(b), Btns::kNotSelected) << c.op << " " << b;
}

// A kind button also selects its easiest level: MixChoose expects the 4, 2, 1 and 1 of
// DifficultyMixEasy plus kind 4. The mix rows leave the percentage minimum alone, while the
// percentage rows set both ends, 1 to 5 for easy and 6 to 10 for hard.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Choices,
    ::testing::Values(
        ChoiceCase{"PlusAndMinusChoose", {"PlusAndMinusBtn", "DifficultyPlusMinus50"},
                   {"DoubleAndDivideBtn", "PresntegeBtn", "MixBtn", "DifficultyPlusMinus200", "DifficultyPlusMinus1000"},
                   1, 2, -1, -1, -1, -1},
        ChoiceCase{"DoubleAndDivideChoose", {"DoubleAndDivideBtn", "DoubleAndDivide100"},
                   {"PlusAndMinusBtn", "MixBtn", "DoubleAndDivide400", "DoubleAndDivide900"}, 2, -1, 1, -1, -1, -1},
        ChoiceCase{"PresntegeChoose", {"PresntegeBtn", "EasyPrsentegeBtn"}, {"MixBtn", "HardPrsentegeBtn"}, 3, -1, -1, 5, 1,
                   -1},
        ChoiceCase{"MixChoose", {"MixBtn", "MixEasyBtn"}, {"PresntegeBtn", "MixMediumBtn", "MixHardBtn"}, 4, 4, 2, 1, -1, 1},
        ChoiceCase{"DifficultyPlusAndMinus50", {"DifficultyPlusMinus50"}, {"DifficultyPlusMinus600"}, -1, 2, -1, -1, -1, -1},
        ChoiceCase{"DifficultyPlusAndMinus200", {"DifficultyPlusMinus200"}, {"DifficultyPlusMinus50"}, -1, 4, -1, -1, -1,
                   -1},
        ChoiceCase{"DifficultyPlusAndMinus600", {"DifficultyPlusMinus600"}, {"DifficultyPlusMinus1000"}, -1, 6, -1, -1, -1,
                   -1},
        ChoiceCase{"DifficultyPlusAndMinus1000", {"DifficultyPlusMinus1000"}, {"DifficultyPlusMinus50"}, -1, 8, -1, -1,
                   -1, -1},
        ChoiceCase{"DifficultyDoubleAndDivide100", {"DoubleAndDivide100"}, {"DoubleAndDivide900"}, -1, -1, 1, -1, -1, -1},
        ChoiceCase{"DifficultyDoubleAndDivide400", {"DoubleAndDivide400"}, {"DoubleAndDivide100"}, -1, -1, 2, -1, -1, -1},
        ChoiceCase{"DifficultyDoubleAndDivide900", {"DoubleAndDivide900"}, {"DoubleAndDivide400"}, -1, -1, 3, -1, -1, -1},
        ChoiceCase{"DiifcultyPresentageEasy", {"EasyPrsentegeBtn"}, {"HardPrsentegeBtn"}, -1, -1, -1, 5, 1, -1},
        ChoiceCase{"DiifcultyPresentageHard", {"HardPrsentegeBtn"}, {"EasyPrsentegeBtn"}, -1, -1, -1, 10, 6, -1},
        ChoiceCase{"DifficultyMixEasy", {"MixEasyBtn"}, {"MixHardBtn"}, -1, 4, 2, 1, -1, 1},
        ChoiceCase{"DifficultyMixMedium", {"MixMediumBtn"}, {"MixEasyBtn"}, -1, 6, 5, 2, -1, 2},
        ChoiceCase{"DifficultyMixHard", {"MixHardBtn"}, {"MixMediumBtn"}, -1, 8, 10, 3, -1, 3}));

// A plain test that shares only the suite name; it does not use the Choices class and takes no
// parameter.
TEST(Choices, KindButtonsOpenTheirPopUpsAndTheCloseButtonsChangeNothing) {
    GameProcess g;
    g.btns().PlusAndMinusChoose();
    g.btns().MixChoose();
    EXPECT_TRUE(g.at("UI/PlusAndMinusBtnPopUp").active());  // both stay shown
    EXPECT_TRUE(g.at("UI/MixPopUp").active());
    EXPECT_EQ(state::MainPlayer.GamplayChoose, 4);
    g.btns().ExitMixPopUpBtn();
    g.btns().ExitPlusAndMinusBtnPopUpBtn();
    EXPECT_FALSE(g.at("UI/MixPopUp").active());
    EXPECT_FALSE(g.at("UI/PlusAndMinusBtnPopUp").active());
    EXPECT_EQ(state::MainPlayer.GamplayChoose, 4);
    // MixChoose replaced the 2 set by PlusAndMinusChoose with its own 4, and closing either pop-up
    // does not bring the 2 back.
    EXPECT_EQ(state::MainPlayer.GamplayPlusAndMinusMax, 4);
}

// ---- shop --------------------------------------------------------------------------------------

TEST(Shop, BrowsingWrapsAroundBothWaysAndShowsTheRightControl) {
    GameProcess g;
    g.frames(1);
    Btns& b = g.btns();
    // There are 18 avatars, 0 to 17, and browsing starts at 0, so one step left must land on 17
    // and one step right from there on 0 again.
    b.SwitchAvatarLeft();
    EXPECT_EQ(state::Btns.avatrChooseNum, 17);
    EXPECT_TRUE(g.at("Avatars/Avatar17").shown());
    EXPECT_FALSE(g.at("Avatars/Avatar0").shown());
    EXPECT_TRUE(g.at("UI/ShopPopUp/BuyBtn").shown());
    EXPECT_EQ(g.text("UI/ShopPopUp/BuyBtn/BuyCharecterValueText"), "200,000 $");
    EXPECT_EQ(g.text("UI/ShopPopUp/AvatarSkillText"), "Gives you +1.50 seconds for each question");
    b.SwitchAvatarRight();
    EXPECT_EQ(state::Btns.avatrChooseNum, 0);
    // Avatar 0 is the one in use in a new game, so it shows neither a price nor a use button, and
    // it has no skill to describe.
    EXPECT_TRUE(g.at("UI/ShopPopUp/UsingBtn").shown());
    EXPECT_FALSE(g.at("UI/ShopPopUp/BuyBtn").shown());
    EXPECT_EQ(g.text("UI/ShopPopUp/AvatarSkillText"), "");
    b.SwitchAvatarRight();
    EXPECT_TRUE(g.at("UI/ShopPopUp/UseBtn").shown());  // avatar 1: free, not in use
    EXPECT_FALSE(g.at("UI/ShopPopUp/UsingBtn").shown());
    b.SwitchAvatarRight();
    EXPECT_EQ(g.text("UI/ShopPopUp/BuyBtn/BuyCharecterValueText"), "20,000 $");
    EXPECT_EQ(g.text("UI/ShopPopUp/AvatarSkillText"), "Gives you +0.25 seconds for each question");
}

TEST(Shop, BuyingWithExactlyThePriceAndWithOneLess) {
    GameProcess g;
    g.frames(1);
    Btns& b = g.btns();
    auto& ui = *g.at("Audio/UiAudioSource").get<engine::AudioSource>();
    // Picks the avatar directly instead of browsing to it; its price is 20000.
    state::Btns.avatrChooseNum = 2;
    // One coin short: the purchase is refused with its own sound, and both the money and the price
    // stay as they were.
    state::Btns.MyCoins = 19999;
    b.BuyButton();
    EXPECT_EQ(state::Btns.MyCoins, 19999);
    EXPECT_EQ(b.CharectersBuyMatrix[2][2], 20000.0f);
    EXPECT_EQ(ui.playCount("cantBuy"), 1);
    EXPECT_EQ(ui.playCount("buy"), 0);
    // Exactly the price is enough, so the comparison must allow equality: 20000 - 20000 leaves 0.
    // The price entry drops to 0 as well, which is how the avatar becomes free to use.
    state::Btns.MyCoins = 20000;
    b.BuyButton();
    EXPECT_EQ(state::Btns.MyCoins, 0);
    EXPECT_EQ(b.CharectersBuyMatrix[2][2], 0.0f);
    EXPECT_EQ(b.CharaectersBuyMatrixSaveSystemBought[2], 0);
    EXPECT_EQ(ui.playCount("buy"), 1);
    EXPECT_EQ(ui.playCount("cantBuy"), 1);  // silent after a purchase
    EXPECT_TRUE(g.at("UI/ShopPopUp/UseBtn").shown());
    EXPECT_FALSE(g.at("UI/ShopPopUp/BuyBtn").shown());
    EXPECT_EQ(state::Btns.PlayingAvatarNum, 0);  // bought is not yet in use
    EXPECT_EQ(state::Btns.AvatarSkillValue, 0.0f);
    b.PlayWithThisAvatar();
    EXPECT_EQ(state::Btns.PlayingAvatarNum, 2);
    // The skill is stored at a hundredth of the seconds in the shop text: 0.0025 here for the
    // +0.25 shown for this avatar. It changes only when the avatar is put to use, not when it is
    // bought.
    EXPECT_EQ(state::Btns.AvatarSkillValue, 0.0025f);
    // One entry per avatar with a single 1 at the avatar in use, so choosing number 2 must also
    // leave entry 0 cleared.
    EXPECT_EQ(b.CharaectersBuyMatrixSaveSystemUsing,
              (std::vector<std::int32_t>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(g.at("UI/ShopPopUp/UsingBtn").shown());
}

// ---- statistics ------------------------------------------------------------------------------

TEST(Statistics, TheTextsAreWrittenWhenThePopUpOpens) {
    GameProcess g;
    g.frames(1);
    // The values cover the number format: a comma from 1,000 upwards, a kept minus sign, and a
    // small number left plain.
    state::Btns.MainStatsRuns = 1234;
    state::Btns.MainStatsCorrectAnswers = -3;
    state::Btns.MainWrongAnswers = 7;
    state::Btns.TotalCoins = 25000;
    // The fraction is cut, not rounded: 999.9 must show as 999, where rounding would give 1,000.
    g.btns().MyHighScore = 999.9f;
    g.click("UI/Menu/StatsBtn");
    EXPECT_TRUE(g.at("UI/StatsPopUp").active());
    EXPECT_EQ(g.text("UI/StatsPopUp/StatsRunsTxt"), "1,234");
    EXPECT_EQ(g.text("UI/StatsPopUp/StatsCorrectAnswersTxt"), "-3");
    EXPECT_EQ(g.text("UI/StatsPopUp/WorngAnswersTxt"), "7");
    EXPECT_EQ(g.text("UI/StatsPopUp/StatsTotalCoinsEarnedTxt"), "25,000");
    EXPECT_EQ(g.text("UI/StatsPopUp/StatsHighScoreTxt"), "999");
    state::Btns.MainWrongAnswers = 8;
    g.frames(5);
    EXPECT_EQ(g.text("UI/StatsPopUp/WorngAnswersTxt"), "7");  // not followed while open
}
