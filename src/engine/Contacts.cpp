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
// Bounds with a coordinate that is not a number overlap nothing.
bool isNumber(const Aabb& b) {
    return b.min.x == b.min.x && b.max.x == b.max.x && b.min.y == b.min.y && b.max.y == b.max.y &&
           b.min.z == b.min.z && b.max.z == b.max.z;
}
bool live(const Volume* v) { return v->enabled() && v->object().active(); }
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

bool Contacts::cellsOf(const Aabb& b, Cells& out) {
    if (!isNumber(b)) return false;
    out = {static_cast<int>(std::floor(b.min.x / kCell)), static_cast<int>(std::floor(b.max.x / kCell)),
           static_cast<int>(std::floor(b.min.z / kCell)), static_cast<int>(std::floor(b.max.z / kCell))};
    return true;
}

void Contacts::add(Volume& v) {
    if (v.registered_) return;
    v.registered_ = true;
    v.id_ = nextId_++;
    byId_[v.id_] = &v;
    activeChanged(v);
}

void Contacts::remove(Volume& v) {
    if (!v.registered_) return;
    v.registered_ = false;
    byId_.erase(v.id_);
    eraseStatic(v);
    if (v.dirty_) std::erase(dirty_, &v);
    v.dirty_ = false;
    if (v.mover_ >= 0) {
        Volume* last = movers_.back();
        movers_[v.mover_] = last;
        last->mover_ = v.mover_;
        movers_.pop_back();
        v.mover_ = -1;
    }
}

void Contacts::activeChanged(Volume& v) {
    if (!v.registered_) return;
    if (!v.moves) {
        moved(v);  // the grid takes it in, or lets it go, at the next step
        return;
    }
    bool active = v.object().active();
    if (active && v.mover_ < 0) {
        v.mover_ = static_cast<std::int32_t>(movers_.size());
        movers_.push_back(&v);
    } else if (!active && v.mover_ >= 0) {
        Volume* last = movers_.back();
        movers_[v.mover_] = last;
        last->mover_ = v.mover_;
        movers_.pop_back();
        v.mover_ = -1;
    }
}

void Contacts::moved(Volume& v) {
    if (!v.registered_ || v.moves || v.dirty_) return;
    v.dirty_ = true;
    dirty_.push_back(&v);
}

const Aabb& Contacts::placed(Volume& v) {
    if (v.placedStale_) {
        v.placed_ = v.bounds();
        v.placedStale_ = false;
    }
    return v.placed_;
}

void Contacts::insertStatic(Volume& v, const Cells& c) {
    v.cellX0_ = c.x0, v.cellX1_ = c.x1, v.cellZ0_ = c.z0, v.cellZ1_ = c.z1;
    v.gridded_ = true;
    for (int x = c.x0; x <= c.x1; ++x)
        for (int z = c.z0; z <= c.z1; ++z) grid_[cellKey(x, z)].push_back(&v);
}

void Contacts::eraseStatic(Volume& v) {
    if (!v.gridded_) return;
    v.gridded_ = false;
    for (int x = v.cellX0_; x <= v.cellX1_; ++x)
        for (int z = v.cellZ0_; z <= v.cellZ1_; ++z) {
            auto it = grid_.find(cellKey(x, z));
            if (it == grid_.end()) continue;
            std::erase(it->second, &v);
            if (it->second.empty()) grid_.erase(it);
        }
}

// A standing volume that moved, or whose object was shown or hidden: only the shown ones
// are in the grid, and one that stays within its cells keeps its place there. A small one
// takes the cells of the sphere round it, which turning does not change, so a spinning
// coin never moves in the grid and its bounds are worked out only when something comes
// near; a large one takes the cells of its bounds.
void Contacts::regrid(Volume& v) {
    if (!v.object().active()) {
        eraseStatic(v);
        return;
    }
    Vec3 h = v.size * 0.5f;
    float radius = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z) * 1.001f + 1e-3f;
    Cells c;
    bool placed;
    if (radius <= kCell / 2) {
        Object& o = v.object();
        Vec3 at = o.position();
        if (!(v.center == Vec3{})) at = at + o.rotation() * v.center;
        placed = cellsOf({{at.x - radius, at.y - radius, at.z - radius}, {at.x + radius, at.y + radius, at.z + radius}}, c);
        v.placedStale_ = true;
    } else {
        v.placed_ = v.bounds();
        v.placedStale_ = false;
        placed = cellsOf(v.placed_, c);
    }
    if (!placed) {
        eraseStatic(v);
        return;
    }
    if (v.gridded_ && c == Cells{v.cellX0_, v.cellX1_, v.cellZ0_, v.cellZ1_}) return;
    eraseStatic(v);
    insertStatic(v, c);
}

void Contacts::step(const Deliver& deliver) {
    for (Volume* v : dirty_) {
        v->dirty_ = false;
        regrid(*v);
    }
    dirty_.clear();

    // Each active moving volume is tested against the standing volumes of its grid cells,
    // and against the moving ones whose extents along x reach it (a sweep over them in
    // order of their lowest x).
    sweep_.clear();
    for (Volume* v : movers_) {
        if (!v->enabled()) continue;
        Aabb b = v->bounds();
        if (isNumber(b)) sweep_.push_back({v, b});
    }
    std::sort(sweep_.begin(), sweep_.end(), [](const Mover& a, const Mover& b) {
        if (a.b.min.x != b.b.min.x) return a.b.min.x < b.b.min.x;
        return a.v->id_ < b.v->id_;
    });

    next_.clear();
    for (std::size_t i = 0; i < sweep_.size(); ++i) {
        const Volume* v = sweep_[i].v;
        const Aabb& b = sweep_[i].b;
        Cells c;
        cellsOf(b, c);
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z) {
                auto it = grid_.find(cellKey(x, z));
                if (it == grid_.end()) continue;
                for (Volume* o : it->second) {
                    if (&o->object() == &v->object() || !o->enabled() || !v->canMeet(*o)) continue;
                    if (b.overlaps(placed(*o))) next_.push_back(pairKey(v->id_, o->id_));
                }
            }
        for (std::size_t j = i + 1; j < sweep_.size() && sweep_[j].b.min.x < b.max.x; ++j) {
            const Volume* o = sweep_[j].v;
            if (&o->object() != &v->object() && v->canMeet(*o) && b.overlaps(sweep_[j].b))
                next_.push_back(pairKey(v->id_, o->id_));
        }
    }
    std::sort(next_.begin(), next_.end());
    next_.erase(std::unique(next_.begin(), next_.end()), next_.end());

    // Pairs that overlap now and did not before have just begun: deliver them in order.
    began_.clear();
    std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(), std::back_inserter(began_));
    current_.swap(next_);
    for (std::size_t k = 0; k < began_.size(); ++k) {
        std::uint64_t key = began_[k];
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
    movers_.clear();
    dirty_.clear();
    current_.clear();
    next_.clear();
    began_.clear();
    sweep_.clear();
}

}  // namespace engine
