// The two links out of the game, the privacy page and the rating page. The buttons open them
// only after the grown-up's check (the gate's pop-up) has been passed.
#include "game/menu/Btns.h"

#include "engine/Engine.h"

void Btns::Privacy() {
    click();
    engine().openLink(PrivacyLink);
}

void Btns::RateUs() {
    click();
    engine().openLink(RateUsLink);
}
