op Btns.MixChoose
set Btns.MyCoins 7
click UI/Menu/MainMenuBtns/PlayBtn
print buttons
ads finish
