// Contact volumes (boxes) and the contact system that tells which pairs began to overlap.
// Volumes that move are tested against everything near them; volumes that stand still are
// kept in a grid, so the cost of a frame follows the moving volumes, not the scene's size.
#pragma once

#include <cstdint>
#include <functional>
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
    Vec3 center;                 // in the object's own space
    Vec3 size{1, 1, 1};          // full extents along the object's axes
    bool trigger = true;
    bool moves = false;

    Volume() = default;
    Volume(Vec3 size_, bool trigger_, bool moves_ = false) : size(size_), trigger(trigger_), moves(moves_) {}
    ~Volume() override;

    Aabb bounds() const;
    std::uint32_t id() const { return id_; }

protected:
    void onCreate() override;
    void onRemove() override;

private:
    friend class Contacts;
    std::uint32_t id_ = 0;
    bool registered_ = false;
    bool dirty_ = false;
    Aabb placed_;  // a standing volume's bounds where the grid holds it
    std::vector<std::int64_t> cells_;
};

class Contacts {
public:
    using Deliver = std::function<void(Volume&, Volume&)>;

    void add(Volume& v);
    void remove(Volume& v);
    void moved(Volume& v);
    // Finds the pairs of active, enabled volumes that overlap now but did not in the last
    // step, and hands each to `deliver` in a fixed order.
    void step(const Deliver& deliver);
    void clear();

private:
    static constexpr float kCell = 8.0f;
    void insertStatic(Volume& v);
    void eraseStatic(Volume& v);
    template <class F>
    void forCells(const Aabb& b, F&& f) const;

    std::uint32_t nextId_ = 1;
    std::unordered_map<std::uint32_t, Volume*> byId_;
    std::unordered_map<std::int64_t, std::vector<Volume*>> grid_;
    std::vector<Volume*> moving_;
    std::vector<Volume*> dirty_;
    std::vector<std::uint64_t> current_, next_;
    std::vector<Volume*> candidates_;
    std::vector<std::pair<Volume*, Aabb>> movers_;
};

}  // namespace engine
