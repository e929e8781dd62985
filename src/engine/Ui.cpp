#include "engine/Ui.h"

#include <algorithm>

#include "engine/Engine.h"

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

namespace engine {

ScreenRect UiEvents::screenRect(const Object& o, int w, int h) {
    ScreenRect parent{0, 0, static_cast<float>(w), static_cast<float>(h)};
    if (o.parent()) parent = screenRect(*o.parent(), w, h);
    const Rect* r = o.get<Rect>();
    if (!r) return parent;
    float scale = std::min(w / Rect::kReferenceWidth, h / Rect::kReferenceHeight);
    float cx = parent.x0 + r->anchorX * (parent.x1 - parent.x0) + r->offsetX * scale;
    float cy = parent.y0 + r->anchorY * (parent.y1 - parent.y0) + r->offsetY * scale;
    float hw = r->width * scale / 2, hh = r->height * scale / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

Button* UiEvents::hit(Engine& e, float x, float y) {
    // The topmost widget under the point takes it (the one created last is drawn on top):
    // a button, or a panel that keeps the point from what lies under it.
    const auto& all = e.components();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Component* c = *it;
        auto* button = dynamic_cast<Button*>(c);
        auto* image = button ? nullptr : dynamic_cast<Image*>(c);
        if (!button && (!image || image->color.a <= 0)) continue;
        Object& o = c->object();
        if (!c->enabled() || !o.active() || !o.get<Rect>()) continue;
        if (!screenRect(o, e.screenWidth(), e.screenHeight()).contains(x, y)) continue;
        if (image)  // a picture on a button is part of the button
            for (Object* up = o.parent(); up && !button; up = up->parent()) button = up->get<Button>();
        if (!button) return nullptr;
        return button->interactable && button->enabled() ? button : nullptr;
    }
    return nullptr;
}

void UiEvents::frame(Engine& e) {
    Pointer& p = e.pointer();
    if (p.pressed()) pressed_ = hit(e, p.x(), p.y());
    if (p.released()) {
        Button* now = hit(e, p.x(), p.y());
        Button* was = pressed_;
        pressed_ = nullptr;
        if (was && was == now) was->click();
    }
}

}  // namespace engine
