/*
 * Switches the playing state by name and, while a walking state plays, moves the object forward on
 * each frame callback.
 */
#include "engine/Animator.h"

#include <algorithm>

#include "engine/ArtPack.h"
#include "engine/Engine.h"

namespace engine {

void Animator::play(std::string_view state) {
    if (state == this->state()) return;
    if (!states.empty()) {
        auto known = std::find(states.begin(), states.end(), state);
        if (known == states.end()) {
            // An unknown name leaves the old state, its start time and its speed untouched.
            engine().log().write("animator on " + object().name() + " has no state '" + std::string(state) + "'");
            return;
        }
        named_ = &*known;
    } else {
        own_ = state;
        // state() prefers named_, so it must be null for own_ to show.
        named_ = nullptr;
    }
    walkSpeed_ = walks ? walkSpeed(state) : 0.0f;
    since_ = engine().time();
    ++plays_;
}

void Animator::onFrame() {
    if (walkSpeed_ != 0) object().moveForward(walkSpeed_ * static_cast<float>(engine().frameTime()));
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

}  // namespace engine
