/*
 * Passes one interstitial placement between the shared request flag and the ad network. onCreate
 * picks the placement id for the platform, and LoadAd and ShowAd hand that id to the network with
 * this object as the listener. ShowEndOfGameAd raises the flag in shared state, and onFrame turns
 * it into a ShowAd call. The network's failures come back through the listener methods, which log
 * them.
 */
#include "game/ads/AdsInterstitial.h"

#include "engine/Engine.h"
#include "game/state/State.h"

void AdsInterstitial::onCreate() { _adUnitId = engine().isIPhone() ? _iOsAdUnitId : _androidAdUnitId; }

void AdsInterstitial::onFrame() {
    // Requests made before this frame collapse into one show, because the flag holds 1 however
    // often it was raised.
    if (state::AdsInterstitial.ShowThisAd == 1) {
        ShowAd();
        state::AdsInterstitial.ShowThisAd = 0;
    }
}

// This object serves as two kinds of listener, so each cast names the registration to withdraw
// before the component goes away.
void AdsInterstitial::onRemove() { engine().ads().placement.forget(static_cast<engine::placement::LoadListener*>(this));
    engine().ads().placement.forget(static_cast<engine::placement::ShowListener*>(this)); }

void AdsInterstitial::LoadAd() {
    engine().log().write("Loading Ad: ", _adUnitId);
    engine().ads().placement.Load(_adUnitId, this);
}

void AdsInterstitial::ShowAd() {
    engine().log().write("Showing Ad: ", _adUnitId);
    engine().ads().placement.Show(_adUnitId, this);
}

void AdsInterstitial::ShowEndOfGameAd() { state::AdsInterstitial.ShowThisAd = 1; }

void AdsInterstitial::OnAdFailedToLoad(const std::string& placementId, engine::placement::LoadError error,
                                       const std::string& message) {
    engine().log().write("Error loading Ad Unit: " + placementId + " - " + engine::placement::name(error) + " - " +
                         message);
}

void AdsInterstitial::OnShowFailure(const std::string& placementId, engine::placement::ShowError error,
                                    const std::string& message) {
    engine().log().write("Error showing Ad Unit " + placementId + ": " + engine::placement::name(error) + " - " +
                         message);
}

const engine::OpTable<AdsInterstitial>& AdsInterstitial::operations() {
    static const auto table = [] {
        engine::OpTable<AdsInterstitial> t;
        t.add("LoadAd", &AdsInterstitial::LoadAd).add("ShowAd", &AdsInterstitial::ShowAd);
        return t;
    }();
    return table;
}
