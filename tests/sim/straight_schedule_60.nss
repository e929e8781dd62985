# A run on the straight road at 60 frames per second: speed, score and schedule.
scene straight
expect Gameplay.avatarMovmantSpeed == 5
start
frames 1
expect runner.yaw == 90
expect Gameplay.Score == 0.01
expect Gameplay.MainCamera == hidden
# one second of running: 5 units, 0.6 score
frames 60
expect runner.x == 5.0833335
expect Gameplay.Score == 0.61
expect Gameplay.GameScore == "0"
# the first speed step, 30 seconds after the schedule started
frames 1739
expect Gameplay.avatarMovmantSpeed == 5
frames 1
expect Gameplay.avatarMovmantSpeed == 6
expect Gameplay.ScoreNumToAdd == 0.31
until Gameplay.avatarMovmantSpeed == 9 max 91
expect MainPlayer.TimerTime == 2
expect Gameplay.ScoreNumToAdd == 1.21

seconds 60
expect Gameplay.avatarMovmantSpeed == 9
