#include "engine/Contacts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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
constexpr float kInf = std::numeric_limits<float>::infinity();
// A box nothing is within.
constexpr Aabb kNoBox{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
// The same bits as seen last (a -0 for a 0 is a change: the bounds are worked out again,
// as they would be anyway).
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
// floor(v / 8) as an int, without the library call (dividing by 8 is exact).
int cellOf(float v) {
    float q = v * 0.125f;
    if (!(q > -1e9f && q < 1e9f)) return q < 0 ? -1000000000 : 1000000000;
    int i = static_cast<int>(q);
    return q < static_cast<float>(i) ? i - 1 : i;
}
}  // namespace

std::size_t Contacts::Cells2d::slot(std::int64_t key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> (64 - bits_));
}

std::uint32_t Contacts::Cells2d::numberOf(std::int64_t key) const {
    if (bits_ == 0) return 0;
    std::size_t mask = (std::size_t{1} << bits_) - 1;
    for (std::size_t i = slot(key);; i = (i + 1) & mask) {
        if (index_[i] == 0 || keys_[i] == key) return index_[i];
    }
}

Contacts::Cells2d::Cell* Contacts::Cells2d::find(std::int64_t key) {
    std::uint32_t number = numberOf(key);
    return number == 0 ? nullptr : &cells_[number - 1];
}

Contacts::Cells2d::Cell& Contacts::Cells2d::at(std::int64_t key, std::uint32_t version) {
    if (Cell* c = find(key)) return *c;
    if ((cells_.size() + 1) * 2 > (std::size_t{1} << bits_) || bits_ == 0) grow();
    std::size_t mask = (std::size_t{1} << bits_) - 1;
    std::size_t i = slot(key);
    while (index_[i] != 0) i = (i + 1) & mask;
    cells_.emplace_back();
    changed_.push_back(version);
    changed_[0] = version;
    keys_[i] = key;
    index_[i] = static_cast<std::uint32_t>(cells_.size());
    return cells_.back();
}

void Contacts::Cells2d::grow() {
    bits_ = bits_ == 0 ? 10 : bits_ + 1;
    cells_.reserve(std::size_t{1} << (bits_ - 1));  // as many cells as the table takes before it grows
    changed_.reserve((std::size_t{1} << (bits_ - 1)) + 1);
    std::vector<std::int64_t> keys = std::move(keys_);
    std::vector<std::uint32_t> index = std::move(index_);
    keys_.assign(std::size_t{1} << bits_, 0);
    index_.assign(std::size_t{1} << bits_, 0);
    std::size_t mask = (std::size_t{1} << bits_) - 1;
    for (std::size_t k = 0; k < index.size(); ++k) {
        if (index[k] == 0) continue;
        std::size_t i = slot(keys[k]);
        while (index_[i] != 0) i = (i + 1) & mask;
        keys_[i] = keys[k];
        index_[i] = index[k];
    }
}

void Contacts::Cells2d::clear() {
    keys_.clear();
    index_.clear();
    cells_.clear();
    changed_.assign(1, 0);
    bits_ = 0;
}

Volume::~Volume() = default;

void Volume::onCreate() { engine().contacts().add(*this); }
void Volume::onRemove() { engine().contacts().remove(*this); }

void Volume::placeOn(const Mat3& r, Vec3& offset, Vec3& extent) const {
    offset = r * center;
    Vec3 h = size * 0.5f;
    extent = {std::fabs(r.m[0][0]) * h.x + std::fabs(r.m[0][1]) * h.y + std::fabs(r.m[0][2]) * h.z,
              std::fabs(r.m[1][0]) * h.x + std::fabs(r.m[1][1]) * h.y + std::fabs(r.m[1][2]) * h.z,
              std::fabs(r.m[2][0]) * h.x + std::fabs(r.m[2][1]) * h.y + std::fabs(r.m[2][2]) * h.z};
}

Aabb Volume::bounds() const {
    Object& o = object();
    Vec3 offset, e;
    placeOn(o.rotation(), offset, e);
    Vec3 c = o.position() + offset;
    return {c - e, c + e};
}

