// The two advertising clients on their stand-in SDKs: loads, shows, rewards, the
// suspension of the game while an advertisement is on screen, and their log lines.
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "RunnerFixture.h"
#include "engine/Contacts.h"
#include "game/ads/AdsBanner.h"
#include "game/ads/AdsBootstrap.h"
#include "game/ads/AdsInterstitial.h"
#include "game/ads/AdsRewarded.h"
#include "game/ads/GoogleAds.h"
#include "game/questions/MainPlayer.h"
#include "scene/Settings.h"

using fixture::GameProcess;

namespace {
// The constructor runs one frame, so by the time a test starts the scene's components have begun
// their first loads but none has completed. Each accessor looks its component up anew, so after a
// scene reload it gives the living client; a reference kept from before the reload would not. The
// component accessors dereference the result, so they need the component to be in the scene.
struct AdsGame : GameProcess {
    AdsGame() { frames(1); }
    GoogleAds& google() { return *engine->findComponent<GoogleAds>(); }
    AdsRewarded& rewarded() { return *engine->findComponent<AdsRewarded>(); }
    engine::AdPlayer& player() { return engine->ads().player; }
    bool logged(const std::string& line) { return engine->log().contains(line); }
    // Thirty frames at sixty a second make up the delay; the extra one lets a load started in the
    // latest frame complete and reach its handlers.
    void loaded() { frames(31); }  // the load delay of half a second
};
}  // namespace

// RewardPlayer turns its argument into a kind (1 gives 2, 2 gives 1, 3 gives 3) and leaves the
// stored kind alone for any other argument. The kind in force when the advertisement finishes
// decides the reward: 1 sets the life chance to 3, 2 does that and saves the life too, 3 pays the
// coins, 0 gives nothing.
TEST(GoogleAds, TheRewardButtonsArgumentsGiveTheirCrossedKinds) {
    struct Case {
        int argument;
        int kindBefore, kindAfter;
        int lifeChance;
        bool saved, money;
    };
    // The two rows with argument 7 show that a leftover kind still counts: with 1 stored the
    // player gets the reward of kind 1, with 0 stored the advertisement plays and grants nothing.
    for (Case c : {Case{1, 0, 2, 3, true, false}, Case{2, 0, 1, 3, false, false}, Case{3, 0, 3, 1, false, true},
                   Case{7, 1, 1, 3, false, false}, Case{7, 0, 0, 1, false, false}}) {
        // The expectations are absolute values, such as 0 or 1000 coins, so each row needs a game
        // of its own.
        AdsGame g;
        state::GoogleAds.WhatRewardToGet = c.kindBefore;
        g.loaded();
        g.google().RewardPlayer(c.argument);
        EXPECT_EQ(state::GoogleAds.WhatRewardToGet, c.kindAfter) << c.argument;
        ASSERT_TRUE(g.player().showing()) << c.argument;
        g.player().finish();
        g.frames(1);
        EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, c.lifeChance) << c.argument;
        EXPECT_EQ(state::MainPlayer.YouSavedYourLife, c.saved) << c.argument;
        // Saving the life clears the end-of-game flag; in each other row the flag must still be
        // set, hence the negation.
        EXPECT_EQ(!state::MainPlayer.SetEndOfGameScreen, c.saved) << c.argument;
        EXPECT_EQ(g.at("UI/Run/Heart").shown(), c.saved) << c.argument;
        EXPECT_EQ(state::Btns.MyCoins, c.money ? 1000 : 0) << c.argument;  // exactly 1000, in the same frame
        EXPECT_TRUE(g.logged("HandleRewardedAdRewarded event received for 1 Reward"));
        EXPECT_TRUE(g.logged("HandleRewardedAdClosed event received"));
        EXPECT_EQ(state::GoogleAds.WhatRewardToGet, c.kindAfter);  // not reset after the reward
    }
}

// Eleven frames have run when the button is pressed, well short of the half second. The kind is
// recorded all the same, so a test of the kind alone would not tell whether anything was shown.
TEST(GoogleAds, ARewardButtonBeforeTheLoadCompletesDoesNothing) {
    AdsGame g;
    g.frames(10);
    g.google().RewardPlayer(3);
    EXPECT_FALSE(g.player().showing());
    EXPECT_EQ(state::GoogleAds.WhatRewardToGet, 3);
    g.loaded();
    EXPECT_TRUE(g.logged("HandleRewardedAdLoaded event received"));
    EXPECT_TRUE(g.logged("HandleAdLoaded event received"));
}

