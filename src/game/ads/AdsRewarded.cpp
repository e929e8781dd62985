/*
 * Runs a rewarded advertisement from load to payout. LoadAd asks the network for the placement,
 * OnAdLoaded enables the button, and a click leads to ShowAd. RewardPlayer stores the wanted kind
 * in shared state beforehand, and OnShowComplete reads it back to grant the reward and load the
 * next advertisement. Callbacks about other placements do not touch the button or the reward.
 */
#include "game/ads/AdsRewarded.h"

#include "engine/Engine.h"
#include "game/ads/Rewards.h"

void AdsRewarded::onCreate() {
    _adUnitId = engine().isIPhone() ? _iOsAdUnitId : _androidAdUnitId;
    // The button stays off until OnAdLoaded reports this placement, so a click cannot ask for an
    // advertisement that has not arrived.
    if (_showAdButton) _showAdButton->setInteractable(false);
}

void AdsRewarded::onRemove() {
    // The click listeners capture this object, so they must go before it does.
    if (_showAdButton) _showAdButton->removeAllListeners();
    engine().ads().placement.forget(static_cast<engine::placement::LoadListener*>(this));
    engine().ads().placement.forget(static_cast<engine::placement::ShowListener*>(this));
}

void AdsRewarded::LoadAd() {
    engine().log().write("Loading Ad: ", _adUnitId);
    engine().ads().placement.Load(_adUnitId, this);
}

void AdsRewarded::OnAdLoaded(const std::string& placementId) {
    engine().log().write("Ad Loaded: ", placementId);
    if (placementId != _adUnitId || !_showAdButton) return;
    // Added at every load and never removed in between.
    _showAdButton->addListener([this] { ShowAd(); });
    _showAdButton->setInteractable(true);
}

void AdsRewarded::ShowAd() {
    // Switched off for the show; the next load of this placement turns it on again.
    if (_showAdButton) _showAdButton->setInteractable(false);
    engine().ads().placement.Show(_adUnitId, this);
}

void AdsRewarded::OnShowComplete(const std::string& placementId, engine::placement::ShowCompletionState s) {
    // A show that ended in any state but COMPLETED leaves here, before both the reward and the
    // next load.
    if (placementId != _adUnitId || s != engine::placement::ShowCompletionState::COMPLETED) return;
    engine().log().write("Placement rewarded ad completed");
    GrantReward(state::AdsRewarded.WhatRewardToGet, Heart);
    engine().ads().placement.Load(_adUnitId, this);
}

void AdsRewarded::OnAdFailedToLoad(const std::string& placementId, engine::placement::LoadError error,
                                   const std::string& message) {
    engine().log().write("Error loading Ad Unit " + placementId + ": " + engine::placement::name(error) + " - " +
                         message);
}

void AdsRewarded::OnShowFailure(const std::string& placementId, engine::placement::ShowError error,
                                const std::string& message) {
    engine().log().write("Error showing Ad Unit " + placementId + ": " + engine::placement::name(error) + " - " +
                         message);
}

// Records the choice without paying anything: button argument 1 stores kind 2, the revival, which
// GrantReward applies once the show completes.
void AdsRewarded::RewardPlayer(int i) { ChooseReward(state::AdsRewarded.WhatRewardToGet, i); }

const engine::OpTable<AdsRewarded>& AdsRewarded::operations() {
    static const auto table = [] {
        engine::OpTable<AdsRewarded> t;
        t.add("LoadAd", &AdsRewarded::LoadAd)
            .add("ShowAd", &AdsRewarded::ShowAd)
            .addWithArg("RewardPlayer", &AdsRewarded::RewardPlayer);
        return t;
    }();
    return table;
}