// The cell of a coordinate is the floor of an eighth of it (cellOf): between two cell edges
// a coordinate stays in its cell. Only cells within 2^22 of zero have ground (their edges
// are exact); just below zero an eighth may round to -0, which cellOf puts in cell 0, so the
// ground of cell -1 ends a little short of zero: a box that goes there is worked out anew.
bool Contacts::groundOf(const Cells& c, Aabb& out) {
    constexpr int kFar = 1 << 22;
    constexpr float inf = std::numeric_limits<float>::infinity();
    int k[4] = {c.x0, c.x1, c.z0, c.z1};
    for (int i : k)
        if (i <= -kFar || i >= kFar) return false;
    auto end = [](int i) { return i == -1 ? -1e-30f : static_cast<float>(i + 1) * kCell; };
    out = {{static_cast<float>(c.x0) * kCell, -inf, static_cast<float>(c.z0) * kCell}, {end(c.x1), inf, end(c.z1)}};
    return true;
}

bool Contacts::cellsOf(const Aabb& b, Cells& out) {
    if (!isNumber(b)) return false;
    static_assert(kCell == 8.0f, "cellOf divides by 8");
    out = {cellOf(b.min.x), cellOf(b.max.x), cellOf(b.min.z), cellOf(b.max.z)};
    return true;
}

void Contacts::add(Volume& v) {
    if (v.registered_) return;
    v.registered_ = true;
    v.standing_ = !v.moves;
    if (v.standing_) ++v.object().standingOwn_;
    v.id_ = nextId_++;
    byId_[v.id_] = &v;
    activeChanged(v);
}

void Contacts::remove(Volume& v) {
    if (!v.registered_) return;
    v.registered_ = false;
    if (v.standing_) --v.object().standingOwn_;
    byId_.erase(v.id_);
    eraseStatic(v);
    if (v.dirty_) std::erase(dirty_, &v);
    v.dirty_ = false;
    v.moving_ = false;
    if (v.listed_)
        for (Group& g : groups_) std::erase_if(g.movers, [&v](const Mover& m) { return m.v == &v; });
    v.listed_ = false;
}

bool Contacts::keptBounds(const Volume& v, Aabb& out) const {
    for (const Group& g : groups_)
        for (const Mover& m : g.movers)
            if (m.v == &v) {
                out = m.b;
                return true;
            }
    return false;
}

void Contacts::activeChanged(Volume& v) {
    if (!v.registered_) return;
    if (!v.moves) {
        moved(v);  // the grid takes it in, or lets it go, at the next step
        return;
    }
    v.moving_ = v.object().active();
    if (v.moving_ && !v.listed_) {
        groupOf(v).movers.push_back({{}, kNoBox, &v, kInf, 0});
        v.listed_ = true;
        v.turned_ = true;
    }
}

void Contacts::standingMoved(Volume& v) {
    if (!v.registered_ || v.dirty_) return;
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
    gridChanged();
    for (int x = c.x0; x <= c.x1; ++x)
        for (int z = c.z0; z <= c.z1; ++z) grid_.at(cellKey(x, z), gridVersion_).push_back(&v);
    cellsChanged(v);
}

void Contacts::gridChanged() {
    if (++gridVersion_ == 0) {  // counted round: no mover trusts what it saw before
        gridVersion_ = 1;
        grid_.forgetChanges();
        for (Group& g : groups_)
            for (Mover& m : g.movers) m.seen = 0, m.quiet = kNoBox;
        for (Mover& m : strays_) m.seen = 0, m.quiet = kNoBox;
    }
}

void Contacts::cellsChanged(const Volume& v) {
    for (int x = v.cellX0_; x <= v.cellX1_; ++x)
        for (int z = v.cellZ0_; z <= v.cellZ1_; ++z)
            if (std::uint32_t number = grid_.numberOf(cellKey(x, z))) grid_.changed(number) = gridVersion_;
}

// Nothing changed in the grid where the mover's quiet box was worked out, since then.
bool Contacts::cellsUnchanged(Mover& m) {
    const Volume& v = *m.v;
    if (v.quietCellCount_ > 4) return false;
    for (std::uint32_t k = 0; k < v.quietCellCount_; ++k)
        if (grid_.changed(v.quietCells_[k]) > m.seen) return false;
    m.seen = gridVersion_;
    return true;
}

