// The placement network's interstitial: loads and shows its placement; a request flag
// shows it in the next frame. Lives with the scene.
#pragma once

#include <string>

#include "engine/Ads.h"
#include "engine/Fields.h"
#include "engine/Object.h"

// The two listener bases let the object pass itself to both Load and Show, while the component
// base supplies the create, frame and remove hooks.
class AdsInterstitial : public engine::Component,
                        public engine::placement::LoadListener,
                        public engine::placement::ShowListener {
public:
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    // Empty until onCreate copies one of the two ids above into it, so loading and showing must
    // come after creation.
    std::string _adUnitId;

    void LoadAd();
    void ShowAd();
    // Static because it touches just the shared flag; a caller needs no instance, and the show
    // happens in onFrame.
    static void ShowEndOfGameAd();

    // A finished load triggers nothing here, since showing depends on the flag alone.
    void OnAdLoaded(const std::string&) override {}
    void OnAdFailedToLoad(const std::string& placementId, engine::placement::LoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, engine::placement::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string&, engine::placement::ShowCompletionState) override {}

    static const engine::OpTable<AdsInterstitial>& operations();

protected:
    void onCreate() override;
    void onFrame() override;
    void onRemove() override;
};
