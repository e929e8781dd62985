// The class-wide records through which the game's components talk: one record per owning
// class, one copy per process. They outlive every scene reload; only a process start (or
// resetAll, which tests and the simulator's relaunch use) gives them their start values.
// Components write them as state::Gameplay.avatarMovmantSpeed and so on.
// Layer 2: the game's components (game/) include the engine and one another, nothing above.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <cstdint>
#include <string>

namespace state {

struct MainPlayerRecord {
    bool ActivateQustions = false;
    bool GameStarted = false;
    bool GameStartedStartLevelCoroutine = false;
    bool SetEndOfGameScreen = true;
    bool YouSavedYourLife = false;
    bool SwitchMovmentSides = false;
    bool GiveUpActivate = false;
    std::int32_t GamplayChoose = 1;
    std::int32_t GamplayPlusAndMinusMax = 0;
    std::int32_t GamplayDoubleAndDivideMax = 0;
    std::int32_t GamplayPresentageMax = 0;
    std::int32_t GamplayPresentageMin = 0;
    std::int32_t MixDifficulty = 0;
    std::int32_t SaveMyLifeChance = 1;
    std::int32_t TimerTime = 1;
    // Why the last run ended, for the end screen: 0 not yet, 1 wrong side, 2 time-out,
    // 3 give-up, 4 obstacle. Set when the run ends, cleared when a run starts.
    std::int32_t RunEndReason = 0;
    // The true sentence of the question that a wrong answer or a time-out missed
    // ("8 + 7 = 15"); empty otherwise.
    std::string MissedQuestion;
    // The run is over: the end screen is up or on its way (the second after "No, thanks"
    // or a second crash). Set by the runner, cleared when a run starts.
    bool RunOver = false;
};

struct GameplayRecord {
    std::int32_t Gamecoins = 0;
    float avatarMovmantSpeed = 5.0f;
    float CorrentMovmentSpeed = 0.0f;
    float PauseMovmentSpeed = 0.0f;
    float SideMovingChanger = 8.0f;
    bool QustionTime = false;
    bool EndClockTime = false;
    bool setCamera = false;
    float Score = 0.0f;
    float HighScore = 0.0f;
    // The player's pause (the pause control, Escape, the game sent to the background) and
    // the game time it has taken so far. The speed schedule and the question clock count
    // the run's own time only: a pause neither ages them nor hurries them.
    bool Paused = false;
    double PausedSince = 0;
    double PausedSeconds = 0;
    // The game went to the background (the page hidden, the window minimised or out of
    // focus): raised by the window and the page, cleared by the run controller, which
    // pauses a run that its Pause control could pause, so the child comes back to Continue.
    bool WentToBackground = false;
    // Answers given with either answer control. A question's countdown watches it: once
    // its own question is answered it lowers the bar no more and ends nothing.
    std::int64_t Answers = 0;
};

struct MovmentBtnsRecord {
    bool MoveEnabeld = true;
    bool KeepMovingRight = true;
    bool KeepMovingLeft = true;
    bool SetCountersToZero = false;
    bool JumpNow = false;
    bool MoveLeftNow = false;
    bool MoveRightNow = false;
    std::int32_t StopRunningAnm = 0;
    // Raised when the last lane change under way has ended: the swipe input lines the
    // runner up with the lane it is nearest to. Lane changes that overlap or are cut
    // short (the first one to end stops the request of a later one) leave the runner part
    // way between lanes, and over many such swipes that added up to more than a lane
    // beyond the outer one.
    bool LaneChangesOver = false;
    // Raised when a revival's half turn begins: the lane changes under way end there. Left
    // to run on, their sideways steps followed the turning runner's heading and carried it
    // along the road it crashed on, past the junction's edge (a swipe just before a wrong
    // turn's barrier, then the extra life's half turn).
    bool EndLaneChanges = false;
};

struct BtnsRecord {
    std::int32_t avatrChooseNum = 0;
    bool SoundOn = true;
    bool GiveMoneyFromAd = false;
    bool restartGame = false;
    float GameCoins = 0.0f;
    float AvatarSkillValue = 0.0f;
    std::int32_t MainStatsRuns = 0;
    std::int32_t MainStatsCorrectAnswers = 0;
    std::int32_t MainWrongAnswers = 0;
    std::int32_t MyCoins = 0;
    std::int32_t TotalCoins = 0;
    std::int32_t PlayingAvatarNum = 0;
};

struct RoadBlockInstansieteRecord {
    std::int32_t CurrentYPos = 1;
    float CurrentXPosRoadBlock = 0.0f;
    float ValuePosToSend = 0.0f;
};

struct SensoresRotationRecord {
    float YRotation = 0.0f;
    float YRotationOnStart = 0.0f;
};

struct GoogleAdsRecord {
    std::int32_t WhatRewardToGet = 0;
    std::int32_t ShowThisAd = 0;
};

struct AdsInterstitialRecord {
    std::int32_t ShowThisAd = 0;
};

struct AdsRewardedRecord {
    std::int32_t WhatRewardToGet = 0;
};

inline MainPlayerRecord MainPlayer;
inline GameplayRecord Gameplay;
inline MovmentBtnsRecord MovmentBtns;
inline BtnsRecord Btns;
inline RoadBlockInstansieteRecord RoadBlockInstansiete;
inline SensoresRotationRecord SensoresRotation;
inline GoogleAdsRecord GoogleAds;
inline AdsInterstitialRecord AdsInterstitial;
inline AdsRewardedRecord AdsRewarded;

// Puts every record back to its process-start values.
void resetAll();

// The run's own time at game time `now`: game time less the player's pauses.
inline double runTime(double now) {
    return now - Gameplay.PausedSeconds - (Gameplay.Paused ? now - Gameplay.PausedSince : 0.0);
}

}  // namespace state
