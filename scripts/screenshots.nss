# The screenshots in docs/, in a 540 x 960 window: build/default/numberstreet --scene city-calm --seed 1
# --save-dir $(mktemp -d) --script scripts/screenshots.nss (under xvfb-run without a display), run in docs/
frames 20
screenshot menu.png
click UI/Menu/MainMenuBtns/ShopBtn
click UI/ShopPopUp/RightArrowBtn
click UI/ShopPopUp/RightArrowBtn
click UI/ShopPopUp/RightArrowBtn
click UI/ShopPopUp/BuyBtn
frames 5
screenshot shop.png
click UI/ShopPopUp/CloseBtn
click UI/Menu/MainMenuBtns/PlayBtn
click UI/PlayPopUp/StartBtn
seconds 1.5
screenshot run.png
until Gameplay.QustionTime == true max 20
frames 10
screenshot question.png
click UI/Run/PauseBtn
frames 2
screenshot pause.png
click UI/Run/PausePopUp/ContinueBtn
until MainPlayer.LoseScreenPopUp == shown max 8
frames 1
ads finish
frames 3
print texts
screenshot end.png
