// Scene content: operations the scene binds to run on the first frame, as a scene editor's
// start-up bindings do (the free-coins advertisement is loaded and its kind chosen so).
#pragma once

#include <functional>
#include <vector>

#include "engine/Object.h"

namespace scene {

class StartCalls : public engine::Component {
public:
    engine::PoolList<std::function<void()>> calls;

protected:
    void onFirstFrame() override {
        for (auto& c : calls) c();
    }
};

}  // namespace scene
