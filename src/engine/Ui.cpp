#include "engine/Ui.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

void UiPart::changed() {
    ++changes_;
    if (Object* o = objectOrNull()) o->engine().interfaceChanged();
}

void Rect::setLandscape(const std::optional<Placement>& p) {
    const bool same = p.has_value() == landscape_.has_value() &&
                      (!p || std::memcmp(&*p, &*landscape_, sizeof(Placement)) == 0);
    if (same) return;
    landscape_ = p;
    changed();
}

void Text::setText(std::string_view t) {
    if (t == text_) return;
    text_.assign(t);
    changed();
}

void Text::setText(std::string&& t) {
    if (t == text_) return;
    text_ = std::move(t);
    changed();
}

void Button::setLabel(std::string&& t) {
    if (t == label_) return;
    label_ = std::move(t);
    changed();
}

void Button::setLabel(std::string_view t) {
    if (t == label_) return;
    label_.assign(t);
    changed();
}

float Slider::clamped(float v) { return std::clamp(v, 0.0f, 1.0f); }

int Button::addListener(Action a) {
    int id = nextListener_++;
    listeners_.emplace_back(id, shared(std::move(a)));
    return id;
}

void Button::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool Button::click() {
    if (!interactable_ || !enabled() || !object().active()) return false;
    invoke();
    return true;
}

namespace {
// Runs the actions of a copy of the list, so that an operation that changes the bindings
// does not pull the list away from under the loop. A short list is copied on the stack.
template <class List, class Get>
void runCopy(const List& list, Get get) {
    using Shared = std::decay_t<decltype(get(list[0]))>;
    constexpr std::size_t kInline = 8;
    std::size_t n = list.size();
    if (n <= kInline) {
        std::array<Shared, kInline> copy;
        for (std::size_t i = 0; i < n; ++i) copy[i] = get(list[i]);
        for (std::size_t i = 0; i < n; ++i) (*copy[i])();
        return;
    }
    std::vector<Shared> copy;
    copy.reserve(n);
    for (const auto& e : list) copy.push_back(get(e));
    for (const Shared& a : copy) (*a)();
}
}  // namespace

void Button::invoke() {
    runCopy(bound_, [](const Shared& a) { return a; });
    runCopy(listeners_, [](const std::pair<int, Shared>& l) { return l.second; });
}

}  // namespace engine

namespace engine {

UiArea UiArea::of(int w, int h, Insets safe) {
    float fw = static_cast<float>(std::max(1, w)), fh = static_cast<float>(std::max(1, h));
    // Insets that would leave less than half the screen are not believed.
    for (float* v : {&safe.left, &safe.right, &safe.bottom, &safe.top})
        if (!std::isfinite(*v)) *v = 0;
    float l = std::clamp(safe.left, 0.0f, fw / 4), r = std::clamp(safe.right, 0.0f, fw / 4);
    float b = std::clamp(safe.bottom, 0.0f, fh / 4), t = std::clamp(safe.top, 0.0f, fh / 4);
    ScreenRect a{l, b, fw - r, fh - t};
    float aw = a.x1 - a.x0, ah = a.y1 - a.y0;
    if (aw > ah) return {a, std::min(aw / Rect::kLandscapeWidth, ah / Rect::kLandscapeHeight), true};
    return {a, std::min(aw / Rect::kReferenceWidth, ah / Rect::kReferenceHeight), false};
}

UiArea UiArea::of(const Object& widget) const {
    if (!landscape) return *this;
    bool upright = false;
    for (const Object* o = &widget; o && !upright; o = o->parent())
        if (const Rect* r = o->get<Rect>()) upright = r->uprightInLandscape();
    if (!upright) return *this;
    return this->upright();
}

UiArea UiArea::upright() const {
    if (!landscape) return *this;
    UiArea column = *this;
    float aw = rect.x1 - rect.x0, ah = rect.y1 - rect.y0;
    float cw = std::min(aw, ah * Rect::kReferenceWidth / Rect::kReferenceHeight), cx = (rect.x0 + rect.x1) / 2;
    column.rect.x0 = cx - cw / 2;
    column.rect.x1 = cx + cw / 2;
    column.scale = std::min(cw / Rect::kReferenceWidth, ah / Rect::kReferenceHeight);
    column.landscape = false;
    return column;
}

ScreenRect UiEvents::screenRect(const Object& o, const UiArea& screenArea) {
    const UiArea area = screenArea.of(o);
    ScreenRect parent = area.rect;
    if (o.parent()) parent = screenRect(*o.parent(), area);
    const Rect* rect = o.get<Rect>();
    if (!rect) return parent;
    return placeIn(*rect, parent, area);
}

ScreenRect UiEvents::placeIn(const Rect& rect, ScreenRect parent, const UiArea& area) {
    const Rect::Placement r = area.landscape && rect.landscape()
                                  ? *rect.landscape()
                                  : Rect::Placement{rect.anchorX(), rect.anchorY(), rect.offsetX(),
                                                    rect.offsetY(), rect.width(), rect.height()};
    float scale = area.scale;
    float cx = parent.x0 + r.anchorX * (parent.x1 - parent.x0) + r.offsetX * scale;
    float cy = parent.y0 + r.anchorY * (parent.y1 - parent.y0) + r.offsetY * scale;
    float hw = r.width * scale / 2, hh = r.height * scale / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

ScreenRect UiEvents::screenRect(const Object& o, int w, int h) { return screenRect(o, UiArea::of(w, h)); }

ScreenRect UiEvents::screenRect(const Object& o) { return screenRect(o, o.engine().uiArea()); }

Button* UiEvents::hit(Engine& e, float x, float y) {
    // The topmost widget under the point takes it (the one created last is drawn on top):
    // a button, or a panel that keeps the point from what lies under it.
    const auto& all = e.pointerWidgets();
    UiArea area = e.uiArea();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Component* c = *it;
        if (auto* modal = dynamic_cast<Modal*>(c)) {
            // Everything above a shown modal pop-up was looked at already; what lies
            // behind it takes no tap.
            if (modal->enabled() && c->object().active()) return nullptr;
            continue;
        }
        auto* button = dynamic_cast<Button*>(c);
        auto* image = button ? nullptr : dynamic_cast<Image*>(c);
        if (!button && (!image || image->color().a <= 0)) continue;
        Object& o = c->object();
        if (!c->enabled() || !o.active() || !o.get<Rect>()) continue;
        if (!screenRect(o, area).contains(x, y)) continue;
        if (image)  // a picture on a button is part of the button
            for (Object* up = o.parent(); up && !button; up = up->parent()) button = up->get<Button>();
        if (!button) return nullptr;
        return button->interactable() && button->enabled() ? button : nullptr;
    }
    return nullptr;
}

std::vector<UiEvents::SeenButton> UiEvents::tappableButtons(Engine& e) {
    std::vector<SeenButton> out;
    for (Component* c : e.pointerWidgets()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->interactable() || !b->enabled() || !b->object().active() || !b->object().get<Rect>()) continue;
        ScreenRect r = screenRect(b->object(), e.uiArea());
        if (hit(e, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2) != b) continue;
        out.push_back({b, b->object().path(), r});
    }
    return out;
}

