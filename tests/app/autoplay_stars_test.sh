#!/usr/bin/env bash
# The stored star times fit the bot's play: with each of two seeds (two sets of layouts) the bot,
# which pecks every seed the moment it can, wins every level with 3 stars. A level that fails
# here needs its star times measured again (content/levels/tools/calibrate_stars.py) or its
# content mended. usage: autoplay_stars_test.sh COORAVEL
set -eu
game=$1
status=0
for seed in 1 2; do
  data=$(mktemp -d)
  report=$("$game" --headless --autoplay 0-259 --data-dir "$data" --seed "$seed" 2>/dev/null) || true
  rm -rf "$data"
  short=$(awk '$1 ~ /^[0-9]+$/ && $4 != 3 {print "level " $1 ": " $2 ", " $4 " stars in " $5 " s"}' <<<"$report")
  if [ -n "$short" ] || ! grep -q ', 3 stars on 260 of 260$' <<<"$report"; then
    echo "FAIL: seed $seed: levels without 3 stars:"
    echo "$short"
    status=1
  else
    echo "ok: seed $seed: 3 stars on every level"
  fi
done
exit $status
