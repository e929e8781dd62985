# The built-in player across a restart and a relaunch: the new engine counts its scenes
# from the start again, and the player reads the new scene, not the one that went with the
# old engine (it read freed memory and could crash the simulator).
bot on 0.4
op Btns.RestartGame
frames 1
relaunch
frames 5
start
seconds 24
expect Btns.MainStatsCorrectAnswers >= 3
expect runner.street != none
op Btns.RestartGame
frames 1
relaunch
frames 5
start
seconds 24
expect Btns.MainStatsCorrectAnswers >= 5
