// Scene objects and the components on them. Objects live in the engine's scene from their
// creation until they are removed (at the end of a frame) or the scene is reloaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Pool.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"

namespace engine {

class Engine;
class Object;
class UiEvents;
class Volume;

// A piece of behaviour or data attached to one scene object. The engine calls the steps
// below while the object is active (it and every parent shown) and the component enabled.
class Component : public PoolAllocated {
public:
    // What the platform's drawing and sound look for, said by the engine's own kinds of
    // data when they are made, so that nothing asks a component what it is in a frame.
    enum class Kind : std::uint8_t { Other, Look, Appearance, Camera, AudioSource, Animator, Rect, Modal, Image, Button, Icon, Slider, Text };

    Component() = default;
    virtual ~Component() = default;

    Kind kind() const { return kind_; }
    // Creation order: earlier components have smaller numbers.
    std::uint64_t order() const { return order_; }

    Object& object() const { return *object_; }
    Engine& engine() const;  // inline, below Object

    bool enabled() const { return enabled_; }
    // (A widget's change counts as a change of the interface: a modal pop-up's dim follows it.)
    void setEnabled(bool on);

    // Starts a timed sequence owned by this component's object; its first step runs now.
    // A sequence cannot start on a hidden object (it would end at once).
    RoutineTicket startRoutine(Routine routine);

protected:
    // When the component is created (at scene load, after saved records are handed out,
    // or at once when its object is created later), or when its object is first shown.
    virtual void onCreate() {}
    // Once, before the first per-frame step.
    virtual void onFirstFrame() {}
    // Once per frame. Components without a per-frame step are skipped after their first
    // frame: this default marks them, and tells the engine to drop them from its list.
    virtual void onFrame();
    // A trigger volume began to overlap a volume of this object.
    virtual void onTriggerEntered(Object& /*other*/) {}
    // Two solid volumes began to touch.
    virtual void onCollision(Object& /*other*/) {}
    // The object is being removed (also at a scene reload).
    virtual void onRemove() {}
    // A save point: the scene is about to go, or the game quits or goes to the background.
    // Only components that ask for it (`savePointStep_`) are told, before the records are
    // collected.
    virtual void onSavePoint() {}
    bool savePointStep_ = false;

    // Hit-testing looks at this component (a modal pop-up, a button, an image): the
    // widgets say so when they are made, so that nothing asks every component what it is.
    bool takesPointer_ = false;
    explicit Component(Kind kind) : kind_(kind) {}
    Object* objectOrNull() const { return object_; }

private:
    friend class Engine;
    friend class Object;
    friend class UiEvents;
    Object* object_ = nullptr;
    std::uint64_t order_ = 0;  // creation order: the work lists are sorted by it
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool noFrameStep_ = false;
    bool inUnstarted_ = false;  // in the engine's work lists (entries of hidden objects
    bool inStepping_ = false;   // leave them at the end of the phase that walks them)
    Kind kind_ = Kind::Other;
};

// An object's lists draw from the engine's pool, as the object itself does.
template <class T>
using PoolList = std::vector<T, PoolAllocator<T>>;

class Object : public PoolAllocated {
    // What a walk step reads and writes, side by side at the object's start (the pool puts
    // an object at the start of a cache line), so that a step touches one line.
    Engine* engine_;
    Object* parent_ = nullptr;
    Vec3 localPosition_;
    mutable Vec3 worldPosition_;
    mutable Vec3 forward_;
    mutable bool positionStale_ = true;
    mutable bool rotationStale_ = true;
    mutable bool forwardStale_ = true;  // set whenever the world rotation is worked out anew
    bool active_ = true;
    int volumesBelow_ = 0;  // volumes on this object and its descendants
    std::uint16_t standingOwn_ = 0;  // its own standing volumes the contacts know of
    bool carries_ = false;           // it has children
    PoolList<Volume*> volumes_;
    PoolList<Object*> children_;

public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    std::string tag;

