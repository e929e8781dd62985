/*
 * Builds two tables keyed by text such as runner.x, one of fields and one of operations, which the
 * constructor fills and later lookups read. Entries for components are given a finder, not a
 * component: an operation asks engine_ for the current engine and searches it at each call, so it
 * follows a scene reload or a change of engine. The closures capture this, so the object must stay
 * at the address where it was built.
 */
#include "shared/Names.h"

#include "game/ads/AdsBootstrap.h"
#include "game/ads/AdsInterstitial.h"
#include "game/ads/AdsRewarded.h"
#include "game/ads/GoogleAds.h"
#include "game/menu/Btns.h"
#include "game/menu/ReportScreen.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "game/run/MovmentBtns.h"
#include "game/track/RoadBlockInstansiete.h"
#include "game/state/Preferences.h"
#include "game/state/StateFields.h"
#include "scene/City.h"

namespace sim {

// A class takes part by having a static fields(), a static operations() or both; the requires
// tests drop the missing half at compile time.
template <class T>
void Names::addClass(const std::string& className, std::function<T*()> find) {
    if constexpr (requires { T::fields(); })
        for (auto& f : T::fields().bind(className, find)) fields_.emplace(f.name, f);
    if constexpr (requires { T::operations(); })
        for (auto& op : T::operations().ops) {
        // The callable is copied into the closure, which outlives this loop.
        auto call = op.call;
        // Assignment lets a later operation of the same name replace an earlier one, whereas
        // emplace on fields_ keeps the first. The call gives false when the component is not
        // found, and true once the operation has run, whatever it did.
        ops_[className + "." + op.name] = {op.takesArg, [find, call](int arg) {
                                               T* c = find();
                                               if (!c) return false;
                                               call(*c, arg);
                                               return true;
                                           }};
    }
}

Names::Names(std::function<engine::Engine*()> engine) : engine_(std::move(engine)) {
    // The state's own fields go in first, so on a clash of names they win over those added below.
    for (auto& f : state::fieldTable()) fields_.emplace(f.name, f);
    // The player's preferences: reachable by name, but kept out of the game state's table
    // (and so out of a replay's hash), since a replay does not carry them.
    for (auto f : {engine::globalField("Preferences.vibration", &state::Preferences.vibration),
                   engine::globalField("Preferences.hintsRightAnswers", &state::Preferences.hintsRightAnswers),
                   engine::globalField("Prefs.LearningMode", &state::Preferences.LearningMode),
                   engine::globalField("Prefs.QuestionClock", &state::Preferences.QuestionClock)})
        fields_.emplace(f.name, f);

    // The result of engine_() is used unchecked here and in the finders below: an engine must
    // exist whenever a name is read or called.
    auto gameplay = [this]() -> Gameplay* { return engine_()->findComponent<Gameplay>(); };
    addClass<Gameplay>("Gameplay", gameplay);
    addClass<GoogleAds>("GoogleAds", [this] { return engine_()->findComponent<GoogleAds>(); });
    addClass<AdsBootstrap>("AdsBootstrap", [this] { return engine_()->findComponent<AdsBootstrap>(); });
    addClass<AdsInterstitial>("AdsInterstitial", [this] { return engine_()->findComponent<AdsInterstitial>(); });
    addClass<AdsRewarded>("AdsRewarded", [this] { return engine_()->findComponent<AdsRewarded>(); });
    addClass<Btns>("Btns", [this] { return engine_()->findComponent<Btns>(); });
    addClass<ReportScreen>("ReportScreen", [this] { return engine_()->findComponent<ReportScreen>(); });
    addClass<MovmentBtns>("MovmentBtns", [this] { return engine_()->findComponent<MovmentBtns>(); });
    addClass<RoadBlockInstansiete>("RoadBlockInstansiete",
                                   [this] { return engine_()->findComponent<RoadBlockInstansiete>(); });

    // Null when the scene has no Gameplay or its Gameplay has no runner yet; the runner fields
    // below each handle that case.
    auto runner = [gameplay]() -> engine::Object* {
        Gameplay* g = gameplay();
        return g ? g->runner() : nullptr;
    };
    // MainPlayer is the component on the avatar that runs.
    addClass<MainPlayer>("MainPlayer", [this, runner]() -> MainPlayer* {
        // The search of the whole scene is for the time without a runner. A runner that lacks a
        // MainPlayer gives null and does not fall back to another avatar's.
        if (engine::Object* r = runner()) return r->get<MainPlayer>();
        return engine_()->findComponent<MainPlayer>();
    });
    // Makes one runner field from a function that reads a number off the object. The getter holds
    // copies of runner and read, because it is called long after these locals are gone.
    auto runnerField = [&](const std::string& name, auto read) {
        engine::FieldAccess a;
        a.name = name;
        a.get = [runner, read]() -> engine::Value {
            engine::Object* r = runner();
            // No runner reads as null and not as 0, which would pass for a real position.
            if (!r) return engine::Value::ofJson("null");
            return engine::Value::ofFloat(read(*r));
        };
        fields_.emplace(name, a);
    };
    runnerField("runner.x", [](engine::Object& r) { return r.position().x; });
    runnerField("runner.y", [](engine::Object& r) { return r.position().y; });
    runnerField("runner.z", [](engine::Object& r) { return r.position().z; });
    runnerField("runner.yaw", [](engine::Object& r) { return r.yaw(); });

    // The street or junction the runner stands on, by the ground they cover.
    engine::FieldAccess street;
    street.name = "runner.street";
    street.get = [this, runner]() -> engine::Value {
        engine::Object* r = runner();
        if (!r) return engine::Value::ofJson("none");
        // Where the ground of two areas overlaps, the first active one in the engine's order gives
        // the name.
        for (auto* area : engine_()->findComponents<scene::RoadArea>())
            if (area->object().active() && area->contains(r->position()))
                return engine::Value::ofJson(area->object().name());
        return engine::Value::ofJson("none");
    };
    fields_.emplace(street.name, street);

    // Whether the screen takes taps now: false for a quarter of a second after a pop-up
    // was shown or hidden, the game reloaded its scene or an advertisement was shown.
    engine::FieldAccess settled;
    settled.name = "screen.settled";
    settled.get = [this] {
        engine::Engine& e = *engine_();
        return engine::Value::ofBool(e.uiEvents().takesTapAt(e.time()));
    };
    fields_.emplace(settled.name, settled);

    engine::FieldAccess objects;
    objects.name = "objects";
    objects.get = [this] { return engine::Value::ofInt(static_cast<std::int64_t>(engine_()->objectCount())); };
    fields_.emplace(objects.name, objects);
}

// Null for an unknown name. The pointer stays good as long as this object, since nothing is added
// or removed after construction.
const engine::FieldAccess* Names::field(const std::string& name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

const Names::Op* Names::op(const std::string& name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? nullptr : &it->second;
}

}  // namespace sim