TEST(GoogleAds, TheGameIsSuspendedWhileTheAdvertisementIsOnScreen) {
    AdsGame g;
    g.loaded();
    std::uint64_t frame = g.engine->frameCount();
    double time = g.engine->time();
    g.google().RewardPlayer(2);
    // These calls must pass without counting a frame or moving the clock, which is why the time
    // can be compared exactly. After the finish one call counts one frame: the hundred are not
    // caught up.
    g.frames(100);
    EXPECT_EQ(g.engine->frameCount(), frame);
    EXPECT_EQ(g.engine->time(), time);
    g.player().finish();
    g.frames(1);
    EXPECT_EQ(g.engine->frameCount(), frame + 1);
}

// A skip still closes the advertisement, so the closed line must appear while the rewarded line
// and the coins must not.
TEST(GoogleAds, ASkippedRewardedAdvertisementGrantsNothing) {
    AdsGame g;
    g.loaded();
    g.google().RewardPlayer(3);
    g.player().skip();
    g.frames(1);
    EXPECT_EQ(state::Btns.MyCoins, 0);
    EXPECT_FALSE(g.logged("HandleRewardedAdRewarded event received for 1 Reward"));
    EXPECT_TRUE(g.logged("HandleRewardedAdClosed event received"));
}

TEST(GoogleAds, EveryRewardedShowSetsUpAgainAndTheNextRewardCanBeAsked) {
    AdsGame g;
    g.loaded();
    int before = g.engine->ads().google.initializations();
    auto shown = g.google().rewardedAd;
    g.google().RewardPlayer(3);
    EXPECT_EQ(g.engine->ads().google.initializations(), before + 1);
    EXPECT_NE(g.google().rewardedAd, shown);  // a new one loads while the old one shows
    g.player().finish();
    g.frames(1);
    EXPECT_EQ(state::Btns.MyCoins, 1000);  // the old advertisement still reached its handlers
    // The replacement has a load delay of its own, so the second request has to wait for it. Its
    // reward brings the total from 1000 to 2000, which shows that the new advertisement has its
    // handlers too.
    g.loaded();
    g.google().RewardPlayer(3);
    EXPECT_TRUE(g.player().showing());
    g.player().finish();
    g.frames(2);
    EXPECT_EQ(state::Btns.MyCoins, 2000);
}

TEST(GoogleAds, TheInterstitialIsShownOnceWhileTheFlagStandsEvenWhenItLoadsLate) {
    AdsGame g;
    state::GoogleAds.ShowThisAd = 1;  // the end screen, before anything loaded
    g.frames(10);
    EXPECT_FALSE(g.player().showing());
    g.loaded();
    ASSERT_TRUE(g.player().showing());
    // The rewarded advertisement has loaded by now as well, so the kind is checked to be sure that
    // the flag brought up the right one.
    EXPECT_EQ(g.player().current()->kind, engine::AdPlayer::Kind::Interstitial);
    g.player().finish();
    // A second is twice the load delay: had the client asked for another interstitial after the
    // close, it would have loaded by now and the standing flag would have shown it.
    g.frames(60);
    EXPECT_FALSE(g.player().showing());  // the flag still stands, but nothing is loaded
    EXPECT_EQ(g.player().shows(), 1);
    EXPECT_EQ(state::GoogleAds.ShowThisAd, 1);
    EXPECT_TRUE(g.logged("HandleAdOpened event received"));
    EXPECT_TRUE(g.logged("HandleAdClosed event received"));
}

TEST(GoogleAds, AFailedLoadIsLoggedWithItsFixedLine) {
    AdsGame g;
    // Filling is switched off before the new scene is made, so that the loads its client starts
    // come back empty.
    g.engine->ads().settings.fill = false;
    g.engine->ads().google.Initialize({});
    g.google().RewardPlayer(0);  // nothing loaded: nothing happens
    state::Btns.restartGame = false;
    g.btns().RestartGame();  // a new scene sets up afresh with filling off
    // Long enough for the reload and then the full load delay of the new client.
    g.frames(40);
    EXPECT_TRUE(g.logged("HandleFailedToReceiveAd event received with message: Faild to load"));
    EXPECT_FALSE(g.player().showing());
}

TEST(GoogleAds, HandlersOfARemovedClientAreNeverCalled) {
    AdsGame g;  // its set-up has started two loads
    g.btns().OnEndGameSetActive();
    g.frames(1);  // the scene is reloaded before the loads complete; the new client loads too
    g.loaded();
    // The lines are counted because a plain search of the log would also succeed if both the old
    // and the new client had written one.
    int loadedLines = 0;
    for (auto& l : g.engine->log().lines()) loadedLines += l == "HandleRewardedAdLoaded event received";
    EXPECT_EQ(loadedLines, 1);  // only the living client heard of its load
}

