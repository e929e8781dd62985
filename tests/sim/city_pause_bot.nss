# A script's tap on Pause in the very frames the built-in player taps the true answer (a
# second after the question opened): the screen has one pointer, so the bot holds its tap
# until the script's is over, and the pause comes with its pop-up (the two taps ran into
# one: the answer was taken, the pause was lost while the click said nothing). Then
# Continue, and the bot answers; three questions, the tap one frame apart each time.
scene city-calm
seed 69
bot on 1
start
until Gameplay.QustionTime == true max 20
frames 59
click UI/Run/PauseBtn
expect Gameplay.PausePopUp == shown
expect Gameplay.avatarMovmantSpeed == 0
frames 30
click UI/Run/PausePopUp/ContinueBtn
expect Gameplay.PausePopUp == hidden
expect Gameplay.avatarMovmantSpeed == 5
until Gameplay.QustionTime == false max 10
expect MainPlayer.RunOver == false
until Gameplay.QustionTime == true max 20
frames 60
click UI/Run/PauseBtn
expect Gameplay.PausePopUp == shown
expect Gameplay.avatarMovmantSpeed == 0
frames 30
click UI/Run/PausePopUp/ContinueBtn
expect Gameplay.PausePopUp == hidden
expect Gameplay.avatarMovmantSpeed == 5
until Gameplay.QustionTime == false max 10
expect MainPlayer.RunOver == false
until Gameplay.QustionTime == true max 20
frames 61
click UI/Run/PauseBtn
expect Gameplay.PausePopUp == shown
expect Gameplay.avatarMovmantSpeed == 0
frames 30
click UI/Run/PausePopUp/ContinueBtn
expect Gameplay.PausePopUp == hidden
expect Gameplay.avatarMovmantSpeed == 5
until Gameplay.QustionTime == false max 10
expect MainPlayer.RunOver == false
seconds 2
expect Btns.MainWrongAnswers == 0
