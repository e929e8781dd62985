// Stand-ins for the user-interface widgets: texts, sliders and buttons. A pop-up is an
// ordinary scene object that is shown or hidden.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string t) : text(std::move(t)) {}
    std::string text;
};

// A bar from 0 to 1; values outside are clamped, as the engine's slider does.
class Slider : public Component {
public:
    Slider() = default;
    explicit Slider(float v) { setValue(v); }
    float value() const { return value_; }
    void setValue(float v);

private:
    float value_ = 1.0f;
};

class Button : public Component {
public:
    using Action = std::function<void()>;

    bool interactable = true;
    Color color;  // colour of the image the button draws

    // Operations bound in the scene, run in order by a click.
    void bind(Action a) { bound_.push_back(std::move(a)); }
    // Listeners added at run time, run after the bound operations.
    int addListener(Action a);
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // A click: nothing unless the button is active and interactable.
    bool click();
    // Runs what a click runs, whether or not the button could be clicked now (tools).
    void invoke();

private:
    std::vector<Action> bound_;
    std::vector<std::pair<int, Action>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
