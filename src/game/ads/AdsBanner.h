// The placement network's banner: initialises the SDK and shows the banner as soon as its
// placement is ready, asking every half second without end. Lives with the scene.
#pragma once

#include <string>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class AdsBanner : public engine::Component {
public:
    std::string gameId = "1234567";
    std::string placementId = "bannerPlacement";
    bool testMode = true;

    engine::Routine ShowBannerWhenReady();

protected:
    void onFirstFrame() override;
};
