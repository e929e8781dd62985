// On a coin: it spins, and the runner collects it by touching it. Lives until collected or
// until its pack is removed.
#pragma once

#include "engine/Object.h"

class CoinsScript : public engine::Component {
protected:
    void onFrame() override;
    void onTriggerEntered(engine::Object& other) override;
};
