// The plain rule the contact system must follow, worked out the slow way for a test's
// objects: every pair of their first volumes that may meet (at least one moving, both
// active and enabled, on layers each meets) and whose bounds overlap now. A pair is
// delivered in the frame it begins to overlap, so a test compares what was delivered with
// `began(now, before)`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/Contacts.h"
#include "engine/Object.h"

namespace contacts_reference {

using Pair = std::pair<std::uint32_t, std::uint32_t>;  // volume ids, the lower first

inline std::set<Pair> overlapping(const std::vector<engine::Object*>& objs) {
    std::set<Pair> now;
    for (engine::Object* a : objs)
        for (engine::Object* b : objs) {
            if (a->volumes().empty() || b->volumes().empty()) continue;
            auto *va = a->volumes()[0], *vb = b->volumes()[0];
            if (va->id() == 0 || vb->id() == 0) continue;  // not made yet (hidden since)
            if (va->id() >= vb->id() || (!va->moves && !vb->moves)) continue;
            if (!a->active() || !b->active() || !va->enabled() || !vb->enabled() || !va->canMeet(*vb)) continue;
            if (va->bounds().overlaps(vb->bounds())) now.emplace(va->id(), vb->id());
        }
    return now;
}

// Put on each of a test's objects: writes down every pair its first volume is told of, the
// lower id first (each pair is told to both sides, so it is written once).
struct Hits : engine::Component {
    std::vector<Pair>* log = nullptr;
    void onTriggerEntered(engine::Object& other) override { note(other); }
    void onCollision(engine::Object& other) override { note(other); }
    void note(engine::Object& other) {
        if (object().volumes().empty() || other.volumes().empty()) return;
        auto a = object().volumes()[0]->id(), b = other.volumes()[0]->id();
        if (a < b) log->emplace_back(a, b);
    }
};

// The pairs overlapping now that did not before, in order.
inline std::vector<Pair> began(const std::set<Pair>& now, const std::set<Pair>& before) {
    std::vector<Pair> want;
    for (const Pair& p : now)
        if (!before.count(p)) want.push_back(p);
    return want;
}

// One frame of the engine beside the rule: what the objects' Hits are told over the frame
// (into `got`) must be the pairs that began by the rule; `before` becomes what overlaps as
// the frame's step saw it.
template <class World>
::testing::AssertionResult frameKeepsTheRule(World& w, const std::vector<engine::Object*>& objs,
                                             std::set<Pair>& before, std::vector<Pair>& got) {
    std::set<Pair> now = overlapping(objs);
    std::vector<Pair> want = began(now, before);
    got.clear();
    w.frames(1);
    before = now;
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "told " << ::testing::PrintToString(got) << ", the rule "
                                         << ::testing::PrintToString(want);
}

}  // namespace contacts_reference
