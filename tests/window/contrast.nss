# Every screen a child meets, each with its texts' places and colours for the contrast check;
# the menu and the run each at three moments of the moving city. At 20 frames a second, a third
# of the frames to draw; with seed 1 the true sum of the first question stands on the left.
fps 20
frames 7
screenshot menu-1.png
window texts menu-1.txt
click UI/Menu/MainMenuBtns/DifficultyBtn
click UI/DifficultyPopUp/MixBtn
click UI/MixPopUp/CloseBtn
frames 2
screenshot kinds.png
window texts kinds.txt
click UI/DifficultyPopUp/CloseBtn
click UI/Menu/MainMenuBtns/PlayBtn
click UI/PlayPopUp/StartBtn
seconds 1.5
screenshot run-1.png
window texts run-1.txt
until Gameplay.QustionTime == true max 20
frames 4
screenshot question.png
window texts question.txt
click UI/Run/QustionPopUp/RightAnswerBtn
until MainPlayer.LastChancePopUp == shown max 5
screenshot last.png
window texts last.txt
click UI/Run/LastChancePopUp/GiveUpBtn
until MainPlayer.LoseScreenPopUp == shown max 3
screenshot end.png
window texts end.txt
frames 2
ads finish
fps 20
frames 7
click UI/Run/LoseScreenPopUp/MenuBtn
frames 4
screenshot menu-2.png
window texts menu-2.txt
frames 20
screenshot menu-3.png
window texts menu-3.txt
click UI/Menu/settingsBtn
frames 2
screenshot settings.png
window texts settings.txt
click UI/SettingsPopUp/PrivacyBtn
frames 2
screenshot gate.png
window texts gate.txt
click UI/ParentalGate/CancelBtn
click UI/SettingsPopUp/CloseBtn
click UI/Menu/StatsBtn
frames 2
screenshot stats.png
window texts stats.txt
click UI/StatsPopUp/CloseBtn
click UI/Menu/MainMenuBtns/ShopBtn
click UI/ShopPopUp/RightArrowBtn
click UI/ShopPopUp/RightArrowBtn
click UI/ShopPopUp/BuyBtn
frames 2
screenshot shop.png
window texts shop.txt
click UI/ShopPopUp/CloseBtn
click UI/Menu/MainMenuBtns/DifficultyBtn
click UI/DifficultyPopUp/MixBtn
frames 2
screenshot mix.png
window texts mix.txt
click UI/MixPopUp/CloseBtn
click UI/DifficultyPopUp/CloseBtn
click UI/Menu/MainMenuBtns/PlayBtn
frames 2
screenshot play.png
window texts play.txt
click UI/PlayPopUp/StartBtn
seconds 1
screenshot run-2.png
window texts run-2.txt
seconds 1
screenshot run-3.png
window texts run-3.txt
click UI/Run/PauseBtn
frames 2
screenshot pause.png
window texts pause.txt
