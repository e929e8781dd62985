#include "scene/Kit.h"

namespace scene {

const std::vector<std::string>& avatarStates() {
    static const std::vector<std::string> states = {
        "TTB_IP_run", "TTB_IP_run Slow", "TTB_IP_runL", "TTB_IP_runR", "TTB_IP_runjumpFLY",
        "TTB_IP_runOUT", "TTB_idle1", "idle2", "fallbackFLY"};
    return states;
}

engine::Object& buildAvatar(engine::Engine& e, engine::Object* parent, int index, engine::Vec3 at, float yaw) {
    engine::Object& a = e.create("Avatar" + std::to_string(index), parent);
    a.tag = "Avatar";
    a.setPosition(at);
    a.setEulerAngles({0, yaw, 0});
    auto& anim = a.add<engine::Animator>();
    anim.states = avatarStates();
    a.add<engine::Volume>(engine::Vec3{0.8f, 1.8f, 0.8f}, false, true).center = {0, 0.9f, 0};
    engine::Object& cam = e.create("GameCamera", &a);
    cam.add<engine::Camera>();
    cam.setLocalPosition({0, 3.2f, -5.5f});
    cam.setLocalEulerAngles({14, 0, 0});
    cam.setShown(false);
    return a;
}

engine::Object& uiObject(engine::Engine& e, engine::Object* parent, const std::string& name, bool shown) {
    engine::Object& o = e.create(name, parent);
    o.setShown(shown);
    return o;
}

engine::Text& uiText(engine::Engine& e, engine::Object* parent, const std::string& name, const std::string& text) {
    return e.create(name, parent).add<engine::Text>(text);
}

}  // namespace scene
