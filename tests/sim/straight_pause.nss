# Pause ten seconds into the run, continue at fifteen: a second schedule joins the first.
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
seconds 15
expect Gameplay.avatarMovmantSpeed == 6
seconds 15
expect Gameplay.avatarMovmantSpeed == 7
seconds 30
expect Gameplay.avatarMovmantSpeed == 9
seconds 15
expect Gameplay.avatarMovmantSpeed == 10
seconds 120
expect Gameplay.avatarMovmantSpeed == 14
expect MainPlayer.TimerTime == 3
