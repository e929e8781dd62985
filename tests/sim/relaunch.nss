# A relaunch quits as the game quits (saving) and puts the class-wide state back to its
# process-start values; the saved record brings the progress back.
set Btns.MyCoins 500
set Gameplay.avatarMovmantSpeed 7
set Btns.SoundOn false
scene straight
expect Btns.MyCoins == 500
relaunch
expect Btns.MyCoins == 500
expect Gameplay.avatarMovmantSpeed == 5
expect Btns.SoundOn == true
expect MainPlayer.SetEndOfGameScreen == true
expect objects > 10
