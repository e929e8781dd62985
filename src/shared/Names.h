// Every name the simulator can print, set or call: the class-wide fields, the fields and
// operations of the scene's components, and a few of its own (runner.x, objects). Built
// once per simulator.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Fields.h"

namespace sim {

class Names {
public:
    struct Op {
        bool takesArg = false;
        std::function<bool(int)> call;  // false when the scene has no such component
    };

    explicit Names(std::function<engine::Engine*()> engine);

    const engine::FieldAccess* field(const std::string& name) const;
    const Op* op(const std::string& name) const;

private:
    template <class T>
    void addClass(const std::string& className, std::function<T*()> find);

    std::function<engine::Engine*()> engine_;
    std::unordered_map<std::string, engine::FieldAccess> fields_;
    std::unordered_map<std::string, Op> ops_;
};

}  // namespace sim
