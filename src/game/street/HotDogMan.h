// The hot-dog vendor, waving. Plays "TTB_wave" every frame. Lives with the scene.
#pragma once

#include "engine/Animator.h"
#include "engine/Object.h"

class HotDogMan : public engine::Component {
protected:
    void onFrame() override {
        if (auto* a = object().get<engine::Animator>()) a->play("TTB_wave");
    }
};
