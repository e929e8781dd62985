# A run that ends by a question left to run out: the runner keeps its speed behind the end
# screen, and the score stays at what it was when the run ended, on the end screen, in the
# high score, in the menu and in the saved record, however long the end screen stays up.
scene city-calm
seed 7
start
until MainPlayer.RunOver == true max 60
expect Gameplay.Score == 6.4000516
expect Gameplay.avatarMovmantSpeed > 0
seconds 1
ads skip
seconds 120
expect Gameplay.Score == 6.4000516
expect Gameplay.HighScore == 6.4000516
expect MainPlayer.EndGameScore == "6"
expect MainPlayer.HighScore == "6"
op Btns.OnEndGameSetActive
frames 2
expect Btns.MyHighScore == 6.4000516
expect Btns.HighScoreTxt == "High score: 6"
relaunch
frames 2
expect Btns.MyHighScore == 6.4000516
expect Btns.HighScoreTxt == "High score: 6"