    Engine& engine() const { return *engine_; }
    Object* parent() const { return parent_; }
    const PoolList<Object*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // A descendant by a path of names separated by '/'; nullptr when there is none.
    Object* find(std::string_view path) const;
    // The names from the root down to this object, separated by '/'.
    std::string path() const;

    // Placement. World values combine the parents' placements.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 position() const {
        if (positionStale_) refreshPosition();
        return worldPosition_;
    }
    void setPosition(Vec3 p);
    // Euler angles in degrees, each read back in [0, 360): setting (0, 370, 0) reads 10.
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    float yaw() const { return eulerAngles().y; }
    Mat3 rotation() const;
    // The object's own z axis in the world, its facing: rotation() * (0, 0, 1), kept
    // until the rotation changes.
    Vec3 forward() const {
        if (rotationStale_ || forwardStale_) refreshForward();
        return forward_;
    }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Along the object's own z axis, its facing. A walker is mostly a root that carries
    // nothing and whose position and facing are known: its step is a sum and a word to its
    // volumes, worked out here with the same sums and tests as the general way.
    void moveForward(float distance) {
        if (parent_ || (positionStale_ | rotationStale_ | forwardStale_) || carries_) {
            moveForwardCarried(distance);
            return;
        }
        // As translate(forward() * distance), one axis after the other.
        float x = worldPosition_.x + forward_.x * distance;
        float y = worldPosition_.y + forward_.y * distance;
        float z = worldPosition_.z + forward_.z * distance;
        if (x == localPosition_.x && y == localPosition_.y && z == localPosition_.z) return;
        localPosition_ = worldPosition_ = {x, y, z};  // a root's world position is its own
        if (standingOwn_ != 0) ownVolumesMoved();  // a moving volume reads its position anyway
    }
    // About the object's own vertical axis.
    void turn(float degrees);

    // Shown or hidden; an object is active when it and every parent are shown.
    bool shown() const { return shown_; }
    void setShown(bool shown);
    bool active() const { return active_; }
    bool removing() const { return removing_; }
    // Creation order among the scene's objects (the order the scene is walked in).
    std::uint32_t id() const { return id_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const {
        if (auto* t = get<T>()) return t;
        for (Object* ch : children_)
            if (auto* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    const PoolList<std::unique_ptr<Component>>& components() const { return components_; }
    // The contact volumes among the components, in the order they were added.
    const PoolList<Volume*>& volumes() const { return volumes_; }

private:
    friend class Engine;
    friend class Component;
    friend class Contacts;
    Object(Engine& engine, std::string name, Object* parent);
    void attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);
    // The contact volumes on this object and under it follow; `turned` when their world
    // rotation may have changed too, not only their position.
    void placementChanged(bool turned);
    void ownVolumesMoved();  // placementChanged(false) of an object with nothing under it
    void markMoved();    // world placement of this object and those under it must be worked out anew
    void markShifted();  // only the world positions: the rotations stay
    void moveForwardCarried(float distance);  // moveForward of a child, a parent or a stale placement

    std::string name_;
    PoolList<std::unique_ptr<Component>> components_;
    PoolList<RoutineTicket> routines_;
    Vec3 localEuler_;
    // Worked out when first needed: a coin that spins every frame needs its rotation only
    // when something looks at it.
    mutable Mat3 localRotation_;
    mutable bool localRotationStale_ = false;
    mutable Mat3 worldRotation_;
    const Mat3& localRotation() const;
    void refreshPosition() const;
    void refreshRotation() const;
    void refreshForward() const;
    bool shown_ = true;
    bool removing_ = false;
    bool gone_ = false;  // in the removal pass under way
    bool modal_ = false;  // carries a modal pop-up: showing or hiding it changes the screen
    bool control_ = false;  // carries a button: showing it puts a new control under the finger
    std::uint32_t id_ = 0;
};

inline Engine& Component::engine() const { return object_->engine(); }

}  // namespace engine
