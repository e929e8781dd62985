/*
 * Assembles the street's people and the volumes that remove them. Template pedestrians and fixed
 * characters get the same base parts from one helper, so their contact rules stay identical. A
 * template only holds a recipe that runs later on a root object, and adds components for a random
 * look and animation start; a fixed character is built at once, its look worked out from a number.
 */
#include "scene/Pedestrians.h"

#include "engine/Animator.h"
#include "engine/Contacts.h"
#include "game/street/DESTROYER.h"

namespace scene {

const std::vector<std::string>& streetStates() {
    static const std::vector<std::string> states = {"TTB_walk1", "TTB_walk2", "TTG_walk2",
                                                    "TTB_wave",  "idle2",     "idle3"};
    return states;
}

namespace {
void characterParts(engine::Object& o, engine::CharacterKind kind) {
    o.tag = "Pedestrian";
    auto& anim = o.add<engine::Animator>();
    anim.states = streetStates();
    anim.walks = true;
    o.add<engine::Appearance>().kind = kind;
    auto& volume = o.add<engine::Volume>(engine::Vec3{0.6f, 1.7f, 0.6f}, false, true);
    // Half the 1.7 height, so the box spans 0 to 1.7 above the object's origin.
    volume.center = {0, 0.85f, 0};
    volume.layers = kCrowdLayer;
    // Every bit but the crowd's own, so the remover layer stays included.
    volume.meets = ~kCrowdLayer;
}
}  // namespace

engine::Template pedestrian(int index) {
    auto kind = index < 4 ? engine::CharacterKind::Girl : engine::CharacterKind::Boy;
    // The kind is captured by value because the recipe outlives this call.
    return {(index < 4 ? "Girl" : "Boy") + std::to_string(index), [kind](engine::Object& root) {
                characterParts(root, kind);
                root.add<engine::AppearanceRandomiser>(kind);
                root.add<engine::AnimationStarter>();
            }};
}

engine::PoolList<engine::Template> pedestrians() {
    engine::PoolList<engine::Template> t;
    t.reserve(8);
    for (int i = 0; i < 8; ++i) t.push_back(pedestrian(i));
    return t;
}

engine::Object& streetCharacter(engine::Engine& e, engine::Object* parent, const std::string& name, engine::Vec3 at,
                                float yaw, engine::CharacterKind kind, int look) {
    engine::Object& o = e.create(name, parent);
    o.setPosition(at);
    o.setEulerAngles({0, yaw, 0});
    characterParts(o, kind);
    auto& a = *o.get<engine::Appearance>();
    const engine::Color shirts[] = {{0.9f, 0.3f, 0.25f, 1}, {0.25f, 0.55f, 0.9f, 1}, {0.3f, 0.75f, 0.4f, 1},
                                    {0.95f, 0.8f, 0.3f, 1}, {0.55f, 0.35f, 0.8f, 1}};
    // Needs a non-negative look, as a negative remainder would index before the array. Look 7
    // gives shirt 2, and hair style 2 for a girl or 4 for a boy.
    a.shirt = shirts[look % 5];
    a.hairStyle = kind == engine::CharacterKind::Girl ? 1 + look % 3 : (look % 2 ? 4 : 0);
    a.height = kind == engine::CharacterKind::Girl ? 1.62f : 1.78f;
    a.finalised = true;
    return o;
}

engine::Object& crowdRemover(engine::Engine& e, engine::Object* parent, const std::string& name, engine::Vec3 at,
                             engine::Vec3 size) {
    engine::Object& r = e.create(name, parent);
    r.setPosition(at);
    auto& v = r.add<engine::Volume>(size, true, false);
    // Raised by half its height, so `at` is the middle of the volume's base.
    v.center = {0, size.y / 2, 0};
    v.layers = kRemoverLayer;
    v.meets = kCrowdLayer;
    r.add<DESTROYER>();
    return r;
}

}  // namespace scene
