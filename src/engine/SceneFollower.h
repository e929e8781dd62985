// A list of its own kept up to date with the scene, for what follows the scene from outside
// the game (the renderer, the sound): it is told of every component that joins or leaves and
// of every object that becomes active or inactive, notes the objects that changed, and brings
// its list up to date with them when asked, so that a frame looks only at what changed and
// at what it draws or plays. It looks at the whole scene once, when it starts to follow an
// engine. It only reads the scene. One per renderer or sound output.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"

namespace engine {

class SceneFollower : private SceneWatcher {
public:
    SceneFollower() = default;
    SceneFollower(const SceneFollower&) = delete;
    SceneFollower& operator=(const SceneFollower&) = delete;
    virtual ~SceneFollower();

    // Brings the list up to date with `e`: with what changed since the last call, or, for
    // an engine not followed yet, with its whole scene.
    void catchUp(Engine& e);
    Engine* followed() const { return engine_; }
    // Components looked at by the last catch-up.
    int lookedAt() const { return lookedAt_; }
    // Stops following (the list is emptied).
    void stopFollowing();

protected:
    // The kinds of component the list holds.
    virtual bool wants(Component::Kind kind) const = 0;
    // The object's components of those kinds as they are now (its placement, whether it is
    // active, its fields); each component looked at is counted with `looked()`.
    virtual void sync(Object& o) = 0;
    // The component leaves the scene now (it is destroyed after this).
    virtual void forget(Component& c) = 0;
    // Every entry goes.
    virtual void clear() = 0;
    void looked(int n = 1) { lookedAt_ += n; }

private:
    void componentAdded(Component& c) override;
    void activeChanged(Object& o) override;
    void componentRemoved(Component& c) override;
    void sceneCleared() override;
    void engineGone() override;
    void noteChanged(Object& o);

    Engine* engine_ = nullptr;
    std::vector<Object*> changed_;  // objects to look at again, at most once in a row
    int lookedAt_ = 0;
};

}  // namespace engine
