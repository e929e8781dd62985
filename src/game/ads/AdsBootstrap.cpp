/*
 * Starts the network with the platform's game id and this component as listener, then logs the
 * outcome reported back.
 */
#include "game/ads/AdsBootstrap.h"

#include "engine/Engine.h"

void AdsBootstrap::InitializeAds() {
    _gameId = engine().isIPhone() ? _iOsGameId : _androidGameId;
    engine().ads().placement.Initialize(_gameId, _testMode, _enablePerPlacementMode, this);
}

void AdsBootstrap::OnInitializationComplete() {
    engine().log().write("Placement ads initialization complete.");
}

void AdsBootstrap::OnInitializationFailed(engine::placement::InitializationError error, const std::string& message) {
    engine().log().write(std::string("Placement ads initialization failed: ") + engine::placement::name(error) +
                         " - " + message);
}

void AdsBootstrap::onRemove() {
    // Initialize was handed `this`, so the listener is withdrawn on removal; the cast picks the
    // listener base, whose address can differ from the component's.
    engine().ads().placement.forget(static_cast<engine::placement::InitializationListener*>(this));
}

const engine::OpTable<AdsBootstrap>& AdsBootstrap::operations() {
    // Built on the first call, then shared by all instances.
    static const auto table = [] {
        engine::OpTable<AdsBootstrap> t;
        t.add("InitializeAds", &AdsBootstrap::InitializeAds);
        return t;
    }();
    return table;
}
