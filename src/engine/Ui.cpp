#include "engine/Ui.h"

#include <algorithm>

namespace engine {

void Slider::setValue(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

int Button::addListener(Action a) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(a));
    return id;
}

void Button::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool Button::click() {
    if (!interactable || !enabled() || !object().active()) return false;
    invoke();
    return true;
}

void Button::invoke() {
    // Copies, so that an operation that changes the bindings does not pull the list away
    // from under the loop.
    auto bound = bound_;
    for (auto& a : bound) a();
    auto listeners = listeners_;
    for (auto& [id, a] : listeners) a();
}

}  // namespace engine
