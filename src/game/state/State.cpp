/*
 * Assigns start values into the existing records in place, so addresses taken of their fields stay
 * valid. Only memory changes; the stored preferences are not touched.
 */
#include "game/state/State.h"
#include "game/state/Asked.h"
#include "game/state/Preferences.h"
#include "game/questions/Learning.h"
#include "game/questions/Practice.h"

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
    Preferences = {};
    Asked = {};
    practice::Book = {};
    learning::Memory = {};
}

}  // namespace state
