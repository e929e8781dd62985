#include "game/street/SPAWNER.h"

#include "engine/Animator.h"
#include "engine/ArtPack.h"
#include "engine/Contacts.h"
#include "engine/Pool.h"

void SPAWNER::onCreate() {
    // Eight templates are drawn from; fewer is a scene error, and the spawner stays off.
    int usable = 0;
    for (std::size_t i = 0; i < characters.size() && i < 8; ++i) usable += characters[i] ? 1 : 0;
    if (usable < 8) {
        engine().log().write("SPAWNER on " + object().path() + ": needs eight pedestrian templates, has " +
                             std::to_string(usable) + "; the spawner is switched off");
        setEnabled(false);
        return;
    }
    // The walkers it makes come to life in the street's frames, one every one to three
    // seconds, and walk until their remover: the pool keeps room for as many as walk at
    // once (a walker is an object with an animator, a look, a volume, a look's randomiser
    // and an animation starter), so that a street busier than ever before takes no new
    // memory in the middle of a run.
    auto& pool = engine::BlockPool::shared();
    for (std::size_t size : {sizeof(engine::Object), sizeof(engine::Animator), sizeof(engine::Appearance),
                             sizeof(engine::Volume), sizeof(engine::AppearanceRandomiser),
                             sizeof(engine::AnimationStarter)})
        pool.promise(size, kMostWalking);
}

void SPAWNER::onFrame() {
    if (timeCounter > randomTime) spawn();
    timeCounter += static_cast<float>(engine().frameTime());
}

void SPAWNER::spawn() {
    engine::Random& rnd = engine().random();
    int a = rnd.range(0, 8);
    coin = a;
    engine::Object& self = object();
    engine::Mat3 rotation = self.rotation();
    engine::Vec3 right = rotation * engine::Vec3{1, 0, 0};
    engine::Vec3 at = self.position() + right * rnd.range(-1.0f, 1.0f);
    float turn = rnd.range(-deviation, deviation);
    engine::Vec3 angles = (rotation * engine::Mat3::fromEuler({0, turn, 0})).toEuler();
    if (engine::Object* p = engine().instantiate(characters[a])) {
        p->setPosition(at);
        p->setEulerAngles(angles);
        auto kind = a < 4 ? engine::CharacterKind::Girl : engine::CharacterKind::Boy;
        engine::AppearanceRandomiser* look = nullptr;
        for (auto& c : p->components())
            if (auto* r = dynamic_cast<engine::AppearanceRandomiser*>(c.get()); r && r->kind == kind) look = r;
        if (look) {
            look->prepare();
            look->randomise();
        }
        if (auto* starter = p->get<engine::AnimationStarter>()) starter->start(a < 4 ? "TTG_walk2" : "TTB_walk2");
        if (look) look->finalise();
    }
    randomTime = static_cast<float>(rnd.range(1, 4));
    timeCounter = 0;
}
