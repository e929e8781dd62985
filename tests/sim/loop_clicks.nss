# The whole game through taps only: the menu, a run, a question, a crash, the last chance,
# the end screen, a restart, and the way back to the menu.
scene city-calm
expect Btns.MainMenuBtns == shown
expect Btns.PlayPopUp == hidden
click UI/Menu/MainMenuBtns/PlayBtn
expect Btns.PlayPopUp == shown
click UI/PlayPopUp/StartBtn
expect Btns.PlayPopUp == hidden
expect Btns.MainMenuBtns == hidden
expect Btns.MovmentBtns == shown
expect Btns.PauseBtn == shown
expect Btns.MainStatsRuns == 1
until Gameplay.QustionTime == true max 20
expect MainPlayer.QustionTimePopUp == shown
expect Btns.MovmentBtns == hidden
# With seed 1 the true sum stands on the left: the right is the closed road.
expect MainPlayer.LeftSentence == "3 - 3 = 0"
click UI/Run/QustionPopUp/RightAnswerBtn
expect MainPlayer.QustionTimePopUp == hidden
until Btns.MainWrongAnswers == 1 max 3
expect MainPlayer.LastChancePopUp == shown
click UI/Run/LastChancePopUp/GiveUpBtn
# a click's effects reach the runner in the next frame
expect MainPlayer.LastChancePopUp == shown
frames 1
expect MainPlayer.LastChancePopUp == hidden
expect MainPlayer.LoseScreenPopUp == hidden
until MainPlayer.LoseScreenPopUp == shown max 2
expect MainPlayer.EndGameTitle == "New HighScore"
expect GoogleAds.ShowThisAd == 1
# the end screen's interstitial covers the screen until it is closed
frames 1
ads finish
click UI/Run/LoseScreenPopUp/RestartBtn
expect Btns.MainMenuBtns == hidden
expect Btns.MovmentBtns == shown
expect Btns.MainStatsRuns == 2
expect GoogleAds.ShowThisAd == 0
until Gameplay.QustionTime == true max 20
expect MainPlayer.RightSentence == "1 + 10 = 11"
expect Btns.MainStatsCorrectAnswers == -1
click UI/Run/QustionPopUp/RightAnswerBtn
until Btns.MainStatsCorrectAnswers == 0 max 8
expect Btns.MainWrongAnswers == 1
# the next question is left to run out: the run ends at once, without a last chance
until Gameplay.QustionTime == true max 20
until MainPlayer.LoseScreenPopUp == shown max 8
expect MainPlayer.LastChancePopUp == hidden
frames 1
ads finish
click UI/Run/LoseScreenPopUp/MenuBtn
expect Btns.MainMenuBtns == shown
expect Btns.MovmentBtns == hidden
expect Gameplay.gameStarted == false
expect runner.x == -103.1
frames 1
expect Btns.MainMenuBtns == shown
