// The contact step against the plain all-pairs rule where the step's shortcuts meet odd
// input: moving volumes resized or shifted on their object, coordinates that are not
// numbers, far beyond the grid, or -0, and standing volumes arriving where a moving one has
// long found nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Contacts.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "ContactsReference.h"
#include "Fixture.h"

namespace contacts_edge {

using engine::Engine;
using engine::Object;
using engine::Vec3;
using fixture::World;
using contacts_reference::Pair;
using contacts_reference::overlapping;

using contacts_reference::Hits;

// Every frame some volumes are reshaped in place, sent to odd coordinates or brought back;
// the pairs delivered are those the plain rule finds began.
TEST(ContactsEdges, ThePlainRuleHoldsForReshapedMoversAndOddCoordinates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (std::uint64_t seed : {21u, 22u, 23u, 24u}) {
        std::vector<Pair> got;
        engine::Random rnd(seed);
        std::vector<Object*> objs;
        World w([&](Engine& e) {
            for (int i = 0; i < 60; ++i) {
                Object& o = e.create("v" + std::to_string(i));
                o.setPosition({rnd.range(-20.0f, 20.0f), 0, rnd.range(-20.0f, 20.0f)});
                auto& v = o.add<engine::Volume>(Vec3{rnd.range(0.2f, 6.0f), 1, rnd.range(0.2f, 6.0f)},
                                                rnd.range(0, 2) == 0, i % 3 == 0);
                o.add<Hits>().log = &got;
                objs.push_back(&o);
                (void)v;
            }
        });
        std::set<Pair> before;
        for (int f = 0; f < 200; ++f) {
            for (Object* o : objs) {
                auto* v = o->volumes()[0];
                int roll = rnd.range(0, 100);
                if (v->moves) o->translate({rnd.range(-1.0f, 1.0f), 0, rnd.range(-1.0f, 1.0f)});
                if (roll < 4 && v->moves) {  // grown or shrunk where it stands
                    v->size = {rnd.range(0.2f, 20.0f), 1, rnd.range(0.2f, 20.0f)};
                } else if (roll < 8 && v->moves) {  // shifted on its object
                    v->center = {rnd.range(-10.0f, 10.0f), 0, rnd.range(-10.0f, 10.0f)};
                } else if (roll < 10) {  // somewhere that is no place, or very far
                    float odd[] = {nan, inf, -inf, 1e30f, -3e38f, 1e9f};
                    o->setPosition({odd[rnd.range(0, 6)], 0, odd[rnd.range(0, 6)]});
                } else if (roll < 12) {  // back, on -0 or on a cell's edge
                    float spot[] = {-0.0f, 0.0f, 8.0f, -8.0f, -1e-30f, 16.0f};
                    o->setPosition({spot[rnd.range(0, 6)], 0, spot[rnd.range(0, 6)]});
                } else if (roll < 14 && !std::isfinite(o->position().x + o->position().z)) {
                    o->setPosition({rnd.range(-20.0f, 20.0f), 0, rnd.range(-20.0f, 20.0f)});
                }
            }
            ASSERT_TRUE(contacts_reference::frameKeepsTheRule(w, objs, before, got)) << "seed " << seed << ", frame " << f;
        }
    }
}

// A moving volume that has stood over empty cells for a while meets a standing volume as
// soon as one comes there, whichever way it comes: made there, moved there, shown there,
// enabled there, or grown or shifted until it reaches (and the contacts told, as a standing
// volume's shape is read only when it is placed).
TEST(ContactsEdges, AStandingVolumeArrivingWhereAMoverFoundNothingIsMet) {
    enum class Way { Made, MovedThere, ShownThere, EnabledThere, GrownThere, ShiftedThere };
    for (Way way : {Way::Made, Way::MovedThere, Way::ShownThere, Way::EnabledThere, Way::GrownThere,
                    Way::ShiftedThere}) {
        std::vector<Pair> got;
        Object* mover = nullptr;
        Object* stand = nullptr;
        World w([&](Engine& e) {
            mover = &e.create("mover");
            mover->setPosition({-3, 0, -3});
            mover->add<engine::Volume>(Vec3{1, 1, 1}, true, true);
            mover->add<Hits>().log = &got;
            if (way == Way::Made) return;
            stand = &e.create("stand");
            bool apart = way == Way::GrownThere || way == Way::ShiftedThere;
            stand->setPosition(way == Way::MovedThere ? Vec3{60, 0, 60} : apart ? Vec3{-3, 0, 9} : Vec3{-3, 0, -3});
            auto& v = stand->add<engine::Volume>(Vec3{1, 1, 1}, true, false);
            stand->add<Hits>().log = &got;
            if (way == Way::ShownThere) stand->setShown(false);
            if (way == Way::EnabledThere) v.setEnabled(false);
        });
        w.frames(5);  // the mover wanders within its cell, finding nothing
        for (int i = 0; i < 5; ++i) {
            mover->translate({0.1f, 0, 0});
            w.frames(1);
        }
        ASSERT_TRUE(got.empty());
        switch (way) {
            case Way::Made: {
                Object& o = w.engine.create("stand");
                o.setPosition(mover->position());
                o.add<engine::Volume>(Vec3{1, 1, 1}, true, false);
                o.add<Hits>().log = &got;
                break;
            }
            case Way::MovedThere: stand->setPosition(mover->position()); break;
            case Way::ShownThere: stand->setShown(true); break;
            case Way::EnabledThere: stand->volumes()[0]->setEnabled(true); break;
            case Way::GrownThere:
                stand->volumes()[0]->size = {1, 1, 30};
                w.engine.contacts().moved(*stand->volumes()[0]);
                break;
            case Way::ShiftedThere:
                stand->volumes()[0]->center = {0.5f, 0, -12};
                w.engine.contacts().moved(*stand->volumes()[0]);
                break;
        }
        w.frames(2);
        EXPECT_EQ(got.size(), 1u) << static_cast<int>(way);
    }
}

}  // namespace contacts_edge
