// A police figure standing by. Plays "idle2" every frame. Lives with the scene.
#pragma once

#include "engine/Animator.h"
#include "engine/Object.h"

class CopEngine : public engine::Component {
protected:
    void onFrame() override {
        if (auto* a = object().get<engine::Animator>()) a->play("idle2");
    }
};
