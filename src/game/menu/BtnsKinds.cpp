// The question kinds and their levels: plus and minus, double and divide, percentages or a mix.
// A choice only sets what the next run will ask; the chosen button shows amber.
#include "game/menu/Btns.h"

#include "game/state/State.h"

// Button handlers turn each press into numbers in state::MainPlayer, which SaveInto later copies
// into the record and OnLoad puts back. A kind's handler lights its button, opens its pop-up and
// sets the kind together with its lowest level; the level handlers then change only the level, so
// they count on the kind being set already. The plus-and-minus, double-and-divide and percentage
// fields are shared with the mix, so the last press decides what they hold. Highlighting works by
// pointer across a whole row, skipping null buttons, so a handler must pass the full row for the
// old choice to lose its colour.
void Btns::select(engine::Button* chosen, std::initializer_list<engine::Button*> row) {
    for (engine::Button* b : row)
        if (b) b->setColor(b == chosen ? kSelected : kNotSelected);
}

void Btns::PlusAndMinusChoose() {
    click();
    select(PlusAndMinusBtn, {PlusAndMinusBtn, DoubleAndDivideBtn, PresntegeBtn, MixBtn});
    setShown(PlusAndMinusBtnPopUp, true);
    select(DifficultyPlusMinus50,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayChoose = 1;
    // Matches the button lit above. Pressing the kind again drops an earlier level, say 8, back to
    // 2, and also replaces whatever a mix left here.
    state::MainPlayer.GamplayPlusAndMinusMax = 2;
}

void Btns::DoubleAndDivideChoose() {
    click();
    select(DoubleAndDivideBtn, {PlusAndMinusBtn, DoubleAndDivideBtn, PresntegeBtn, MixBtn});
    setShown(DoubleAndDivideBtnPopUp, true);
    select(DoubleAndDivide100, {DoubleAndDivide100, DoubleAndDivide400, DoubleAndDivide900});
    state::MainPlayer.GamplayChoose = 2;
    state::MainPlayer.GamplayDoubleAndDivideMax = 1;
}

void Btns::PresntegeChoose() {
    click();
    select(PresntegeBtn, {PlusAndMinusBtn, DoubleAndDivideBtn, PresntegeBtn, MixBtn});
    setShown(PresntegeBtnPopUp, true);
    select(EasyPrsentegeBtn, {EasyPrsentegeBtn, HardPrsentegeBtn});
    state::MainPlayer.GamplayChoose = 3;
    // Maximum and minimum are set as a pair, since a minimum of 6 left by the hard level would
    // exceed this maximum of 5.
    state::MainPlayer.GamplayPresentageMax = 5;
    state::MainPlayer.GamplayPresentageMin = 1;
}

void Btns::MixChoose() {
    click();
    select(MixBtn, {PlusAndMinusBtn, DoubleAndDivideBtn, PresntegeBtn, MixBtn});
    setShown(MixPopUp, true);
    select(MixEasyBtn, {MixEasyBtn, MixMediumBtn, MixHardBtn});
    auto& mp = state::MainPlayer;
    mp.GamplayChoose = 4;
    // These four values must equal those of DifficultyMixEasy, whose button is lit above. OnLoad
    // recovers the difficulty from the three levels, so 4, 1 and 2 have to stay the easy set.
    mp.MixDifficulty = 1;
    mp.GamplayPlusAndMinusMax = 4;
    mp.GamplayPresentageMax = 1;
    mp.GamplayDoubleAndDivideMax = 2;
}

void Btns::DifficultyPlusAndMinus50() {
    click();
    select(DifficultyPlusMinus50,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayPlusAndMinusMax = 2;
}
void Btns::DifficultyPlusAndMinus200() {
    click();
    select(DifficultyPlusMinus200,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayPlusAndMinusMax = 4;
}
void Btns::DifficultyPlusAndMinus600() {
    click();
    select(DifficultyPlusMinus600,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayPlusAndMinusMax = 6;
}
void Btns::DifficultyPlusAndMinus1000() {
    click();
    select(DifficultyPlusMinus1000,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    // ValidRecord accepts only 0, 2, 4, 6 and 8 for this field; a new level must be added there
    // too, or the saved record is refused.
    state::MainPlayer.GamplayPlusAndMinusMax = 8;
}
void Btns::DifficultyDoubleAndDivide100() {
    click();
    select(DoubleAndDivide100, {DoubleAndDivide100, DoubleAndDivide400, DoubleAndDivide900});
    state::MainPlayer.GamplayDoubleAndDivideMax = 1;
}
void Btns::DifficultyDoubleAndDivide400() {
    click();
    select(DoubleAndDivide400, {DoubleAndDivide100, DoubleAndDivide400, DoubleAndDivide900});
    // The easy mix writes 2 here as well; GamplayChoose tells the two cases apart.
    state::MainPlayer.GamplayDoubleAndDivideMax = 2;
}
void Btns::DifficultyDoubleAndDivide900() {
    click();
    select(DoubleAndDivide900, {DoubleAndDivide100, DoubleAndDivide400, DoubleAndDivide900});
    state::MainPlayer.GamplayDoubleAndDivideMax = 3;
}
void Btns::DiifcultyPresentageEasy() {
    click();
    select(EasyPrsentegeBtn, {EasyPrsentegeBtn, HardPrsentegeBtn});
    state::MainPlayer.GamplayPresentageMax = 5;
    state::MainPlayer.GamplayPresentageMin = 1;
}
void Btns::DiifcultyPresentageHard() {
    click();
    select(HardPrsentegeBtn, {EasyPrsentegeBtn, HardPrsentegeBtn});
    // The hard range, 6 to 10, begins just above the easy one, 1 to 5.
    state::MainPlayer.GamplayPresentageMax = 10;
    state::MainPlayer.GamplayPresentageMin = 6;
}

namespace {
// The percentage level comes before the double-and-divide level, and swapped arguments would still
// compile. OnLoad's own table lists those two the other way round.
void mix(int difficulty, int plusMinusMax, int percentageMax, int doubleDivideMax) {
    auto& mp = state::MainPlayer;
    mp.MixDifficulty = difficulty;
    mp.GamplayPlusAndMinusMax = plusMinusMax;
    mp.GamplayPresentageMax = percentageMax;
    mp.GamplayDoubleAndDivideMax = doubleDivideMax;
}
}  // namespace

void Btns::DifficultyMixEasy() {
    click();
    select(MixEasyBtn, {MixEasyBtn, MixMediumBtn, MixHardBtn});
    mix(1, 4, 1, 2);
}
void Btns::DifficultyMixMedium() {
    click();
    select(MixMediumBtn, {MixEasyBtn, MixMediumBtn, MixHardBtn});
    // Gives plus and minus 6, percentages 2, double and divide 5. OnLoad turns exactly this set
    // back into difficulty 2.
    mix(2, 6, 2, 5);
}
void Btns::DifficultyMixHard() {
    click();
    select(MixHardBtn, {MixEasyBtn, MixMediumBtn, MixHardBtn});
    mix(3, 8, 3, 10);
}

// Closing a pop-up only hides it: the kind and level already written stay in force, so there is no
// cancelling.
void Btns::ExitPlusAndMinusBtnPopUpBtn() { click(); setShown(PlusAndMinusBtnPopUp, false); }
void Btns::ExitDoubleAndDivideBtnPopUpBtn() { click(); setShown(DoubleAndDivideBtnPopUp, false); }
void Btns::ExitPresntegeBtnPopUpBtn() { click(); setShown(PresntegeBtnPopUp, false); }
void Btns::ExitMixPopUpBtn() { click(); setShown(MixPopUp, false); }
