# The same run at 30 frames per second: the schedule keeps its times, the score counts
# per frame and so grows half as fast.
scene straight
fps 30
start
frames 1
frames 30
expect runner.x == 5.1666665
expect Gameplay.Score == 0.31
frames 869
expect Gameplay.avatarMovmantSpeed == 5
frames 1
expect Gameplay.avatarMovmantSpeed == 6
seconds 90
expect Gameplay.avatarMovmantSpeed == 9
expect MainPlayer.TimerTime == 2