void Contacts::eraseStatic(Volume& v) {
    if (!v.gridded_) return;
    v.gridded_ = false;
    for (int x = v.cellX0_; x <= v.cellX1_; ++x)
        for (int z = v.cellZ0_; z <= v.cellZ1_; ++z)
            if (Cells2d::Cell* cell = grid_.find(cellKey(x, z))) std::erase(*cell, &v);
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
    const Aabb before = v.reach_;
    // A mover that may have leant on where it stood looks again.
    if (v.leaned_ && v.gridded_) {
        gridChanged();
        cellsChanged(v);
    }
    v.leaned_ = false;
    Vec3 h = v.size * 0.5f;
    float radius = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z) * 1.001f + 1e-3f;
    Cells c;
    bool placed;
    if (radius <= kCell / 2) {
        Object& o = v.object();
        Vec3 at = o.position();
        if (!(v.center == Vec3{})) at = at + o.rotation() * v.center;
        v.reach_ = {{at.x - radius, at.y - radius, at.z - radius}, {at.x + radius, at.y + radius, at.z + radius}};
        placed = cellsOf(v.reach_, c);
        v.placedStale_ = true;
    } else {
        v.placed_ = v.bounds();
        v.placedStale_ = false;
        v.reach_ = v.placed_;
        placed = cellsOf(v.placed_, c);
    }
    // A volume that stays in its cells but reaches elsewhere may now meet a mover that was
    // clear of everything there.
    if (v.gridded_ && std::memcmp(&before, &v.reach_, sizeof(Aabb)) != 0) {
        gridChanged();
        cellsChanged(v);
    }
    if (!placed) {
        eraseStatic(v);
        return;
    }
    if (v.gridded_ && c == Cells{v.cellX0_, v.cellX1_, v.cellZ0_, v.cellZ1_}) return;
    eraseStatic(v);
    insertStatic(v, c);
}

Contacts::Group& Contacts::groupOf(const Volume& v) {
    for (Group& g : groups_)
        if (g.layers == v.layers && g.meets == v.meets) return g;
    // The first few groups (a street has two or three) make room for every mover at once;
    // any more grow as they fill, so a game that keeps making new pairs of layers holds no
    // more than it uses.
    std::size_t room = groups_.size() < kRoomyGroups ? room_ : 16;
    Group& g = groups_.emplace_back(Group{v.layers, v.meets, {}, {}});
    g.movers.reserve(room);
    g.reach.reserve(room);
    return g;
}

inline bool Contacts::prepare(Mover& m) {
    Volume& v = *m.v;
    if (!v.moving_) {
        v.listed_ = false;
        return false;
    }
    // Its placement on its object stays while the object does not turn and the volume
    // keeps its size and center; its bounds follow its object's position.
    if (v.turned_ || !sameBits(v.center, v.centerSeen_) || !sameBits(v.size, v.sizeSeen_)) {
        v.turned_ = false;
        v.sizeSeen_ = v.size;
        v.centerSeen_ = v.center;
        v.placeOn(v.object().rotation(), v.offset_, v.extent_);
    }
    Vec3 c = v.object().position() + v.offset_;
    m.b = {c - v.extent_, c + v.extent_};
    // Its cells and the standing volumes there, unless it is still in its quiet box.
    bool quiet = within(m.b, m.quiet) && (m.seen == gridVersion_ || cellsUnchanged(m));
    // Bounds in a quiet box are numbers.
    Cells cells;
    bool valid = quiet;
    if (!quiet) {
        valid = cellsOf(m.b, cells);
        m.quiet = kNoBox;
    }
    bool takes = valid && v.enabled();
    m.key = takes ? m.b.min.x : kInf;
    // What it meets in the grid does not depend on the sweep's order (the pairs found are
    // sorted below).
    if (takes && !quiet) probeGrid(m, cells);
    return true;
}

