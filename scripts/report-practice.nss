# Some days of practice for the report's screenshot (see scripts/report-screenshot.nss).
ads fill off
date 2026-02-20 16:00:00
start
bot on 1.2
seconds 60
date 2026-02-24 16:00:00
seconds 60
date 2026-02-27 16:00:00
bot on 1.6
seconds 50
bot off
until MainPlayer.RunOver == true max 30
seconds 5
