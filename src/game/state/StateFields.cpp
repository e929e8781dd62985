/*
 * Gives the class-wide records of State.h a lookup by text: a list that pairs a written name such
 * as "Gameplay.Score" with access to the field itself. The list is built from the addresses of the
 * process-wide record objects, and callers share that one list by reference. The values stay in
 * those records; what is kept here is only the way to reach them. resetAll assigns new values into
 * the same objects, so the addresses handed over here stay good across a reset.
 */
#include "game/state/StateFields.h"

#include "game/state/State.h"

namespace state {

// The table is built on the first call and later calls get the same vector, so a reference to it
// or to one of its entries may be kept until the process ends. Entries stand in the order written
// below, record by record, and the list is const, so callers cannot add a field at run time.
const std::vector<engine::FieldAccess>& fieldTable() {
    using engine::globalField;
    // The name is plain text that the compiler does not check against the address beside it, so
    // renaming a member means changing both halves of its line. The record's name is part of the
    // text because member names repeat: GoogleAds.WhatRewardToGet and AdsRewarded.WhatRewardToGet
    // are two separate fields. A new member in State.h can be found through this table only once
    // it has a line here; Gameplay.Paused, Gameplay.Answers and MovmentBtns.LaneChangesOver, for
    // example, have none.
    static const std::vector<engine::FieldAccess> table = {
        globalField("MainPlayer.ActivateQustions", &MainPlayer.ActivateQustions),
        globalField("MainPlayer.GameStarted", &MainPlayer.GameStarted),
        globalField("MainPlayer.GameStartedStartLevelCoroutine", &MainPlayer.GameStartedStartLevelCoroutine),
        globalField("MainPlayer.SetEndOfGameScreen", &MainPlayer.SetEndOfGameScreen),
        globalField("MainPlayer.YouSavedYourLife", &MainPlayer.YouSavedYourLife),
        globalField("MainPlayer.SwitchMovmentSides", &MainPlayer.SwitchMovmentSides),
        globalField("MainPlayer.GiveUpActivate", &MainPlayer.GiveUpActivate),
        globalField("MainPlayer.GamplayChoose", &MainPlayer.GamplayChoose),
        globalField("MainPlayer.GamplayPlusAndMinusMax", &MainPlayer.GamplayPlusAndMinusMax),
        globalField("MainPlayer.GamplayDoubleAndDivideMax", &MainPlayer.GamplayDoubleAndDivideMax),
        globalField("MainPlayer.GamplayPresentageMax", &MainPlayer.GamplayPresentageMax),
        globalField("MainPlayer.GamplayPresentageMin", &MainPlayer.GamplayPresentageMin),
        globalField("MainPlayer.MixDifficulty", &MainPlayer.MixDifficulty),
        globalField("MainPlayer.SaveMyLifeChance", &MainPlayer.SaveMyLifeChance),
        globalField("MainPlayer.TimerTime", &MainPlayer.TimerTime),
        globalField("MainPlayer.RunEndReason", &MainPlayer.RunEndReason),
        globalField("MainPlayer.MissedQuestion", &MainPlayer.MissedQuestion),
        globalField("MainPlayer.RunOver", &MainPlayer.RunOver),

        globalField("Gameplay.Gamecoins", &Gameplay.Gamecoins),
        globalField("Gameplay.avatarMovmantSpeed", &Gameplay.avatarMovmantSpeed),
        globalField("Gameplay.CorrentMovmentSpeed", &Gameplay.CorrentMovmentSpeed),
        globalField("Gameplay.PauseMovmentSpeed", &Gameplay.PauseMovmentSpeed),
        globalField("Gameplay.SideMovingChanger", &Gameplay.SideMovingChanger),
        globalField("Gameplay.QustionTime", &Gameplay.QustionTime),
        globalField("Gameplay.EndClockTime", &Gameplay.EndClockTime),
        globalField("Gameplay.setCamera", &Gameplay.setCamera),
        globalField("Gameplay.Score", &Gameplay.Score),
        globalField("Gameplay.HighScore", &Gameplay.HighScore),

        globalField("MovmentBtns.MoveEnabeld", &MovmentBtns.MoveEnabeld),
        globalField("MovmentBtns.KeepMovingRight", &MovmentBtns.KeepMovingRight),
        globalField("MovmentBtns.KeepMovingLeft", &MovmentBtns.KeepMovingLeft),
        globalField("MovmentBtns.SetCountersToZero", &MovmentBtns.SetCountersToZero),
        globalField("MovmentBtns.JumpNow", &MovmentBtns.JumpNow),
        globalField("MovmentBtns.MoveLeftNow", &MovmentBtns.MoveLeftNow),
        globalField("MovmentBtns.MoveRightNow", &MovmentBtns.MoveRightNow),
        globalField("MovmentBtns.StopRunningAnm", &MovmentBtns.StopRunningAnm),

        globalField("Btns.avatrChooseNum", &Btns.avatrChooseNum),
        globalField("Btns.SoundOn", &Btns.SoundOn),
        globalField("Btns.GiveMoneyFromAd", &Btns.GiveMoneyFromAd),
        globalField("Btns.restartGame", &Btns.restartGame),
        globalField("Btns.GameCoins", &Btns.GameCoins),
        globalField("Btns.AvatarSkillValue", &Btns.AvatarSkillValue),
        globalField("Btns.MainStatsRuns", &Btns.MainStatsRuns),
        globalField("Btns.MainStatsCorrectAnswers", &Btns.MainStatsCorrectAnswers),
        globalField("Btns.MainWrongAnswers", &Btns.MainWrongAnswers),
        globalField("Btns.MyCoins", &Btns.MyCoins),
        globalField("Btns.TotalCoins", &Btns.TotalCoins),
        globalField("Btns.PlayingAvatarNum", &Btns.PlayingAvatarNum),

        globalField("RoadBlockInstansiete.CurrentYPos", &RoadBlockInstansiete.CurrentYPos),
        globalField("RoadBlockInstansiete.CurrentXPosRoadBlock", &RoadBlockInstansiete.CurrentXPosRoadBlock),
        globalField("RoadBlockInstansiete.ValuePosToSend", &RoadBlockInstansiete.ValuePosToSend),

        globalField("SensoresRotation.YRotation", &SensoresRotation.YRotation),
        globalField("SensoresRotation.YRotationOnStart", &SensoresRotation.YRotationOnStart),

        globalField("GoogleAds.WhatRewardToGet", &GoogleAds.WhatRewardToGet),
        globalField("GoogleAds.ShowThisAd", &GoogleAds.ShowThisAd),
        globalField("AdsInterstitial.ShowThisAd", &AdsInterstitial.ShowThisAd),
        globalField("AdsRewarded.WhatRewardToGet", &AdsRewarded.WhatRewardToGet),
    };
    return table;
}

}  // namespace state
