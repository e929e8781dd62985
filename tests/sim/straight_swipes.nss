# Swipes on the straight road: a lane to the right, a jump, a refused swipe.
scene straight
start
frames 1
swipe 200 0
expect MovmentBtns.MoveRightNow == true
expect MovmentBtns.StopRunningAnm == 1
expect MovmentBtns.EnableMovingRight == 2
frames 19
expect runner.z == -1.98
expect MovmentBtns.MoveRightNow == false
swipe 200 0
expect MovmentBtns.MoveRightNow == false
swipe 0 200
expect MovmentBtns.JumpNow == true
frames 17
expect runner.y == 2.1
frames 21
expect runner.y == 0
expect MovmentBtns.JumpNow == false
# pointer events reach the swipe input too
pointer down 100 500
frames 1
pointer up -200 500
frames 1
expect MovmentBtns.MoveLeftNow == true
expect MovmentBtns.mouseDownPos == [100,500,0]
