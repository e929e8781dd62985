// The hot-dog vendor, waving. Plays "TTB_wave" every frame. Lives with the scene.
#pragma once

#include "engine/Animator.h"
#include "engine/Object.h"
#include "game/street/IdleAnimation.h"

class HotDogMan : public engine::Component {
protected:
    void onFrame() override { idle_.keep(object(), "TTB_wave"); }

private:
    IdleAnimation idle_;
};
