# Where the runner stands, and why a run ends: a question left to run out in the city.
scene city-calm
expect MainPlayer.RunEndReason == 0
start
frames 1
expect runner.street == LobbyStreet
until runner.street == Junction1_0 max 10
until Gameplay.QustionTime == true max 5
expect runner.street == Junction1_0
until MainPlayer.LoseScreenPopUp == shown max 8
expect MainPlayer.RunEndReason == 2
expect MainPlayer.MissedQuestion != ""
