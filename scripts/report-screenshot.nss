# The report screenshot in docs/ (report.png), in a 540 x 960 window, on a practice record
# that numberstreet-sim makes first (scripts/report-practice.nss):
#   d=$(mktemp -d); build/default/numberstreet-sim --scene city-calm --save-dir $d scripts/report-practice.nss
#   (cd docs && xvfb-run -a ../build/default/numberstreet --save-dir $d --script ../scripts/report-screenshot.nss)
date 2026-02-27 17:00:00
frames 20
op ReportScreen.Open
frames 5
screenshot report.png
