// Contact volumes (boxes) and the contact system that tells which pairs began to overlap.
// Volumes that move are tested against the standing volumes of their grid cells and, by a
// sweep along x, against the moving volumes near them; standing volumes are kept in a
// grid. Only volumes of active objects take part, so the cost of a frame follows the shown,
// moving volumes, not the scene's size.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct Aabb {
    Vec3 min, max;
    bool overlaps(const Aabb& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
               o.min.z < max.z;
    }
};

// A box on its object. A trigger reports "entered" to both sides when something begins to
// overlap it; two solid boxes report a collision. Two volumes that both stand still never
// meet, so anything that must notice a standing volume is marked as moving.
class Volume : public Component {
public:
    // A moving volume's center and size, and its object's position, are read at every
    // step; a standing one's when it is placed (made, moved, turned or shown): one reshaped
    // where it stands is told with contacts().moved(volume).
    Vec3 center;                 // in the object's own space
    Vec3 size{1, 1, 1};          // full extents along the object's axes
    bool trigger = true;
    bool moves = false;          // fixed once the volume is created
    // Contact layers: two volumes meet only if each is on a layer the other meets. By
    // default every volume is on layer 1 and meets every layer.
    std::uint32_t layers = 1;
    std::uint32_t meets = ~0u;

    Volume() = default;
    Volume(Vec3 size_, bool trigger_, bool moves_ = false) : size(size_), trigger(trigger_), moves(moves_) {}
    ~Volume() override;

    Aabb bounds() const;
    std::uint32_t id() const { return id_; }
    bool canMeet(const Volume& o) const { return (layers & o.meets) && (o.layers & meets); }

protected:
    void onCreate() override;
    void onRemove() override;

private:
    friend class Contacts;
    // For a rotation of its object: where the box's center lies from the object's
    // position, and the box's half extents along the world's axes.
    void placeOn(const Mat3& r, Vec3& offset, Vec3& extent) const;
    // What the contacts read of a moving volume at every step comes first, next to the
    // fields above.
    bool turned_ = true;   // a moving volume's object may have turned, or the volume is new to the step
    bool moving_ = false;  // a moving volume of an active object: it takes part
    bool listed_ = false;  // in the sweep's list (one that stopped taking part leaves it at the next step)
    // A moving volume's placement on its object as its bounds were last worked out: while
    // the object only moves and the volume keeps its size and center, its bounds are its
    // object's position plus these.
    Vec3 centerSeen_, sizeSeen_;
    Vec3 offset_, extent_;
    std::uint32_t id_ = 0;
    bool registered_ = false;
    bool standing_ = false;  // counted among its object's standing volumes when registered
    // A moving volume's cells when its quiet box was worked out (their numbers in the grid,
    // 0 for one not made yet), when there were at most four: while none of them changed
    // since, the box lasts.
    std::uint32_t quietCells_[4] = {};
    std::uint32_t quietCellCount_ = 0;
    bool dirty_ = false;    // a standing volume to be placed in the grid anew
    bool gridded_ = false;  // a standing volume in the grid, over the cells below
    bool placedStale_ = false;  // worked out when a moving volume first looks at it
    bool leaned_ = false;       // a mover's quiet box may lean on its bounds (placed_)
    Aabb reach_;                // holds the bounds whichever way the volume is turned
    Aabb placed_;  // a standing volume's bounds where the grid holds it
    int cellX0_ = 0, cellX1_ = 0, cellZ0_ = 0, cellZ1_ = 0;
};

class Contacts {
public:
    using Deliver = std::function<void(Volume&, Volume&)>;

    // Room for the pairs and movers of a busy street, so that its first steps do not grow
    // the lists one step at a time.
    Contacts() {
        current_.reserve(256);
        next_.reserve(256);
        began_.reserve(64);
        dirty_.reserve(64);
    }

    void add(Volume& v);
    void remove(Volume& v);
    // The volume's object moved; `turned` when its world rotation may have changed too. A
    // moving volume's position is read at every step anyway: only a turn is news to it.
    void moved(Volume& v, bool turned = true) {
        if (v.moves) {
            if (turned) v.turned_ = true;
            return;
        }
        standingMoved(v);
    }
    // The bounds the step worked out for a moving volume at its last step, when it took
    // part then (for tests: they must equal the volume's bounds() as it stood).
    bool keptBounds(const Volume& v, Aabb& out) const;
    // The volume's object was shown or hidden (itself or through a parent).
    void activeChanged(Volume& v);
    // Finds the pairs of active, enabled volumes that overlap now but did not in the last
    // step, and hands each to `deliver` in a fixed order.
    void step(const Deliver& deliver);
    void clear();
    // Room for a scene of this many volumes: its table of volumes and its lists of
    // touching pairs, so that volumes first shown in the middle of play (a street's
    // obstacles, the crowd) and a busier moment than any before do not grow them.
    void reserve(std::size_t volumes);

private:
    static constexpr float kCell = 8.0f;
    struct Cells {
        int x0, x1, z0, z1;
        bool operator==(const Cells&) const = default;
    };
    static bool cellsOf(const Aabb& b, Cells& out);
    // The ground of the cells: a box within it is over none but these cells (or some of
    // them). False for cells too far out for their edges to be exact.
    static bool groundOf(const Cells& c, Aabb& out);
    static const Aabb& placed(Volume& v);
    void standingMoved(Volume& v);
    void insertStatic(Volume& v, const Cells& c);
    void eraseStatic(Volume& v);
    void regrid(Volume& v);

