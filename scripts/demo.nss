# A demo of the game: the built-in player runs two minutes in the city and says what happens.
report on
bot on 1
start
seconds 120
print Btns.MainStatsCorrectAnswers Btns.MainWrongAnswers Btns.MyCoins Gameplay.GameScore
