// A person waiting in a line. Plays "idle3" every frame. Lives with the scene.
#pragma once

#include "engine/Animator.h"
#include "engine/Object.h"
#include "game/street/IdleAnimation.h"

class LinePeople : public engine::Component {
protected:
    void onFrame() override { idle_.keep(object(), "idle3"); }

private:
    IdleAnimation idle_;
};