TEST(GoogleAds, TheIdentifiersFollowThePlatform) {
    for (bool iphone : {false, true}) {
        state::resetAll();
        // The platform is part of the configuration an engine is built with, so this test makes
        // its own engines instead of using AdsGame. The components have taken their identifiers
        // once the first frame has run.
        engine::EngineConfig config;
        config.isIPhone = iphone;
        engine::Engine e(config);
        e.load(*scene::find("straight"));
        e.frame(1.0 / 60);
        auto& s = scene::settings();
        EXPECT_EQ(e.findComponent<GoogleAds>()->rewardedAd->adUnitId(),
                  iphone ? s.googleRewardedIos : s.googleRewardedAndroid);
        EXPECT_EQ(e.findComponent<AdsRewarded>()->_adUnitId, iphone ? "Rewarded_iOS" : "Rewarded_Android");
        EXPECT_EQ(e.findComponent<AdsInterstitial>()->_adUnitId, iphone ? "Interstitial_iOS" : "Interstitial_Android");
        EXPECT_EQ(e.findComponent<AdsBootstrap>()->_gameId, iphone ? s.placementIosGameId : s.placementAndroidGameId);
    }
    // The state is global and outlives these engines, so it is put back for whichever test runs
    // next.
    state::resetAll();
}

// Each completed load adds one more listener to the button and none is taken off, so the number of
// shows per click grows with the loads. One show succeeds and pays once, which is why the coins
// end at 1000 and not 3000.
TEST(AdsRewarded, ThreeLoadsLeaveThreeListenersAndOneClickShowsThreeTimes) {
    AdsGame g;
    auto& r = g.rewarded();
    g.loaded();  // the scene's own load at the first frame
    EXPECT_TRUE(r._showAdButton->interactable());
    r.LoadAd();
    g.loaded();
    r.LoadAd();
    g.loaded();
    EXPECT_EQ(r._showAdButton->listenerCount(), 3u);
    EXPECT_TRUE(g.logged("Ad Loaded: Rewarded_Android"));
    EXPECT_TRUE(g.click("UI/Menu/MainMenuBtns/FreeCoinsBtn"));
    // The button goes dead during the click, yet the remaining listeners still run, as the two
    // failures counted below prove.
    EXPECT_FALSE(r._showAdButton->interactable());
    EXPECT_TRUE(g.player().showing());
    g.player().finish();
    g.frames(1);
    // The second and third shows found the first one on screen.
    int failures = 0;
    // A search allowed to match only at position 0 tests for a prefix; the message after the dash
    // is left out of the comparison.
    for (auto& l : g.engine->log().lines())
        failures += l.rfind("Error showing Ad Unit Rewarded_Android: ALREADY_SHOWING - ", 0) == 0;
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(g.logged("Placement rewarded ad completed"));
    EXPECT_EQ(state::Btns.MyCoins, 1000);  // the scene chose the money kind
    g.loaded();
    EXPECT_EQ(r._showAdButton->listenerCount(), 4u);  // loaded again after the completed show
}

// RewardPlayer crosses its argument as the other client does (1 becomes 2) but only records it;
// here showing is a separate call to ShowAd. The life chance staying at 1 for a second proves that
// no reward came of the record alone.
TEST(AdsRewarded, RewardPlayerAloneGrantsNothingAndASkipEarnsNothing) {
    AdsGame g;
    auto& r = g.rewarded();
    r.RewardPlayer(1);
    EXPECT_EQ(state::AdsRewarded.WhatRewardToGet, 2);
    g.frames(60);
    EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, 1);
    g.loaded();
    r.ShowAd();
    g.player().skip();
    g.frames(1);
    EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, 1);
    EXPECT_FALSE(g.logged("Placement rewarded ad completed"));
}

