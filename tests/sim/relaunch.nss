# A relaunch puts the class-wide state back to its process-start values.
set Btns.MyCoins 500
set Gameplay.avatarMovmantSpeed 7
scene straight
expect Btns.MyCoins == 500
relaunch
expect Btns.MyCoins == 0
expect Gameplay.avatarMovmantSpeed == 5
expect MainPlayer.SetEndOfGameScreen == true
expect objects > 10
