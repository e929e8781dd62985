// Initialises the placement network's SDK with the game id of the platform. Lives with the
// scene.
#pragma once

#include <string>

#include "engine/Ads.h"
#include "engine/Fields.h"
#include "engine/Object.h"

class AdsBootstrap : public engine::Component, public engine::placement::InitializationListener {
public:
    std::string _androidGameId;
    std::string _iOsGameId;
    bool _testMode = true;
    bool _enablePerPlacementMode = true;
    std::string _gameId;

    void InitializeAds();
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::placement::InitializationError error, const std::string& message) override;

    static const engine::OpTable<AdsBootstrap>& operations();

protected:
    void onCreate() override { InitializeAds(); }
    void onRemove() override;
};
