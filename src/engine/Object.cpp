/*
 * Keeps a tree of scene objects whose world placement is worked out lazily. A setter stores the
 * local value, marks the world values that depend on it stale, and then tells the contacts about
 * the volumes in that subtree. A later read brings the parents up to date first and caches the
 * result. Showing and hiding passes down the same tree, from parent to child.
 */
#include "engine/Object.h"

#include "engine/Contacts.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

namespace engine {

void Component::onFrame() {
    noFrameStep_ = true;
    engine().steppingStale_ = true;
}

RoutineTicket Component::startRoutine(Routine routine) {
    if (!object_->active()) return {};
    RoutineTicket t = engine().scheduler().start(std::move(routine), object_);
    auto& list = object_->routines_;
    // The first step has already run inside start, so a sequence that ended in it is not listed.
    if (engine().scheduler().alive(t)) list.push_back(t);
    // Keep the owner's list short: finished routines are dropped now and then.
    if (list.size() > 32) {
        std::erase_if(list, [this](RoutineTicket r) { return !engine().scheduler().alive(r); });
    }
    return t;
}

Object::Object(Engine& engine, std::string name, Object* parent)
    : engine_(&engine), parent_(parent), name_(std::move(name)) {
    // Only the state is copied: the engine is not told here that the object became active, and the
    // parent's child list is left alone.
    active_ = parent ? parent->active_ : true;
}

Object::~Object() = default;

// An empty path gives the object itself. Among children of the same name the first one wins and
// there is no going back: if only the second "A" holds a "B", "A/B" finds nothing.
Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void Object::setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    if (parent_) {
        markShifted();
    } else {
        // A root's world position is its own: kept at once, so a walker's next step and the
        // contacts need not work it out again.
        worldPosition_ = p;
        positionStale_ = false;
        for (Object* c : children_) c->markShifted();
    }
    // Comes after the stale marks, so that a position read from here on is the new one.
    placementChanged(false);
}

// A stale value here means the same value is stale on every object below: working one out
// below works out the parents' first.
void Object::markMoved() {
    // Both flags are needed to stop: after a mere shift the position is stale while the rotations
    // below still count as known.
    if (positionStale_ && rotationStale_) return;  // everything below is stale already
    positionStale_ = rotationStale_ = true;
    for (Object* c : children_) c->markMoved();
}

void Object::markShifted() {
    if (positionStale_) return;
    positionStale_ = true;
    for (Object* c : children_) c->markShifted();
}

const Mat3& Object::localRotation() const {
    if (localRotationStale_) {
        localRotation_ = Mat3::fromEuler(localEuler_);
        localRotationStale_ = false;
    }
    return localRotation_;
}

// The world position needs the parent's placement only, not this object's own rotation.
void Object::refreshPosition() const {
    if (!positionStale_) return;
    if (parent_) {
        // Both of the parent's values must be fresh before the sum, since its rotation swings this
        // object's offset around.
        parent_->refreshPosition();
        parent_->refreshRotation();
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * localPosition_;
    } else {
        worldPosition_ = localPosition_;
    }
    positionStale_ = false;
}

void Object::refreshRotation() const {
    if (!rotationStale_) return;
    if (parent_) {
        parent_->refreshRotation();
        worldRotation_ = parent_->worldRotation_ * localRotation();
    } else {
        worldRotation_ = localRotation();
    }
    rotationStale_ = false;
    // Marking an object moved leaves this flag alone, which is why forward() tests the rotation's
    // flag as well.
    forwardStale_ = true;
}

void Object::refreshForward() const {
    refreshRotation();
    forward_ = worldRotation_ * Vec3{0, 0, 1};
    forwardStale_ = false;
}

Mat3 Object::rotation() const {
    refreshRotation();
    return worldRotation_;
}

void Object::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    // The transpose undoes the parent's rotation: with the parent at (10, 0, 0) and yaw 90, the
    // world point (10, 0, 5) becomes the local position (-5, 0, 0).
    setLocalPosition(parent_->rotation().transposed() * (p - parent_->position()));
}

void Object::setLocalEulerAngles(Vec3 d) {
    Vec3 n{normalizeDegrees(d.x), normalizeDegrees(d.y), normalizeDegrees(d.z)};
    // Compared after normalizing, so setting 370 over a stored 10 changes nothing and wakes no
    // contacts.
    if (n == localEuler_) return;
    localEuler_ = n;
    localRotationStale_ = true;
    markMoved();
    placementChanged(true);
}

Vec3 Object::eulerAngles() const {
    if (!parent_) return localEuler_;
    Mat3 world = rotation();
    // The stored angles are returned where possible, because a matrix may give back another triple
    // for the same rotation: (100, 0, 0) would read as (80, 180, 180).
    if (parent_->rotation().isIdentity()) return localEuler_;
    return world.toEuler();
}

void Object::setEulerAngles(Vec3 d) {
    if (!parent_ || parent_->rotation().isIdentity()) {
        setLocalEulerAngles(d);
        return;
    }
    Mat3 local = parent_->rotation().transposed() * Mat3::fromEuler(d);
    setLocalEulerAngles(local.toEuler());
}

void Object::moveForwardCarried(float distance) {
    Vec3 to = position() + forward() * distance;  // as translate(forward() * distance)
    if (parent_) {
        setPosition(to);
        return;
    }
    setLocalPosition(to);
}

void Object::turn(float degrees) {
    // Without pitch or roll the object's vertical axis is its parent's, so adding to the yaw is
    // enough and needs no matrix. Otherwise the turn is multiplied on the right, which makes it
    // act about the object's own tilted axis.
    if (localEuler_.x == 0 && localEuler_.z == 0) {
        setLocalEulerAngles({0, localEuler_.y + degrees, 0});
        return;
    }
    setLocalEulerAngles((localRotation() * Mat3::fromEuler({0, degrees, 0})).toEuler());
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Every kind from Rect on is a widget of the interface.
    if (kind_ >= Kind::Rect) static_cast<UiPart*>(this)->changed();
}

void Object::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    // Under a hidden parent this only records the wish; the object becomes active once the parents
    // are shown.
    refreshActive(parent_ ? parent_->active_ : true);
}

void Object::refreshActive(bool parentActive) {
    bool now = shown_ && parentActive;
    // The engine hears only of real changes, and of a parent's before its children's.
    if (now != active_) {
        active_ = now;
        if (now) {
            engine_->becameActive(*this);
        } else {
            engine_->becameInactive(*this);
        }
    }
    for (Object* c : children_) c->refreshActive(active_);
}

void Object::placementChanged(bool turned) {
    // The count covers the whole subtree, so a branch without volumes is skipped without walking
    // it.
    if (volumesBelow_ == 0) return;
    for (Volume* v : volumes_) engine_->contacts().moved(*v, turned);
    for (Object* c : children_) c->placementChanged(turned);
}

void Object::ownVolumesMoved() {
    for (Volume* v : volumes_) engine_->contacts().moved(*v, false);
}

void Object::attach(std::unique_ptr<Component> c) {
    // Set first, because the component finds its engine through its object.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (auto* v = dynamic_cast<Volume*>(&ref)) {
        volumes_.push_back(v);
        // Every ancestor must count the volume too, or placementChanged would stop above it and
        // the contacts would miss a parent's move.
        for (Object* o = this; o; o = o->parent_) ++o->volumesBelow_;
    }
    engine_->registerComponent(ref);
}

}  // namespace engine
