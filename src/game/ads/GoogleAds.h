// The Google ad client: keeps one rewarded and one interstitial advertisement loaded,
// shows the interstitial when a run has ended and the rewarded one when the player asks
// for a reward. Lives with the scene; every scene load sets it up afresh.
#pragma once

#include <memory>
#include <string>

#include "engine/Ads.h"
#include "engine/Fields.h"
#include "engine/Object.h"

class GoogleAds : public engine::Component {
public:
    engine::Object* Heart = nullptr;
    std::shared_ptr<engine::google::RewardedAd> rewardedAd;
    std::shared_ptr<engine::google::InterstitialAd> interstitial;
    // From the settings, per platform.
    std::string rewardedAdUnitAndroid, interstitialAdUnitAndroid;
    std::string rewardedAdUnitIos, interstitialAdUnitIos;

    void RewardPlayer(int i);
    void UserChoseToWatchAd(int i);

    static const engine::OpTable<GoogleAds>& operations();

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void setUp();
    void RequestInterstitial();
    void HandleRewardedAdLoaded();
    void HandleUserEarnedReward(const engine::google::Reward& reward);
    void HandleRewardedAdClosed();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const engine::google::LoadAdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();

    // The SDK calls the handlers only while this component lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::function<void()> initCompleted_;
};
