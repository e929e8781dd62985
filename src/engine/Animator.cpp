#include "engine/Animator.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void Animator::play(const std::string& state) {
    if (state == state_) return;
    if (!states.empty() && std::find(states.begin(), states.end(), state) == states.end()) {
        engine().log().write("animator on " + object().name() + " has no state '" + state + "'");
        return;
    }
    state_ = state;
    since_ = engine().time();
    ++plays_;
}

void Animator::onFrame() {
    if (walkSpeeds.empty()) return;
    auto it = walkSpeeds.find(state_);
    if (it != walkSpeeds.end()) object().moveForward(it->second * static_cast<float>(engine().frameTime()));
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

}  // namespace engine
