# The game in a real window: the menu, a selected kind, a run, a question, the end screen.
# A screen that has just come up takes taps a quarter of a second later (frames 14 before
# the next click).
frames 20
screenshot menu.png
click UI/Menu/MainMenuBtns/DifficultyBtn
frames 14
click UI/DifficultyPopUp/MixBtn
frames 14
click UI/MixPopUp/CloseBtn
frames 2
screenshot amber.png
frames 12
click UI/DifficultyPopUp/CloseBtn
frames 14
click UI/Menu/MainMenuBtns/PlayBtn
frames 14
click UI/PlayPopUp/StartBtn
seconds 1.5
screenshot run.png
until Gameplay.QustionTime == true max 20
frames 10
screenshot question.png
# with seed 1 the true sum stands on the left: the right is the closed road
click UI/Run/QustionPopUp/RightAnswerBtn
until MainPlayer.LastChancePopUp == shown max 5
frames 14
click UI/Run/LastChancePopUp/GiveUpBtn
until MainPlayer.LoseScreenPopUp == shown max 3
screenshot end.png
