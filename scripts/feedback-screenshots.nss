# The feedback screenshots in docs/ (celebration.png, wrong-revived.png), in a 540 x 960 window:
#   (cd docs && xvfb-run -a ../build/default/numberstreet --scene city-calm --seed 1 --save-dir $(mktemp -d) --script ../scripts/feedback-screenshots.nss)
# The built-in player answers three questions right (a streak of 3); the fourth is answered
# on its false side (seed 1 shows the false sum on the right), the last chance's
# advertisement is watched, and the run goes on with the true sum still shown.
frames 20
click UI/Menu/MainMenuBtns/PlayBtn
click UI/PlayPopUp/StartBtn
bot on
until Btns.MainStatsCorrectAnswers == 2 max 60
until MainPlayer.QustionTimePopUp == shown max 20
until MainPlayer.QustionTimePopUp == hidden max 20
frames 6
screenshot celebration.png
until Btns.MainStatsCorrectAnswers == 3 max 20
bot off
until Gameplay.QustionTime == true max 20
frames 20
print MainPlayer.RightSentence MainPlayer.TrueQustion
click UI/Run/QustionPopUp/RightAnswerBtn
until MainPlayer.LastChancePopUp == shown max 10
frames 10
click UI/Run/LastChancePopUp/ReviveBtn
frames 3
ads finish
seconds 1
print texts
screenshot wrong-revived.png
