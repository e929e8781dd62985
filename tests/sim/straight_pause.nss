# Pause ten seconds into the run, continue at fifteen: the one schedule stands during the
# pause and goes on from where it stood, five seconds later than an unpaused run.
scene straight
start
frames 1
seconds 10
op Gameplay.Pause
expect Gameplay.PausePopUp == shown
expect Gameplay.avatarMovmantSpeed == 0
seconds 5
op Gameplay.PauseContinue
expect Gameplay.avatarMovmantSpeed == 5
expect Gameplay.PausePopUp == hidden
seconds 19
expect Gameplay.avatarMovmantSpeed == 5
seconds 2
expect Gameplay.avatarMovmantSpeed == 6
seconds 30
expect Gameplay.avatarMovmantSpeed == 7
seconds 60
expect Gameplay.avatarMovmantSpeed == 9
expect MainPlayer.TimerTime == 2
seconds 120
expect Gameplay.avatarMovmantSpeed == 9
expect MainPlayer.TimerTime == 2
