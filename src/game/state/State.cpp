#include "game/state/State.h"

namespace state {

void resetAll() {
    MainPlayer = {};
    Gameplay = {};
    MovmentBtns = {};
    Btns = {};
    RoadBlockInstansiete = {};
    SensoresRotation = {};
    GoogleAds = {};
    AdsInterstitial = {};
    AdsRewarded = {};
}

}  // namespace state