TEST(AdsRewarded, ALoadForAnotherPlacementOnlyLogsAndFailuresAreLoggedByName) {
    AdsGame g;
    auto& r = g.rewarded();
    std::size_t listeners = r._showAdButton->listenerCount();
    // The handler is called directly with the interstitial's placement: it logs whatever name it
    // is given, but adds a listener only for its own.
    r.OnAdLoaded("Interstitial_Android");
    EXPECT_TRUE(g.logged("Ad Loaded: Interstitial_Android"));
    EXPECT_EQ(r._showAdButton->listenerCount(), listeners);
    g.engine->ads().settings.fill = false;
    r.LoadAd();
    g.loaded();
    EXPECT_TRUE(g.logged("Error loading Ad Unit Rewarded_Android: NO_FILL - no advertisement to fill Rewarded_Android"));
    g.engine->findComponent<AdsInterstitial>()->LoadAd();
    g.loaded();
    EXPECT_TRUE(g.logged("Loading Ad: Interstitial_Android"));
    // The two clients punctuate their failure lines differently, so each is matched in full.
    EXPECT_TRUE(
        g.logged("Error loading Ad Unit: Interstitial_Android - NO_FILL - no advertisement to fill Interstitial_Android"));
}

TEST(AdsRewarded, ItsListenersGoWithTheComponent) {
    AdsGame g;
    g.loaded();
    // The pointer is taken first because the component can't be looked up once it is removed. The
    // button belongs to another object and stays, so its listener count can still be read.
    engine::Button* button = g.rewarded()._showAdButton;
    EXPECT_GT(button->listenerCount(), 0u);
    g.engine->remove(g.rewarded().object());
    g.frames(1);
    EXPECT_EQ(button->listenerCount(), 0u);
}

// Nothing has loaded this early, so the show fails, yet the flag is cleared all the same: the
// request is spent by the attempt, not by a successful show. This differs from GoogleAds, whose
// flag stays up.
TEST(AdsInterstitial, TheFlagShowsOnceAndIsClearedInTheSameFrame) {
    AdsGame g;
    state::AdsInterstitial.ShowThisAd = 1;
    g.frames(1);
    EXPECT_EQ(state::AdsInterstitial.ShowThisAd, 0);
    g.frames(1);
    EXPECT_TRUE(g.logged("Showing Ad: Interstitial_Android"));
    EXPECT_TRUE(g.logged("Error showing Ad Unit Interstitial_Android: NOT_READY - placement Interstitial_Android is not ready"));
    // This only raises the flag; no frame runs afterwards, so it is still 1 when read.
    AdsInterstitial::ShowEndOfGameAd();
    EXPECT_EQ(state::AdsInterstitial.ShowThisAd, 1);
}

TEST(AdsBanner, AsksEveryHalfSecondUntilThePlacementIsReady) {
    AdsGame g;
    EXPECT_TRUE(g.engine->ads().placement.bannerShown().empty());
    EXPECT_TRUE(g.logged("Placement ads initialization complete."));
    g.frames(30);  // ready half a second after the SDK came up, seen at the next ask
    EXPECT_EQ(g.engine->ads().placement.bannerShown(), "bannerPlacement");
}

TEST(AdsBootstrap, AFailedInitialisationIsLoggedByName) {
    AdsGame g;
    auto* b = g.engine->findComponent<AdsBootstrap>();
    b->_androidGameId = "";
    // A second call reads the changed identifier, and the failure is in the log after the next
    // frame.
    b->InitializeAds();
    g.frames(1);
    EXPECT_TRUE(g.logged("Placement ads initialization failed: INVALID_ARGUMENT - game id is empty"));
}

TEST(Revival, ACrashTheLastChanceARewardedAdvertisementAndTheTurn) {
    fixture::RunnerRoad r;
    r.world.frames(40);  // the advertisements have loaded
    // Kept from before the crash, to check that the revived runner gets the same speed back.
    float speed = state::Gameplay.avatarMovmantSpeed;
    r.markerHere("RoadBlock");
    r.world.frames(1);
    ASSERT_TRUE(r.p->LastChancePopUp->active());
    r.world.frames(20);
    // The revive control of the last-chance pop-up.
    ASSERT_TRUE(r.world.engine.find("UI/Run/LastChancePopUp/ReviveBtn")->get<engine::Button>()->click());
    // The suspension must hold from the click itself, before another frame runs; otherwise the 500
    // calls below would use up the countdown.
    ASSERT_TRUE(r.world.engine.suspended());  // the countdown cannot run out while the player watches
    r.world.frames(500);
    r.world.engine.ads().player.finish();
    r.world.frames(1);  // the reward arrives; the revival starts
    EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, 1);
    r.world.frames(20);
    EXPECT_FALSE(r.p->LastChancePopUp->active());
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
    EXPECT_FLOAT_EQ(r.runner().yaw(), 270);
    EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, speed);
    // An end screen that was merely delayed by the revival would have come up within these five
    // seconds.
    r.world.seconds(5);
    EXPECT_FALSE(r.p->LoseScreenPopUp->active());
}
