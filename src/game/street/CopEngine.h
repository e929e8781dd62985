// A police figure standing by. Plays "idle2" every frame. Lives with the scene.
#pragma once

#include "engine/Animator.h"
#include "engine/Object.h"
#include "game/street/IdleAnimation.h"

class CopEngine : public engine::Component {
protected:
    void onFrame() override { idle_.keep(object(), "idle2"); }

private:
    IdleAnimation idle_;
};
