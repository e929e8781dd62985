/*
 * Drives Google's rewarded and interstitial advertisements for the scene. setUp creates both,
 * subscribes the handlers and starts loading; it runs on the first frame and again after each
 * rewarded show. The interstitial waits for a flag in shared state that onFrame polls, while the
 * rewarded one is shown straight from RewardPlayer or UserChoseToWatchAd. The reward kind also
 * sits in shared state, from the button press until the SDK reports that it was earned.
 */
#include "game/ads/GoogleAds.h"


#include "engine/Engine.h"
#include "game/ads/Rewards.h"

void GoogleAds::onFirstFrame() { setUp(); }

void GoogleAds::onFrame() {
    // The flag is not cleared here, so a request raised before loading has finished is still
    // served in a later frame. Btns resets it when a run ends or restarts.
    if (state::GoogleAds.ShowThisAd == 1 && interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void GoogleAds::RewardPlayer(int i) {
    // The kind must be stored before the show, because HandleUserEarnedReward reads it later.
    // Argument 2 stores kind 1, the extra life.
    ChooseReward(state::GoogleAds.WhatRewardToGet, i);
    UserChoseToWatchAd(i);
}

void GoogleAds::UserChoseToWatchAd(int) {
    // Without a loaded advertisement the press shows nothing, though the kind chosen in
    // RewardPlayer stays stored.
    if (!rewardedAd || !rewardedAd->IsLoaded()) return;
    rewardedAd->Show();
    // Starts loading replacements at once, so the next request need not wait for this
    // advertisement to close.
    setUp();
}

// The set-up replaces the advertisements without unsubscribing the old ones: the rewarded
// advertisement being shown still delivers its reward here.
void GoogleAds::setUp() {
    engine::google::Sdk& sdk = engine().ads().google;
    // The empty callback is created once and passed again at later set-ups.
    if (!initCompleted_) initCompleted_ = [] {};
    sdk.Initialize(initCompleted_);
    bool iphone = engine().isIPhone();
    rewardedAd = sdk.createRewarded(iphone ? rewardedAdUnitIos : rewardedAdUnitAndroid);
    // Handlers are attached before LoadAd so that no result can arrive unheard. They capture this
    // object, and alive_ ties them to its lifetime.
    rewardedAd->OnAdLoaded.subscribe(alive_, [this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnUserEarnedReward.subscribe(alive_, [this](engine::google::Reward r) { HandleUserEarnedReward(r); });
    rewardedAd->OnAdClosed.subscribe(alive_, [this] { HandleRewardedAdClosed(); });
    rewardedAd->LoadAd(engine::google::AdRequest{});
    RequestInterstitial();
}

void GoogleAds::RequestInterstitial() {
    engine::google::Sdk& sdk = engine().ads().google;
    // The assignment gives up this component's share of the previous interstitial, whether or not
    // it was shown.
    interstitial = sdk.createInterstitial(engine().isIPhone() ? interstitialAdUnitIos : interstitialAdUnitAndroid);
    interstitial->OnAdLoaded.subscribe(alive_, [this] { HandleOnAdLoaded(); });
    interstitial->OnAdFailedToLoad.subscribe(alive_,
                                             [this](engine::google::LoadAdError e) { HandleOnAdFailedToLoad(e); });
    interstitial->OnAdOpening.subscribe(alive_, [this] { HandleOnAdOpened(); });
    interstitial->OnAdClosed.subscribe(alive_, [this] { HandleOnAdClosed(); });
    interstitial->LoadAd(engine::google::AdRequest{});
}

void GoogleAds::HandleUserEarnedReward(const engine::google::Reward& reward) {
    engine().log().write("HandleRewardedAdRewarded event received for " + engine::formatFloat(static_cast<float>(reward.amount)) +
                         " " + reward.type);
    // The payout follows the kind the player chose; the amount and type sent by the network are
    // just logged.
    GrantReward(state::GoogleAds.WhatRewardToGet, Heart);
}

void GoogleAds::HandleRewardedAdLoaded() { engine().log().write("HandleRewardedAdLoaded event received"); }
void GoogleAds::HandleRewardedAdClosed() { engine().log().write("HandleRewardedAdClosed event received"); }
void GoogleAds::HandleOnAdLoaded() { engine().log().write("HandleAdLoaded event received"); }
void GoogleAds::HandleOnAdFailedToLoad(const engine::google::LoadAdError&) {
    engine().log().write("HandleFailedToReceiveAd event received with message: Faild to load");
}
void GoogleAds::HandleOnAdOpened() { engine().log().write("HandleAdOpened event received"); }
void GoogleAds::HandleOnAdClosed() { engine().log().write("HandleAdClosed event received"); }

const engine::OpTable<GoogleAds>& GoogleAds::operations() {
    static const auto table = [] {
        engine::OpTable<GoogleAds> t;
        t.addWithArg("RewardPlayer", &GoogleAds::RewardPlayer)
            .addWithArg("UserChoseToWatchAd", &GoogleAds::UserChoseToWatchAd);
        return t;
    }();
    return table;
}
