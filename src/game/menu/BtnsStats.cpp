// The statistics: runs, the high score, right and wrong answers and the coins earned, each
// number written with its thousands grouped.
#include "game/menu/Btns.h"

#include "game/state/State.h"

void Btns::Stats() {
    auto& b = state::Btns;
    click();
    setShown(StatsPopUp, true);
    auto put = [](engine::Text* t, float v) {
        if (t) t->setText(WriteMyMoneyCorectly(v));
    };
    put(StatsRunsTxt, static_cast<float>(b.MainStatsRuns));
    put(StatsHighScoreTxt, MyHighScore);
    put(StatsCorrectAnswersTxt, static_cast<float>(b.MainStatsCorrectAnswers));
    put(WorngAnswersTxt, static_cast<float>(b.MainWrongAnswers));
    put(StatsTotalCoinsEarnedTxt, static_cast<float>(b.TotalCoins));
}
