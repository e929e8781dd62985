// The chain trigger: a trigger volume on a road block ahead of a corner. Lives with the
// scene. When the runner enters it, it reveals the next stretch (pre-placed pieces, shown),
// picks the side the road goes on, drops up to two coin packs, records where the runner
// lines up after the corner and, when it chose a continuation, arms the next question.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/Fields.h"

class RoadBlockInstansiete : public engine::Component {
public:
    engine::Object* RoadBlockIfRotIs0 = nullptr;
    engine::Object* RoadBlockIfRotIs0n2 = nullptr;
    engine::Object* RoadBlockIfRotIs90 = nullptr;
    engine::Object* RoadBlockIfRotIs90n2 = nullptr;
    engine::Object* RoadBlockMustOn0 = nullptr;
    engine::Object* RoadBlockMustOn90 = nullptr;
    engine::Object* Maybe1On90 = nullptr;
    engine::Object* Maybe2On90 = nullptr;
    engine::Object* Maybe1On0 = nullptr;
    engine::Object* Maybe2On0 = nullptr;
    // Pieces this trigger hides before it shows its own: pieces an earlier pass left up that
    // would stand in the runner's way (a barrier, a trigger) or that it is about to show
    // again (so that each showing gets its whole time). Empty by default.
    // Both lists draw from the engine's pool, so that a scene built again takes the memory
    // of the triggers it replaces.
    engine::PoolList<engine::Object*> HideFirst;
    engine::PoolList<engine::Template> CoinsPacks = engine::PoolList<engine::Template>(3);
    float ZPosition = 0.0f;
    float XPosition = 0.0f;
    engine::Vec3 CoinsOn90;
    engine::Vec3 CoinsOn90Two;
    engine::Vec3 CoinsOn90Rotation;
    engine::Vec3 CoinsOn0;
    engine::Vec3 CoinsOn0Two;

    static const engine::FieldTable<RoadBlockInstansiete>& fields();

protected:
    void onCreate() override;
    void onTriggerEntered(engine::Object& other) override;

private:
    void dropPack(int index, engine::Vec3 at, const engine::Vec3* rotation);
};
