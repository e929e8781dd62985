// What a street character plays every frame, on its object's animator: the animator is found
// once, and a state is asked for again only when the animator has played something else since
// (the same state asked for again changes nothing). Part of the character's component.
#pragma once

#include <string_view>

#include "engine/Animator.h"
#include "engine/Object.h"

class IdleAnimation {
public:
    void keep(engine::Object& o, std::string_view state) {
        if (!animator_) {
            animator_ = o.get<engine::Animator>();
            if (!animator_) return;
        }
        if (animator_->plays() == plays_ && plays_ > 0) return;
        animator_->play(state);
        plays_ = animator_->plays();
    }

private:
    engine::Animator* animator_ = nullptr;
    int plays_ = 0;
};
