// A person waiting in a line. Plays "idle3" every frame. Lives with the scene.
#pragma once

#include "engine/Animator.h"
#include "engine/Object.h"

class LinePeople : public engine::Component {
protected:
    void onFrame() override {
        if (auto* a = object().get<engine::Animator>()) a->play("idle3");
    }
};
