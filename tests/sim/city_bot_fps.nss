# The built-in player dodges the obstacles as well at 30 and 20 frames a second as at 60:
# its timing counts time (and a lane change's frames by their length), not frames of 1/60 s.
# Seed 3 crashed at both rates within 75 s when the bot counted frames.
scene city
seed 3
fps 30
bot on
start
seconds 240
expect Btns.MainWrongAnswers == 0
expect Btns.MainStatsCorrectAnswers >= 20
relaunch
scene city
seed 3
fps 20
bot on
start
seconds 240
# The statistics are saved: both runs together.
expect Btns.MainWrongAnswers == 0
expect Btns.MainStatsCorrectAnswers >= 40
