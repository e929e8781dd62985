/*
 * The first frame sets up the network, then hands over to a polling routine.
 */
#include "game/ads/AdsBanner.h"

#include "engine/Engine.h"

void AdsBanner::onFirstFrame() {
    engine().ads().placement.Initialize(gameId, testMode);
    startRoutine(ShowBannerWhenReady());
}

engine::Routine AdsBanner::ShowBannerWhenReady() {
    while (true) {
        if (engine().ads().placement.IsReady(placementId)) {
            engine().ads().placement.ShowBanner(placementId);
            // Ends the polling, so one routine shows the banner once.
            co_return;
        }
        co_await engine::wait(0.5);
    }
}
