#include "engine/Contacts.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {
std::int64_t cellKey(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}
}  // namespace

Volume::~Volume() = default;

void Volume::onCreate() { engine().contacts().add(*this); }
void Volume::onRemove() { engine().contacts().remove(*this); }

Aabb Volume::bounds() const {
    Object& o = object();
    Mat3 r = o.rotation();
    Vec3 c = o.position() + r * center;
    Vec3 h = size * 0.5f;
    Vec3 e{std::fabs(r.m[0][0]) * h.x + std::fabs(r.m[0][1]) * h.y + std::fabs(r.m[0][2]) * h.z,
           std::fabs(r.m[1][0]) * h.x + std::fabs(r.m[1][1]) * h.y + std::fabs(r.m[1][2]) * h.z,
           std::fabs(r.m[2][0]) * h.x + std::fabs(r.m[2][1]) * h.y + std::fabs(r.m[2][2]) * h.z};
    return {c - e, c + e};
}

template <class F>
void Contacts::forCells(const Aabb& b, F&& f) const {
    int x0 = static_cast<int>(std::floor(b.min.x / kCell)), x1 = static_cast<int>(std::floor(b.max.x / kCell));
    int z0 = static_cast<int>(std::floor(b.min.z / kCell)), z1 = static_cast<int>(std::floor(b.max.z / kCell));
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) f(cellKey(x, z));
}

void Contacts::add(Volume& v) {
    if (v.registered_) return;
    v.registered_ = true;
    v.id_ = nextId_++;
    byId_[v.id_] = &v;
    if (v.moves) {
        moving_.push_back(&v);
    } else {
        insertStatic(v);
    }
}

void Contacts::remove(Volume& v) {
    if (!v.registered_) return;
    v.registered_ = false;
    byId_.erase(v.id_);
    if (v.moves) {
        std::erase(moving_, &v);
    } else {
        eraseStatic(v);
        if (v.dirty_) std::erase(dirty_, &v);
    }
    v.dirty_ = false;
}

void Contacts::moved(Volume& v) {
    if (!v.registered_ || v.moves || v.dirty_) return;
    v.dirty_ = true;
    dirty_.push_back(&v);
}

void Contacts::insertStatic(Volume& v) {
    v.cells_.clear();
    v.placed_ = v.bounds();
    forCells(v.placed_, [&](std::int64_t key) {
        grid_[key].push_back(&v);
        v.cells_.push_back(key);
    });
}

void Contacts::eraseStatic(Volume& v) {
    for (std::int64_t key : v.cells_) {
        auto it = grid_.find(key);
        if (it == grid_.end()) continue;
        std::erase(it->second, &v);
        if (it->second.empty()) grid_.erase(it);
    }
    v.cells_.clear();
}

void Contacts::step(const Deliver& deliver) {
    for (Volume* v : dirty_) {
        v->dirty_ = false;
        eraseStatic(*v);
        insertStatic(*v);
    }
    dirty_.clear();

    auto live = [](const Volume* v) { return v->enabled() && v->object().active(); };

    // The moving volumes are few once the hidden ones are left out: each is tested against
    // the standing volumes of its grid cells and against the other moving ones.
    movers_.clear();
    for (Volume* v : moving_)
        if (live(v)) movers_.emplace_back(v, v->bounds());

    next_.clear();
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        auto& [v, b] = movers_[i];
        candidates_.clear();
        forCells(b, [&](std::int64_t key) {
            if (auto it = grid_.find(key); it != grid_.end())
                candidates_.insert(candidates_.end(), it->second.begin(), it->second.end());
        });
        for (Volume* o : candidates_) {
            if (&o->object() == &v->object() || !live(o)) continue;
            if (b.overlaps(o->placed_)) next_.push_back(pairKey(v->id_, o->id_));
        }
        for (std::size_t j = i + 1; j < movers_.size(); ++j) {
            auto& [o, ob] = movers_[j];
            if (&o->object() != &v->object() && b.overlaps(ob)) next_.push_back(pairKey(v->id_, o->id_));
        }
    }
    std::sort(next_.begin(), next_.end());
    next_.erase(std::unique(next_.begin(), next_.end()), next_.end());

    // Pairs that overlap now and did not before have just begun: deliver them in order.
    std::vector<std::uint64_t> began;
    std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(), std::back_inserter(began));
    current_.swap(next_);
    for (std::uint64_t key : began) {
        auto a = byId_.find(static_cast<std::uint32_t>(key >> 32));
        auto b = byId_.find(static_cast<std::uint32_t>(key & 0xffffffffu));
        if (a == byId_.end() || b == byId_.end()) continue;  // removed by an earlier handler
        if (!live(a->second) || !live(b->second)) continue;
        deliver(*a->second, *b->second);
    }
}

void Contacts::clear() {
    byId_.clear();
    grid_.clear();
    moving_.clear();
    dirty_.clear();
    current_.clear();
    next_.clear();
    movers_.clear();
}

}  // namespace engine
