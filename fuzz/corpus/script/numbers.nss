seconds 1e308
frames 9223372036854775807
until Gameplay.Score > 1 max 1e20
bot on inf
pointer down 1e300 5
seconds 1.6e17
frames 2
