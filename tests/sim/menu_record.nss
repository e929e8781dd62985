# The saved record through the simulator: a first start, a run, a relaunch.
scene straight
print record
# the city's menu, loaded at launch, saved its record when its scene went away
expect Btns.OnFirstGAmeStart == false
op Btns.MixChoose
op Btns.DifficultyMixHard
start
expect Btns.MovmentBtns == shown
expect Btns.MainMenuBtns == hidden
seconds 11
expect Btns.HighScoreTxt == "6"
op Btns.OnEndGameSetActive
frames 2
expect Btns.HighScoreTxt == "High score: 6"
relaunch
expect Btns.OnFirstGAmeStart == false
expect MainPlayer.GamplayChoose == 4
# the hard mix comes back from the three levels it saved
expect MainPlayer.MixDifficulty == 3
expect Btns.MainStatsRuns == 1
print record
