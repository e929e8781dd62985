// A remover volume: takes out of the scene whatever walks into it. Lives with the scene.
#pragma once

#include "engine/Engine.h"

class DESTROYER : public engine::Component {
protected:
    void onTriggerEntered(engine::Object& other) override { engine().remove(other); }
};
