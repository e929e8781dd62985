# The screenshots in docs/, in a 540 x 960 window: build/default/numberstreet --scene city-calm --seed 1
# --save-dir $(mktemp -d) --script scripts/screenshots.nss (under xvfb-run without a display), run in docs/
frames 20
screenshot menu.png
click UI/Menu/MainMenuBtns/ShopBtn
# a screen that has just come up takes taps a quarter of a second later
frames 14
click UI/ShopPopUp/RightArrowBtn
click UI/ShopPopUp/RightArrowBtn
click UI/ShopPopUp/RightArrowBtn
frames 5
screenshot shop.png
click UI/ShopPopUp/CloseBtn
frames 14
click UI/Menu/MainMenuBtns/PlayBtn
frames 14
click UI/PlayPopUp/StartBtn
seconds 1.5
screenshot run.png
until Gameplay.QustionTime == true max 20
frames 10
screenshot question.png
click UI/Run/PauseBtn
frames 2
screenshot pause.png
frames 12
click UI/Run/PausePopUp/ContinueBtn
frames 14
click UI/Run/QustionPopUp/LeftAnswerBtn
until MainPlayer.LoseScreenPopUp == shown max 8
frames 1
ads finish
frames 3
print texts
screenshot end.png