void Contacts::step(const Deliver& deliver) {
    for (Volume* v : dirty_) {
        v->dirty_ = false;
        regrid(*v);
    }
    dirty_.clear();

    // Each active moving volume is tested against the standing volumes of its grid cells,
    // and against the moving ones whose extents along x reach it: a sweep over them in
    // order of their lowest x, within and across the groups of layers that can meet.
    next_.clear();
    for (Group& g : groups_) {
        const std::size_t count = g.movers.size();
        Mover* const ms = g.movers.data();
        std::size_t n = 0;
        std::size_t taking = 0;
        float last = -kInf;  // the lowest x of the one before
        for (std::size_t i = 0; i < count; ++i) {
            // The volumes and objects a few places on are asked for now: the step reads a
            // line or two of each, wherever they lie.
            if (i + 8 < count) {
                __builtin_prefetch(ms[i + 8].v);
                __builtin_prefetch(reinterpret_cast<const char*>(ms[i + 8].v) + 64);
            }
            if (i + 4 < count) __builtin_prefetch(&ms[i + 4].v->object());
            Mover& m = ms[i];
            const Volume& v = *m.v;
            if (v.layers != g.layers || v.meets != g.meets) {
                strays_.push_back(m);
                continue;
            }
            if (!prepare(m)) continue;
            taking += m.takes();
            // Kept in order of the lowest x as the list closes up: only the pairs found
            // count, not the order they are found in.
            if (m.key < last) {
                Mover later = m;
                std::size_t k = n;
                for (; k > 0 && later.key < ms[k - 1].key; --k) ms[k] = ms[k - 1];
                ms[k] = later;
            } else {
                if (n != i) ms[n] = m;
                last = m.key;
            }
            ++n;
        }
        g.movers.resize(n);
        g.taking = taking;
        g.reachSeen = false;
    }
    // Those whose layers changed join their group in its order.
    for (Mover& m : strays_) {
        if (!prepare(m)) continue;
        Group& g = groupOf(*m.v);
        g.taking += m.takes();
        auto at = std::upper_bound(g.movers.begin(), g.movers.end(), m.key,
                                   [](float key, const Mover& o) { return key < o.key; });
        g.movers.insert(at, m);
    }
    strays_.clear();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        Group& g = groups_[i];
        if (g.taking == 0) continue;
        if ((g.layers & g.meets) != 0) sweepWithin(g);
        for (std::size_t j = i + 1; j < groups_.size(); ++j) {
            Group& h = groups_[j];
            if (h.taking == 0 || (g.layers & h.meets) == 0 || (h.layers & g.meets) == 0) continue;
            if (g.taking <= h.taking) {
                sweepAcross(g, h);
            } else {
                sweepAcross(h, g);
            }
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

// Narrows the box lo..hi round a mover's bounds b so that it keeps clear of the box r, which
// b is apart from: on the side where r lies farthest off. False when they are not apart by a
// number along any axis.
static bool keepClear(const float bMin[3], const float bMax[3], const Aabb& r, float lo[3], float hi[3]) {
    const float rMin[3] = {r.min.x, r.min.y, r.min.z}, rMax[3] = {r.max.x, r.max.y, r.max.z};
    float gap = -1;
    int side = -1;  // axis * 2, + 1 when r lies above the bounds
    for (int a = 0; a < 3; ++a) {
        float above = rMin[a] - bMax[a], below = bMin[a] - rMax[a];
        if (above >= 0 && above > gap) gap = above, side = a * 2 + 1;
        if (below >= 0 && below > gap) gap = below, side = a * 2;
    }
    if (side < 0) return false;
    if (side & 1) {
        hi[side / 2] = std::min(hi[side / 2], rMin[side / 2]);
    } else {
        lo[side / 2] = std::max(lo[side / 2], rMax[side / 2]);
    }
    return true;
}

// The standing volumes of a mover's cells that its bounds overlap, and its quiet box: round
// its bounds, over its cells, cut clear of every standing volume's reach there, or of the
// volume itself when the bounds are within its reach already (which marks it leant on:
// placing it anew changes its cells). Empty when the bounds touch one.
void Contacts::probeGrid(Mover& m, const Cells& c) {
    const Volume& v = *m.v;
    bool clear = true;
    float lo[3] = {-kInf, -kInf, -kInf}, hi[3] = {kInf, kInf, kInf};
    const float bMin[3] = {m.b.min.x, m.b.min.y, m.b.min.z}, bMax[3] = {m.b.max.x, m.b.max.y, m.b.max.z};
    std::uint32_t count = 0;
    for (int x = c.x0; x <= c.x1; ++x)
        for (int z = c.z0; z <= c.z1; ++z, ++count) {
            std::uint32_t number = grid_.numberOf(cellKey(x, z));
            if (count < 4) m.v->quietCells_[count] = number;
            if (number == 0) continue;
            for (Volume* o : grid_.cell(number)) {
                if (!m.b.overlaps(o->reach_)) {  // cannot overlap its bounds either
                    if (clear) clear = keepClear(bMin, bMax, o->reach_, lo, hi);
                    continue;
                }
                const Aabb& p = placed(*o);
                if (!m.b.overlaps(p)) {
                    if (clear) {
                        o->leaned_ = true;
                        clear = keepClear(bMin, bMax, p, lo, hi);
                    }
                    continue;
                }
                clear = false;
                if (&o->object() == &v.object() || !o->enabled() || !v.canMeet(*o)) continue;
                next_.push_back(pairKey(v.id_, o->id_));
            }
        }
    m.seen = gridVersion_;
    m.v->quietCellCount_ = count;
    Aabb ground;
    if (!clear || !groundOf(c, ground)) return;  // quiet stays empty
    m.quiet = {{std::max(lo[0], ground.min.x), lo[1], std::max(lo[2], ground.min.z)},
               {std::min(hi[0], ground.max.x), hi[1], std::min(hi[2], ground.max.z)}};
}

// Two movers whose bounds overlap, unless they are on one object.
void Contacts::meet(const Mover& a, const Mover& b) {
    const Volume& x = *a.v;
    const Volume& y = *b.v;
    if (&x.object() != &y.object()) next_.push_back(pairKey(x.id_, y.id_));
}

void Contacts::sweepWithin(const Group& g) {
    const Mover* const ms = g.movers.data();
    const std::size_t n = g.movers.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Mover& a = ms[i];
        if (!a.takes()) break;  // the rest take no part either
        for (std::size_t j = i + 1; j < n; ++j) {
            const Mover& b = ms[j];
            if (!(b.key < a.b.max.x)) break;
            if (a.b.overlaps(b.b)) meet(a, b);
        }
    }
}

void Contacts::reachOf(Group& g) {
    g.reachSeen = true;
    g.reach.resize(g.movers.size());
    float reach = -kInf;
    for (std::size_t k = 0; k < g.movers.size(); ++k) {
        const Mover& m = g.movers[k];
        if (m.takes()) reach = std::max(reach, m.b.max.x);
        g.reach[k] = reach;
    }
}

// Every overlapping pair of a member of g and one of h: for each of g (the fewer), the
// members of h that begin along x before it ends, from the first one whose own end, or the
// end of one before it, lies beyond its beginning.
void Contacts::sweepAcross(const Group& g, Group& h) {
    if (!h.reachSeen) reachOf(h);
    const Mover* const other = h.movers.data();
    const std::size_t n = h.movers.size();
    for (const Mover& a : g.movers) {
        if (!a.takes()) break;
        auto from = std::upper_bound(h.reach.begin(), h.reach.begin() + static_cast<std::ptrdiff_t>(n), a.b.min.x) -
                    h.reach.begin();
        for (std::size_t k = static_cast<std::size_t>(from); k < n; ++k) {
            const Mover& b = other[k];
            if (!(b.key < a.b.max.x)) break;
            if (a.b.overlaps(b.b)) meet(a, b);
        }
    }
}

void Contacts::clear() {
    byId_.clear();
    grid_.clear();
    groups_.clear();
    strays_.clear();
    dirty_.clear();
    current_.clear();
    next_.clear();
    began_.clear();
    gridVersion_ = 1;
}

void Contacts::reserve(std::size_t volumes) {
    byId_.reserve(volumes);
    // Each group of movers makes room for all of them.
    room_ = std::max(room_, volumes);
    for (std::size_t k = 0; k < groups_.size() && k < kRoomyGroups; ++k) {
        groups_[k].movers.reserve(room_);
        groups_[k].reach.reserve(room_);
    }
    strays_.reserve(64);
    // A volume touches a few others at a time; a pair may be found once for each grid cell
    // it shares before the duplicates go.
    for (auto* list : {&current_, &next_, &began_}) list->reserve(2 * volumes);
}

}  // namespace engine
