// On a coin pack, a copy the chain trigger makes: the pack removes itself, with whatever
// coins it still holds, 15 seconds after it was created.
#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

class CoinsScript1 : public engine::Component {
protected:
    void onCreate() override;

private:
    engine::Routine DestroyGameobject();
};
