#include "scene/Game.h"

#include "game/ads/AdsBanner.h"
#include "game/ads/AdsBootstrap.h"
#include "game/ads/AdsInterstitial.h"
#include "game/ads/AdsRewarded.h"
#include "game/ads/GoogleAds.h"
#include "game/menu/Btns.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "game/run/MovmentBtns.h"
#include "scene/Settings.h"
#include "scene/StartCalls.h"

namespace scene {

namespace {

engine::Button& button(engine::Engine& e, engine::Object* parent, const std::string& name) {
    return e.create(name, parent).add<engine::Button>();
}

engine::Object& popUp(engine::Engine& e, engine::Object* parent, const std::string& name) {
    return uiObject(e, parent, name, false);
}

}  // namespace

GameObjects buildGame(engine::Engine& e, const GameOptions& o) {
    GameObjects g;
    engine::Object& mainCamera = e.create("MainCamera");
    mainCamera.add<engine::Camera>();
    mainCamera.setPosition(o.menuCameraAt);
    mainCamera.setEulerAngles(o.menuCameraAngles);
    g.mainCamera = &mainCamera;
    g.questionMarkers = &e.create("QustionCollidersSet");

    engine::Object& lobby = e.create("AvatarsLobby");
    engine::Object& lights = e.create("PlayerLights", &lobby);
    engine::Object& headline = e.create("AvatarsHeadline", &lobby);

    g.sounds = buildRunSounds(e);
    const RunSounds& s = g.sounds;
    engine::Object& canvas = e.create("UI");
    g.run = buildRunUi(e, &canvas);
    const RunUi& ui = g.run;

    // --- the menu's screen ------------------------------------------------------------
    engine::Object& hud = uiObject(e, &canvas, "Hud");
    engine::Text& coins = uiText(e, &hud, "CoinsTxt", "0");
    engine::Text& highScore = uiText(e, &hud, "HighScoreTxt", "High score: 0");

    engine::Object& menu = uiObject(e, &canvas, "Menu");
    g.menu.root = &menu;
    engine::Object& mainButtons = uiObject(e, &menu, "MainMenuBtns");
    g.menu.mainMenuBtns = &mainButtons;
    engine::Button& playButton = button(e, &mainButtons, "PlayBtn");
    engine::Button& shopButton = button(e, &mainButtons, "ShopBtn");
    engine::Button& difficultyButton = button(e, &mainButtons, "DifficultyBtn");
    engine::Button& freeCoinsButton = button(e, &mainButtons, "FreeCoinsBtn");
    engine::Button& statsButton = button(e, &menu, "StatsBtn");
    engine::Button& settingsButton = button(e, &menu, "settingsBtn");
    engine::Object& avatarPanel = uiObject(e, &menu, "AvatarPanel");

    engine::Object& settingsPopUp = popUp(e, &canvas, "SettingsPopUp");
    engine::Button& soundButton = button(e, &settingsPopUp, "SoundBtn");
    engine::Object& soundOn = uiObject(e, &soundButton.object(), "SoundOnImage");
    engine::Object& soundOff = uiObject(e, &soundButton.object(), "SoundOffImage", false);
    engine::Button& privacyButton = button(e, &settingsPopUp, "PrivacyBtn");
    engine::Button& rateButton = button(e, &settingsPopUp, "RateUsBtn");
    engine::Button& settingsClose = button(e, &settingsPopUp, "CloseBtn");

    engine::Object& statsPopUp = popUp(e, &canvas, "StatsPopUp");
    engine::Text& statsRuns = uiText(e, &statsPopUp, "StatsRunsTxt", "0");
    engine::Text& statsHigh = uiText(e, &statsPopUp, "StatsHighScoreTxt", "0");
    engine::Text& statsRight = uiText(e, &statsPopUp, "StatsCorrectAnswersTxt", "0");
    engine::Text& statsWrong = uiText(e, &statsPopUp, "WorngAnswersTxt", "0");
    engine::Text& statsCoins = uiText(e, &statsPopUp, "StatsTotalCoinsEarnedTxt", "0");
    engine::Button& statsClose = button(e, &statsPopUp, "CloseBtn");

    engine::Object& shopPopUp = popUp(e, &canvas, "ShopPopUp");
    engine::Button& shopLeft = button(e, &shopPopUp, "LeftArrowBtn");
    engine::Button& shopRight = button(e, &shopPopUp, "RightArrowBtn");
    engine::Button& useButton = button(e, &shopPopUp, "UseBtn");
    useButton.object().setShown(false);
    engine::Button& usingButton = button(e, &shopPopUp, "UsingBtn");
    usingButton.interactable = false;
    engine::Button& buyButton = button(e, &shopPopUp, "BuyBtn");
    buyButton.object().setShown(false);
    engine::Text& price = uiText(e, &buyButton.object(), "BuyCharecterValueText", "");
    engine::Text& skill = uiText(e, &shopPopUp, "AvatarSkillText", "");
    engine::Button& shopClose = button(e, &shopPopUp, "CloseBtn");

    engine::Object& playPopUp = popUp(e, &canvas, "PlayPopUp");
    g.menu.playPopUp = &playPopUp;
    engine::Button& startButton = button(e, &playPopUp, "StartBtn");
    g.menu.startButton = &startButton;
    engine::Button& chooseButton = button(e, &playPopUp, "ChooseQuestionsBtn");
    engine::Button& playClose = button(e, &playPopUp, "CloseBtn");

    engine::Object& difficultyPopUp = popUp(e, &canvas, "DifficultyPopUp");
    engine::Button& plusMinus = button(e, &difficultyPopUp, "PlusAndMinusBtn");
    engine::Button& doubleDivide = button(e, &difficultyPopUp, "DoubleAndDivideBtn");
    engine::Button& percentage = button(e, &difficultyPopUp, "PresntegeBtn");
    engine::Button& mix = button(e, &difficultyPopUp, "MixBtn");
    engine::Button& difficultyClose = button(e, &difficultyPopUp, "CloseBtn");

    engine::Object& plusMinusPopUp = popUp(e, &canvas, "PlusAndMinusBtnPopUp");
    engine::Button& pm50 = button(e, &plusMinusPopUp, "DifficultyPlusMinus50");
    engine::Button& pm200 = button(e, &plusMinusPopUp, "DifficultyPlusMinus200");
    engine::Button& pm600 = button(e, &plusMinusPopUp, "DifficultyPlusMinus600");
    engine::Button& pm1000 = button(e, &plusMinusPopUp, "DifficultyPlusMinus1000");
    engine::Button& pmClose = button(e, &plusMinusPopUp, "CloseBtn");
    engine::Object& doubleDividePopUp = popUp(e, &canvas, "DoubleAndDivideBtnPopUp");
    engine::Button& dd100 = button(e, &doubleDividePopUp, "DoubleAndDivide100");
    engine::Button& dd400 = button(e, &doubleDividePopUp, "DoubleAndDivide400");
    engine::Button& dd900 = button(e, &doubleDividePopUp, "DoubleAndDivide900");
    engine::Button& ddClose = button(e, &doubleDividePopUp, "CloseBtn");
    engine::Object& percentagePopUp = popUp(e, &canvas, "PresntegeBtnPopUp");
    engine::Button& pEasy = button(e, &percentagePopUp, "EasyPrsentegeBtn");
    engine::Button& pHard = button(e, &percentagePopUp, "HardPrsentegeBtn");
    engine::Button& pClose = button(e, &percentagePopUp, "CloseBtn");
    engine::Object& mixPopUp = popUp(e, &canvas, "MixPopUp");
    engine::Button& mEasy = button(e, &mixPopUp, "MixEasyBtn");
    engine::Button& mMedium = button(e, &mixPopUp, "MixMediumBtn");
    engine::Button& mHard = button(e, &mixPopUp, "MixHardBtn");
    engine::Button& mClose = button(e, &mixPopUp, "CloseBtn");

    // --- the avatars: the runners come before the run controller, so their per-frame
    // steps run first in every frame ---------------------------------------------------
    engine::Object& avatars = e.create("Avatars");
    std::vector<engine::Object*> cameras;
    for (int i = 0; i < kAvatarCount; ++i) {
        engine::Object& a = buildAvatar(e, &avatars, i, o.avatarAt(i), o.avatarYaw);
        g.avatars.push_back(&a);
        cameras.push_back(a.find("GameCamera"));
        auto& p = a.add<MainPlayer>();
        p.RightSentence = ui.rightSentence;
        p.LeftSentence = ui.leftSentence;
        p.QustionTimePopUp = ui.questionPopUp;
        p.movmentBtns = ui.movementControls;
        p.LastChancePopUp = ui.lastChancePopUp;
        p.MainAudioSource = s.music;
        p.ClockAndObjAudioSource = s.effects;
        p.ClockAoudio = s.clock;
        p.LostHeartSound = s.lostHeart;
        p.BackToLifeAudio = s.backToLife;
        p.ObctecleCrash = s.crash;
        p.CoinSound = {s.coin};
        p.TimeTillEndOfQustion = ui.questionBar;
        p.ClockTimeOut = s.timeOut;
        p.LoseScreenPopUp = ui.loseScreen;
        p.HeartImage = ui.heart;
        p.EndGameScore = ui.endScore;
        p.HighScore = ui.endHighScore;
        p.EndGameTitle = ui.endTitle;
        p.MyGameCoins = ui.endCoins;
        p.TimeTillGameOver = ui.lastChanceBar;
        p.MainGameCamera = &mainCamera;
        p.GampleyCamera = cameras.back();
    }

    MovmentBtns& swipe = ui.movementControls->add<MovmentBtns>();
    swipe.Avatar = g.avatars;
    swipe.MovmentAudioSource = s.movement;
    swipe.MovmentSound = s.whoosh;
    g.swipe = &swipe;

    // --- the menu controller --------------------------------------------------------------
    Btns& b = e.create("MenuController").add<Btns>();
    g.btns = &b;
    b.Avatars = g.avatars;
    b.SettingsPopUp = &settingsPopUp;
    b.StatsPopUp = &statsPopUp;
    b.ShopPopUp = &shopPopUp;
    b.PlayPopUp = &playPopUp;
    b.DifficultyPopUp = &difficultyPopUp;
    b.PlayerLights = &lights;
    b.SoundOnImage = &soundOn;
    b.SoundOffImage = &soundOff;
    b.StatsBtn = &statsButton.object();
    b.settingsBtn = &settingsButton.object();
    b.MainMenuBtns = &mainButtons;
    b.AvatarPanel = &avatarPanel;
    b.MovmentBtns = ui.movementControls;
    b.Heart = ui.heart;
    b.PauseBtn = &ui.pauseButton->object();
    b.AvatarsLobby = &lobby;
    b.AvatarsHeadline = &headline;
    b.UseBtn = &useButton.object();
    b.UsingBtn = &usingButton.object();
    b.BuyBtn = &buyButton.object();
    b.PlusAndMinusBtn = &plusMinus;
    b.DoubleAndDivideBtn = &doubleDivide;
    b.PresntegeBtn = &percentage;
    b.MixBtn = &mix;
    b.PlusAndMinusBtnPopUp = &plusMinusPopUp;
    b.DoubleAndDivideBtnPopUp = &doubleDividePopUp;
    b.PresntegeBtnPopUp = &percentagePopUp;
    b.MixPopUp = &mixPopUp;
    b.DifficultyPlusMinus50 = &pm50;
    b.DifficultyPlusMinus200 = &pm200;
    b.DifficultyPlusMinus600 = &pm600;
    b.DifficultyPlusMinus1000 = &pm1000;
    b.DoubleAndDivide100 = &dd100;
    b.DoubleAndDivide400 = &dd400;
    b.DoubleAndDivide900 = &dd900;
    b.EasyPrsentegeBtn = &pEasy;
    b.HardPrsentegeBtn = &pHard;
    b.MixEasyBtn = &mEasy;
    b.MixMediumBtn = &mMedium;
    b.MixHardBtn = &mHard;
    b.HighScoreTxt = &highScore;
    b.CoinsTxt = &coins;
    b.AvatarSkillText = &skill;
    b.UiAudioSource = s.ui;
    b.MainAudioSource = s.music;
    b.LobbyAudio = s.lobbyMusic;
    b.GamePlayAudio = s.runMusic;
    b.clickSound = s.click;
    b.BuySound = s.buy;
    b.CantBuySound = s.cantBuy;
    b.StatsRunsTxt = &statsRuns;
    b.StatsTotalCoinsEarnedTxt = &statsCoins;
    b.StatsCorrectAnswersTxt = &statsRight;
    b.WorngAnswersTxt = &statsWrong;
    b.StatsHighScoreTxt = &statsHigh;
    b.BuyCharecterValueText = &price;
    b.PrivacyLink = settings().privacyLink;
    b.RateUsLink = settings().storeLink;

    // --- the run controller -----------------------------------------------------------------
    Gameplay& run = e.create("Gameplay").add<Gameplay>();
    g.gameplay = &run;
    run.MainCamera = &mainCamera;
    run.QustionPopUp = ui.questionPopUp;
    run.PausePopUp = ui.pausePopUp;
    run.GameCamera = cameras;
    run.MyAvatar = g.avatars;
    run.movmentBtns = ui.movementControls;
    run.QustionCollidersSet = g.questionMarkers;
    run.GameScore = ui.gameScore;
    run.QustionsSlider = ui.questionBar;
    run.RightAnswerBtn = ui.rightAnswer;
    run.LeftAnswerBtn = ui.leftAnswer;
    run.UiAudioSource = s.ui;
    run.clickSound = s.click;

    // --- advertising ------------------------------------------------------------------------
    const GameSettings& cfg = settings();
    engine::Object& adsObject = e.create("Ads");
    GoogleAds& google = adsObject.add<GoogleAds>();
    google.Heart = ui.heart;
    google.rewardedAdUnitAndroid = cfg.googleRewardedAndroid;
    google.interstitialAdUnitAndroid = cfg.googleInterstitialAndroid;
    google.rewardedAdUnitIos = cfg.googleRewardedIos;
    google.interstitialAdUnitIos = cfg.googleInterstitialIos;
    AdsBootstrap& bootstrap = adsObject.add<AdsBootstrap>();
    bootstrap._androidGameId = cfg.placementAndroidGameId;
    bootstrap._iOsGameId = cfg.placementIosGameId;
    bootstrap._testMode = cfg.placementTestMode;
    AdsBanner& banner = adsObject.add<AdsBanner>();
    banner.gameId = cfg.placementBannerGameId;
    banner.testMode = cfg.placementTestMode;
    adsObject.add<AdsInterstitial>();
    AdsRewarded& rewarded = adsObject.add<AdsRewarded>();
    rewarded._showAdButton = &freeCoinsButton;
    rewarded.Heart = ui.heart;
    // The free-coins control offers money on the second network.
    AdsRewarded* rw = &rewarded;
    adsObject.add<StartCalls>().calls = {[rw] { rw->RewardPlayer(3); }, [rw] { rw->LoadAd(); }};

    // --- bindings ---------------------------------------------------------------------------
    Btns* bp = &b;
    Gameplay* rp = &run;
    auto bind = [](engine::Button& button, auto f) { button.bind(f); };
    bind(playButton, [bp] { bp->PlayBtn(); });
    bind(shopButton, [bp] { bp->Shop(); });
    bind(difficultyButton, [bp] { bp->DifficultyBtn(); });
    bind(statsButton, [bp] { bp->Stats(); });
    bind(settingsButton, [bp] { bp->Settings(); });
    bind(soundButton, [bp] { bp->SoundOnOrOff(); });
    bind(privacyButton, [bp] { bp->Privacy(); });
    bind(rateButton, [bp] { bp->RateUs(); });
    bind(settingsClose, [bp] { bp->ExitSettings(); });
    bind(statsClose, [bp] { bp->ExitStats(); });
    bind(shopLeft, [bp] { bp->SwitchAvatarLeft(); });
    bind(shopRight, [bp] { bp->SwitchAvatarRight(); });
    bind(useButton, [bp] { bp->PlayWithThisAvatar(); });
    bind(buyButton, [bp] { bp->BuyButton(); });
    bind(shopClose, [bp] { bp->ExitShop(); });
    bind(startButton, [bp] { bp->OnPlaySetUNactive(); });
    bind(startButton, [rp] { rp->cameraToPlayMode(); });
    bind(chooseButton, [bp] { bp->DifficultyBtn(); });
    bind(playClose, [bp] { bp->ExitPlayBtn(); });
    bind(plusMinus, [bp] { bp->PlusAndMinusChoose(); });
    bind(doubleDivide, [bp] { bp->DoubleAndDivideChoose(); });
    bind(percentage, [bp] { bp->PresntegeChoose(); });
    bind(mix, [bp] { bp->MixChoose(); });
    bind(difficultyClose, [bp] { bp->ExitDifficultyBtn(); });
    bind(pm50, [bp] { bp->DifficultyPlusAndMinus50(); });
    bind(pm200, [bp] { bp->DifficultyPlusAndMinus200(); });
    bind(pm600, [bp] { bp->DifficultyPlusAndMinus600(); });
    bind(pm1000, [bp] { bp->DifficultyPlusAndMinus1000(); });
    bind(pmClose, [bp] { bp->ExitPlusAndMinusBtnPopUpBtn(); });
    bind(dd100, [bp] { bp->DifficultyDoubleAndDivide100(); });
    bind(dd400, [bp] { bp->DifficultyDoubleAndDivide400(); });
    bind(dd900, [bp] { bp->DifficultyDoubleAndDivide900(); });
    bind(ddClose, [bp] { bp->ExitDoubleAndDivideBtnPopUpBtn(); });
    bind(pEasy, [bp] { bp->DiifcultyPresentageEasy(); });
    bind(pHard, [bp] { bp->DiifcultyPresentageHard(); });
    bind(pClose, [bp] { bp->ExitPresntegeBtnPopUpBtn(); });
    bind(mEasy, [bp] { bp->DifficultyMixEasy(); });
    bind(mMedium, [bp] { bp->DifficultyMixMedium(); });
    bind(mHard, [bp] { bp->DifficultyMixHard(); });
    bind(mClose, [bp] { bp->ExitMixPopUpBtn(); });

    bind(*ui.pauseButton, [rp] { rp->Pause(); });
    bind(*ui.continueButton, [rp] { rp->PauseContinue(); });
    bind(*ui.rightAnswer, [rp] { rp->avatarGoRight(); });
    bind(*ui.leftAnswer, [rp] { rp->avatarGoLeft(); });
    bind(*ui.giveUpButton, [bp] { bp->GiveUpGameSaveLife(); });
    GoogleAds* gp = &google;
    bind(*ui.reviveButton, [gp] { gp->RewardPlayer(1); });
    bind(*ui.extraLifeButton, [gp] { gp->RewardPlayer(2); });
    bind(*ui.restartButton, [bp] { bp->RestartGame(); });
    bind(*ui.menuButton, [rp] {
        if (engine::Object* r = rp->runner())
            if (auto* p = r->get<MainPlayer>()) p->BackToMainMenu();
    });
    bind(*ui.menuButton, [bp] { bp->OnEndGameSetActive(); });
    return g;
}

}  // namespace scene