    // The grid's cells by their coordinates: open addressing over a power-of-two table. A
    // cell once made stays (empty), so the table only grows with the ground covered.
    class Cells2d {
    public:
        // A cell's volumes; the lists come from the engine's pool, as the grid meets new
        // ground with every volume made.
        using Cell = std::vector<Volume*, PoolAllocator<Volume*>>;
        Cell* find(std::int64_t key);
        // The cell's number (from 1), or 0 while there is none.
        std::uint32_t numberOf(std::int64_t key) const;
        Cell& cell(std::uint32_t number) { return cells_[number - 1]; }
        // Makes the cell when there is none, marking it with `version`.
        Cell& at(std::int64_t key, std::uint32_t version);
        // The grid's version at the last change to a cell that may end a mover's quiet box
        // there, by the cell's number; at 0, the last time a cell was made.
        std::uint32_t& changed(std::uint32_t number) { return changed_[number]; }
        void forgetChanges() { std::fill(changed_.begin(), changed_.end(), 0); }
        void clear();

    private:
        std::size_t slot(std::int64_t key) const;
        void grow();
        std::vector<std::int64_t> keys_;
        std::vector<std::uint32_t> index_;  // 0 for a free slot, else the cell's number
        std::vector<Cell> cells_;
        std::vector<std::uint32_t> changed_{0};
        int bits_ = 0;
    };

    std::uint32_t nextId_ = 1;
    std::unordered_map<std::uint32_t, Volume*, std::hash<std::uint32_t>, std::equal_to<std::uint32_t>,
                       PoolAllocator<std::pair<const std::uint32_t, Volume*>>>
        byId_;
    Cells2d grid_;
    std::vector<Volume*> dirty_;
    std::vector<std::uint64_t> current_, next_, began_;
    // A moving volume taking part, with what the step keeps of it from one step to the next.
    // One cache line, as the step walks every one of them.
    struct alignas(64) Mover {
        Aabb b;
        // A box round its bounds over its cells that no standing volume there reaches into
        // (or, where the bounds are within one's reach already, that the volume itself is
        // not in): while its bounds stay in it and its cells are as they were
        // (Volume::quietCells_), the mover meets nothing in the grid and its cells need not
        // be worked out. Empty while it touches something.
        Aabb quiet;
        Volume* v;
        // Where the sweep puts it: its lowest x while it takes part in this step (its
        // volume is enabled and its bounds are numbers), else last (infinity).
        float key;
        std::uint32_t seen;  // gridVersion_ when the quiet box was worked out (or found to last), else 0
        bool takes() const { return key < std::numeric_limits<float>::infinity(); }
    };
    // The moving volumes of one pair of contact layers (what they are on, what they meet),
    // kept in order of their lowest x: from one step to the next the order hardly changes,
    // so putting it right costs little. Two groups that cannot meet are never swept
    // together.
    struct Group {
        std::uint32_t layers, meets;
        std::vector<Mover> movers;
        std::vector<float> reach;  // the highest max.x of the movers that take part, up to each place (worked out when first needed)
        std::size_t taking = 0;    // the movers that take part in this step
        bool reachSeen = false;    // reach is worked out for this step
    };
    std::vector<Group> groups_;
    std::vector<Mover> strays_;  // movers whose volumes changed their layers, on the way to their group
    std::size_t room_ = 64;      // the movers one of the first groups makes room for when it is made
    static constexpr std::size_t kRoomyGroups = 4;
    Group& groupOf(const Volume& v);
    // Works out the mover's bounds, its key and whether it takes part, and what it meets
    // in the grid; false when its volume no longer takes part at all.
    bool prepare(Mover& m);
    static void reachOf(Group& g);
    // Counts the changes to the grid that may end a mover's quiet box (from 1): volumes put
    // in it, gridded ones whose reach changed, and ones leant on placed anew.
    std::uint32_t gridVersion_ = 1;
    void gridChanged();
    void cellsChanged(const Volume& v);  // the cells the standing volume is over
    bool cellsUnchanged(Mover& m);
    static bool within(const Aabb& b, const Aabb& box) {
        return b.min.x >= box.min.x && b.max.x <= box.max.x && b.min.z >= box.min.z && b.max.z <= box.max.z &&
               b.min.y >= box.min.y && b.max.y <= box.max.y;
    }
    void probeGrid(Mover& m, const Cells& c);
    void meet(const Mover& a, const Mover& b);
    void sweepWithin(const Group& g);
    void sweepAcross(const Group& g, Group& h);
};

}  // namespace engine