std::vector<UiEvents::SeenText> UiEvents::visibleTexts(Engine& e) {
    const auto& objects = e.objects();
    // The renderer draws the objects in this order; a dimming pop-up hides what came before.
    std::size_t from = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Modal* m = objects[i]->get<Modal>();
        if (m && m->enabled() && m->dim().a > 0 && objects[i]->active()) from = i;
    }
    std::vector<SeenText> out;
    for (std::size_t i = from; i < objects.size(); ++i) {
        const Object& o = *objects[i];
        if (!o.active() || !o.get<Rect>()) continue;
        ScreenRect r = screenRect(o, e.uiArea());
        if (const Button* b = o.get<Button>(); b && b->enabled() && !b->label().empty())
            out.push_back({&o, o.path(), b->label(), r});
        if (const Text* t = o.get<Text>(); t && t->enabled() && !t->text().empty() && t->color().a > 0)
            out.push_back({&o, o.path(), t->text(), r});
    }
    return out;
}

bool UiEvents::admitTap(Button* b, double now) {
    bool screen = takesTapAt(now), control = !b || now - b->shownAt_ >= kSettleSeconds - 1e-9;
    if (screen && control) return true;
    // A refused tap of the burst the change came in starts the guard again, here and at its
    // release; one that comes later is refused and leaves the guard to end.
    refusedByScreen_ = !screen && now - cameAt_ < kBurstSeconds - 1e-9;
    refusedBy_ = !control && now - b->cameUpAt_ < kBurstSeconds - 1e-9 ? b : nullptr;
    if (refusedByScreen_) changedAt_ = now;
    if (refusedBy_) b->shownAt_ = now;
    return false;
}

void UiEvents::frame(Engine& e) {
    Pointer& p = e.pointer();
    // A press on a screen or a control that has only just come up is no tap at all: its
    // release clicks nothing either, and the guard starts again. A script's press aimed at
    // a named control is meant.
    if (p.pressed()) {
        Button* under = hit(e, p.x(), p.y());
        refusedByScreen_ = false;
        refusedBy_ = nullptr;
        pressed_ = p.pressAimed() || admitTap(under, e.time()) ? under : nullptr;
    }
    if (p.released()) {
        // The release of a refused press ends its tap: the guard it started counts from here.
        if (refusedByScreen_) changedAt_ = e.time();
        if (refusedBy_) refusedBy_->shownAt_ = e.time();
        refusedByScreen_ = false;
        refusedBy_ = nullptr;
        Button* now = hit(e, p.x(), p.y());
        Button* was = pressed_;
        pressed_ = nullptr;
        if (was && was == now) was->click();
    }
}

}  // namespace engine
