# Jumps at a high frame rate: a jump rises as high at 144 and 20 frames a second as at 60, and a
# child jumping every 60 frames at 144 (seeds 40 and 41), answering truly after a second, always
# meets the junction's question (the jump rose 5.8 units, over the question marker, and the runner
# ran on through the corner into the wall within 36 s).
scene city-calm
fps 144
start
seconds 1
swipe 0 300
seconds 0.3
expect runner.y > 2
expect runner.y < 3
scene city-calm
fps 20
start
seconds 1
swipe 0 300
seconds 0.3
expect runner.y > 2
expect runner.y < 3
scene city-calm
seed 40
fps 144
bot on 1
start
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
expect Btns.MainWrongAnswers == 0
expect MainPlayer.RunEndReason == 0
bot off
scene city-calm
seed 41
fps 144
bot on 1
start
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
frames 60
swipe 0 300
expect Btns.MainWrongAnswers == 0
expect MainPlayer.RunEndReason == 0
