# The game in a real window: the menu, a selected kind, a run, a question, the end screen.
frames 20
screenshot menu.png
click UI/Menu/MainMenuBtns/DifficultyBtn
click UI/DifficultyPopUp/MixBtn
click UI/MixPopUp/CloseBtn
frames 2
screenshot amber.png
click UI/DifficultyPopUp/CloseBtn
click UI/Menu/MainMenuBtns/PlayBtn
click UI/PlayPopUp/StartBtn
seconds 1.5
screenshot run.png
until Gameplay.QustionTime == true max 20
frames 10
screenshot question.png
# with seed 1 the true sum stands on the left: the right is the closed road
click UI/Run/QustionPopUp/RightAnswerBtn
until MainPlayer.LastChancePopUp == shown max 5
click UI/Run/LastChancePopUp/GiveUpBtn
until MainPlayer.LoseScreenPopUp == shown max 3
screenshot end.png
