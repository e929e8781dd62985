// The shop: browsing the avatars, buying with coins, choosing the runner. An avatar is paid
// for once; its skill adds time to every question.
#include "game/menu/Btns.h"

#include <cstdint>

#include "game/menu/BtnsAvatarTable.h"
#include "game/state/Counts.h"
#include "game/state/State.h"

using btns_internal::kBuiltIn;
using btns_internal::validAvatar;

// Matches the skill exactly against the table's own float literals and leaves the text as it was
// for a value not listed. A question's clock has 100 steps and each step's wait grows by the
// skill, so 0.0025 reads as 100 x 0.0025 = 0.25 seconds.
void Btns::applySkillText() {
    int n = state::Btns.avatrChooseNum;
    if (!validAvatar(n) || !AvatarSkillText) return;
    float v = CharectersBuyMatrix[n][3];
    if (v == 0.0f) AvatarSkillText->setText("");
    else if (v == 0.0025f) AvatarSkillText->setText("Gives you +0.25 seconds for each question");
    else if (v == 0.005f) AvatarSkillText->setText("Gives you +0.5 seconds for each question");
    else if (v == 0.0075f) AvatarSkillText->setText("Gives you +0.75 seconds for each question");
    else if (v == 0.01f) AvatarSkillText->setText("Gives you +1 seconds for each question");
    else if (v == 0.0125f) AvatarSkillText->setText("Gives you +1.25 seconds for each question");
    else if (v == 0.015f) AvatarSkillText->setText("Gives you +1.50 seconds for each question");
}

// Column 2 holds the price still to pay, so 0 means owned; column 1 then tells the avatar in use
// from one that can be chosen. Each case sets all three buttons, since the avatar shown before may
// have left another one up.
void Btns::showShopControls() {
    int n = state::Btns.avatrChooseNum;
    if (!validAvatar(n)) return;
    float price = CharectersBuyMatrix[n][2], inUse = CharectersBuyMatrix[n][1];
    if (price == 0 && inUse == 1) {
        setShown(UsingBtn, true);
        setShown(UseBtn, false);
        setShown(BuyBtn, false);
    } else if (price == 0 && inUse == 0) {
        setShown(UseBtn, true);
        setShown(UsingBtn, false);
        setShown(BuyBtn, false);
    } else if (price != 0) {
        setShown(UsingBtn, false);
        setShown(UseBtn, false);
        setShown(BuyBtn, true);
        if (BuyCharecterValueText) BuyCharecterValueText->setText(WriteMyMoneyCorectly(price) + " $");
    }
}

void Btns::SwitchAvatarLeft() {
    auto& b = state::Btns;
    click();
    // Hides the old figure before the number moves, because afterwards nothing here remembers
    // which one was shown. The size check covers a list with fewer figures than the table has
    // rows.
    if (validAvatar(b.avatrChooseNum) && b.avatrChooseNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.avatrChooseNum], false);
    b.avatrChooseNum -= 1;
    // The browsing is a ring: left from 0 gives -1, which becomes 17.
    if (b.avatrChooseNum == -1) b.avatrChooseNum = 17;
    if (validAvatar(b.avatrChooseNum) && b.avatrChooseNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.avatrChooseNum], true);
    applySkillText();
    showShopControls();
}

void Btns::SwitchAvatarRight() {
    auto& b = state::Btns;
    click();
    if (validAvatar(b.avatrChooseNum) && b.avatrChooseNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.avatrChooseNum], false);
    b.avatrChooseNum += 1;
    // Closes the ring on the other side: right from 17 gives 18, which becomes 0.
    if (b.avatrChooseNum == 18) b.avatrChooseNum = 0;
    if (validAvatar(b.avatrChooseNum) && b.avatrChooseNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.avatrChooseNum], true);
    applySkillText();
    showShopControls();
}

// Buying does not put the avatar in use: it only swaps the buy button for the use button, and
// PlayWithThisAvatar does the rest. A price equal to the coins held is enough.
void Btns::BuyButton() {
    auto& b = state::Btns;
    int n = b.avatrChooseNum;
    if (!validAvatar(n)) return;
    float& price = CharectersBuyMatrix[n][2];
    if (price <= static_cast<float>(b.MyCoins)) {
        if (UiAudioSource) UiAudioSource->play(BuySound);
        // The coins are taken before the price is cleared: price is a reference into the table,
        // and the other order would charge 0.
        state::addCount(b.MyCoins, -static_cast<std::int64_t>(price));
        price = 0;
        CharaectersBuyMatrixSaveSystemBought[n] = 0;
        setShown(UseBtn, true);
        setShown(BuyBtn, false);
    }
    // After a purchase price reads 0 here, so the refusal sounds only when nothing was bought.
    if (price > static_cast<float>(b.MyCoins) && UiAudioSource) UiAudioSource->play(CantBuySound);
}

void Btns::PlayWithThisAvatar() {
    auto& b = state::Btns;
    int n = b.avatrChooseNum;
    click();
    setShown(UsingBtn, true);
    setShown(UseBtn, false);
    if (!validAvatar(n)) return;
    // Clears all 18 rows before marking one, so that a single avatar is in use in both the table
    // and the array kept for saving.
    for (int i = 0; i < 18; ++i) {
        CharectersBuyMatrix[i][1] = 0;
        CharaectersBuyMatrixSaveSystemUsing[i] = 0;
    }
    CharectersBuyMatrix[n][1] = 1;
    CharaectersBuyMatrixSaveSystemUsing[n] = 1;
    b.PlayingAvatarNum = n;
    // The question countdown reads this copy, not the table: a skill of 0.01 makes its 100 steps
    // last 1 second longer.
    b.AvatarSkillValue = CharectersBuyMatrix[n][3];
}
