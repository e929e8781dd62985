#include "game/track/RoadBlockInstansiete.h"

#include "game/state/State.h"

namespace {
// A coin position that is (0, 0, 0) means "no pack here".
bool isNone(engine::Vec3 v) { return v.sqrMagnitude() < 1e-10f; }
}  // namespace

void RoadBlockInstansiete::onCreate() {
    // The chain draws a pack index from 0 to 2, so it needs three templates; without
    // them the trigger stays off instead of copying nothing.
    int usable = 0;
    for (std::size_t i = 0; i < CoinsPacks.size() && i < 3; ++i) usable += CoinsPacks[i] ? 1 : 0;
    if (usable < 3) {
        engine().log().write("RoadBlockInstansiete on " + object().path() + ": needs three coin-pack templates, has " +
                             std::to_string(usable) + "; the chain trigger is switched off");
        setEnabled(false);
    }
}

void RoadBlockInstansiete::dropPack(int index, engine::Vec3 at, const engine::Vec3* rotation) {
    engine::Object* pack = engine().instantiate(CoinsPacks[index]);
    if (!pack) return;
    pack->setPosition(at);
    if (rotation) pack->setEulerAngles(*rotation);
}

void RoadBlockInstansiete::onTriggerEntered(engine::Object& other) {
    if (other.tag != "Avatar") return;
    auto& chain = state::RoadBlockInstansiete;
    engine::Random& rnd = engine().random();
    chain.CurrentYPos = chain.CurrentYPos == 1 ? 2 : 1;
    for (engine::Object* p : HideFirst)
        if (p) p->setShown(false);

    auto reveal = [&](engine::Object* a, engine::Object* b, engine::Object* must, engine::Object* maybe1,
                      engine::Object* maybe2) {
        if (a) a->setShown(true);
        if (b) b->setShown(true);
        engine::Object* next = must;
        if (!next) next = rnd.range(1, 3) == 2 ? maybe2 : maybe1;
        if (next) {
            next->setShown(true);
            chain.CurrentXPosRoadBlock = next->position().x;
        }
        return next != nullptr;
    };

    bool laidOut = false;
    if (chain.CurrentYPos == 2) {  // the next stretch runs along z (heading 0)
        int i = rnd.range(0, 3);
        if (!isNone(CoinsOn0)) dropPack(i, CoinsOn0, nullptr);
        int j = rnd.range(0, 3);
        if (!isNone(CoinsOn0Two)) dropPack(j, CoinsOn0Two, nullptr);
        chain.ValuePosToSend = XPosition;
        laidOut = reveal(RoadBlockIfRotIs0, RoadBlockIfRotIs0n2, RoadBlockMustOn0, Maybe1On0, Maybe2On0);
    } else {  // along x (heading 90)
        int i = rnd.range(0, 3);
        if (!isNone(CoinsOn90)) dropPack(i, CoinsOn90, &CoinsOn90Rotation);
        int j = rnd.range(0, 3);
        if (!isNone(CoinsOn90Two)) dropPack(j, CoinsOn90Two, &CoinsOn90Rotation);
        chain.ValuePosToSend = ZPosition;
        laidOut = reveal(RoadBlockIfRotIs90, RoadBlockIfRotIs90n2, RoadBlockMustOn90, Maybe1On90, Maybe2On90);
    }
    // Only a trigger that chose the continuation arms the question: the side of the sums is
    // read from that choice, so a trigger that only shows the road on (a street's way out,
    // a relay) leaves the question as it was.
    if (laidOut) state::MainPlayer.ActivateQustions = true;
}

const engine::FieldTable<RoadBlockInstansiete>& RoadBlockInstansiete::fields() {
    using T = RoadBlockInstansiete;
    static const auto table = [] {
        engine::FieldTable<T> t;
        t.add("RoadBlockIfRotIs0", &T::RoadBlockIfRotIs0)
            .add("RoadBlockIfRotIs0n2", &T::RoadBlockIfRotIs0n2)
            .add("RoadBlockIfRotIs90", &T::RoadBlockIfRotIs90)
            .add("RoadBlockIfRotIs90n2", &T::RoadBlockIfRotIs90n2)
            .add("RoadBlockMustOn0", &T::RoadBlockMustOn0)
            .add("RoadBlockMustOn90", &T::RoadBlockMustOn90)
            .add("Maybe1On90", &T::Maybe1On90)
            .add("Maybe2On90", &T::Maybe2On90)
            .add("Maybe1On0", &T::Maybe1On0)
            .add("Maybe2On0", &T::Maybe2On0)
            .add("ZPosition", &T::ZPosition)
            .add("XPosition", &T::XPosition)
            .add("CoinsOn90", &T::CoinsOn90)
            .add("CoinsOn90Two", &T::CoinsOn90Two)
            .add("CoinsOn90Rotation", &T::CoinsOn90Rotation)
            .add("CoinsOn0", &T::CoinsOn0)
            .add("CoinsOn0Two", &T::CoinsOn0Two)
            .add("HideFirst", &T::HideFirst);
        return t;
    }();
    return table;
}
