# A child who wiggles: a swipe right and one left three frames later, then two more right, over
# and over, answering every question truly after a second. The quick swipe back must not leave
# the runner between lanes (two more swipes then took it past the outer lane, and a true turn at an
# edge corner met the closed side's barrier): every answer lets the road go on, on both sides.
scene city-calm
seed 41
bot on 1
start
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
expect Btns.MainWrongAnswers == 0
expect MainPlayer.RunEndReason == 0
scene city-calm
seed 46
bot on 1
start
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
frames 20
swipe -300 0
frames 3
swipe 300 0
frames 20
swipe -300 0
frames 20
swipe -300 0
frames 60
expect Btns.MainWrongAnswers == 0
expect MainPlayer.RunEndReason == 0
scene city-calm
seed 53
bot on 1
start
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
frames 20
swipe 300 0
frames 3
swipe -300 0
frames 20
swipe 300 0
frames 20
swipe 300 0
frames 60
expect Btns.MainWrongAnswers == 0
expect MainPlayer.RunEndReason == 0
