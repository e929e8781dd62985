// The placement network's rewarded advertisement: loads its placement, offers it on a
// button once loaded, and grants the reward of the kind chosen when a show completes.
// Lives with the scene; its click listeners go with it.
#pragma once

#include <string>

#include "engine/Ads.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class AdsRewarded : public engine::Component,
                    public engine::placement::LoadListener,
                    public engine::placement::ShowListener {
public:
    engine::Button* _showAdButton = nullptr;
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOsAdUnitId = "Rewarded_iOS";
    std::string _adUnitId;
    engine::Object* Heart = nullptr;

    void LoadAd();
    void ShowAd();
    void RewardPlayer(int i);

    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, engine::placement::LoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, engine::placement::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placementId, engine::placement::ShowCompletionState state) override;

    static const engine::OpTable<AdsRewarded>& operations();

protected:
    void onCreate() override;
    void onRemove() override;
};
