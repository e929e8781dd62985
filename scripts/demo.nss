# A demo run on the straight road: what the speed schedule and the score do.
start
frames 1
print Gameplay.avatarMovmantSpeed Gameplay.GameScore runner.x
seconds 30
print Gameplay.avatarMovmantSpeed Gameplay.GameScore runner.x
seconds 30
print Gameplay.avatarMovmantSpeed Gameplay.GameScore runner.x
op Gameplay.Pause
print Gameplay.PausePopUp Gameplay.avatarMovmantSpeed
seconds 5
op Gameplay.PauseContinue
seconds 55
print Gameplay.avatarMovmantSpeed Gameplay.GameScore MainPlayer.TimerTime runner.x
