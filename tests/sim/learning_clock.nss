# The learning mode's switches by name: with the mode on and its clock off, a question's
# bar stays full and nothing runs out; the same seed's sum, with a false sum from the
# typical errors.
scene straight
set Prefs.LearningMode true
set Prefs.QuestionClock false
expect Prefs.LearningMode == true
expect Prefs.QuestionClock == false
start
frames 1
set MainPlayer.GamplayLevel 1
set RoadBlockInstansiete.CurrentXPosRoadBlock 10
set Gameplay.QustionTime true
op MainPlayer.SetTrueOrFalse
expect MainPlayer.TrueQustion == "6 - 5 = 1"
expect MainPlayer.RightSentence == "6 - 5 = 1"
expect MainPlayer.LeftSentence == "6 - 5 = 0"
frames 300
expect MainPlayer.TimeTillEndOfQustion == 1
expect MainPlayer.LoseScreenPopUp == hidden
