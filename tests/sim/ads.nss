# Advertising through the simulator: a money reward watched to the end, a skipped one,
# and no fill.
frames 40
op GoogleAds.RewardPlayer 3
expect GoogleAds.WhatRewardToGet == 3
# the game is suspended while the advertisement is on screen
frames 100
ads finish
frames 1
expect Btns.MyCoins == 1000
frames 40
op GoogleAds.RewardPlayer 3
ads skip
frames 1
expect Btns.MyCoins == 1000
ads fill off
op Btns.OnEndGameSetActive
frames 40
op GoogleAds.RewardPlayer 3
frames 1
expect Btns.MyCoins == 1000
