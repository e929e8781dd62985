// The three rewards both advertising clients hand out: 1 an extra life, 2 a revival from
// the last chance, 3 money.
#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "game/state/State.h"

inline void GrantReward(std::int32_t kind, engine::Object* heart) {
    switch (kind) {
        case 1: state::MainPlayer.SaveMyLifeChance = 3; break;
        case 2:
            if (heart) heart->setShown(true);
            state::MainPlayer.SaveMyLifeChance = 3;
            state::MainPlayer.SetEndOfGameScreen = false;
            state::MainPlayer.YouSavedYourLife = true;
            break;
        case 3: state::Btns.GiveMoneyFromAd = true; break;
        default: break;
    }
}

// A reward button's argument and the kind it asks for are numbered differently.
inline void ChooseReward(std::int32_t& kind, int argument) {
    if (argument == 1) kind = 2;
    else if (argument == 2) kind = 1;
    else if (argument == 3) kind = 3;
}
