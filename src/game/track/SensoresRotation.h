// A road sensor: a trigger volume that always faces the road's current heading and counts
// a correct answer each time the runner passes through it. Lives with the scene.
#pragma once

#include "engine/Fields.h"
#include "engine/Object.h"

class SensoresRotation : public engine::Component {
protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEntered(engine::Object& other) override;
};
