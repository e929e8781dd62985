#include "engine/SceneFollower.h"

#include <algorithm>

namespace engine {

// What derives from this has gone already: only the engine is told.
SceneFollower::~SceneFollower() {
    if (engine_) engine_->removeWatcher(*this);
}

void SceneFollower::stopFollowing() {
    if (engine_) engine_->removeWatcher(*this);
    engine_ = nullptr;
    changed_.clear();
    clear();
}

void SceneFollower::catchUp(Engine& e) {
    lookedAt_ = 0;
    if (engine_ != &e) {
        stopFollowing();
        engine_ = &e;
        e.addWatcher(*this);
        for (const auto& o : e.objects()) noteChanged(*o);
    }
    // A sync reads the scene only: it changes nothing that would note an object again.
    for (Object* o : changed_) sync(*o);
    changed_.clear();
}

void SceneFollower::noteChanged(Object& o) {
    if (!changed_.empty() && changed_.back() == &o) return;
    for (const auto& c : o.components())
        if (wants(c->kind())) {
            changed_.push_back(&o);
            return;
        }
}

void SceneFollower::componentAdded(Component& c) {
    if (!wants(c.kind())) return;
    if (changed_.empty() || changed_.back() != &c.object()) changed_.push_back(&c.object());
}

void SceneFollower::activeChanged(Object& o) { noteChanged(o); }

void SceneFollower::componentRemoved(Component& c) {
    if (!wants(c.kind())) return;
    if (!changed_.empty()) std::erase(changed_, &c.object());
    forget(c);
}

void SceneFollower::sceneCleared() {
    changed_.clear();
    clear();
}

void SceneFollower::engineGone() {
    engine_ = nullptr;
    changed_.clear();
    clear();
}

}  // namespace engine
