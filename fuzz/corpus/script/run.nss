start
frames 5
swipe 200 0
expect Gameplay.avatarMovmantSpeed == 5
print runner.x record
