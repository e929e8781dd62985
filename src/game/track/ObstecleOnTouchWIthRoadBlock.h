// On an obstacle: the obstacle hides itself when it touches a closed road piece, so that
// no obstacle stands where the road is barred anyway. Lives with the scene.
#pragma once

#include "engine/Object.h"

class ObstecleOnTouchWIthRoadBlock : public engine::Component {
protected:
    void onTriggerEntered(engine::Object& other) override {
        if (other.tag == "RoadBlock") object().setShown(false);
    }
};
