#!/usr/bin/env bash
# The bot's report names the level it played: a bot run of one level on a fresh store leaves that
# level's stars stored, and no other's. usage: autoplay_level_test.sh COORAVEL
set -eu
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
report=$("$game" --headless --autoplay 34 --data-dir "$data" --seed 1 2>/dev/null)
grep -Eq '^ +34 +won' <<<"$report" || { echo "FAIL: the bot did not report level 34 won: $report"; exit 1; }
stars=$(echo '{"op":"prefs"}' | "$game" --headless --driver --data-dir "$data" 2>/dev/null |
  python3 -c 'import json,sys; print(json.loads(sys.stdin.readline())["prefs"]["stars"]["value"])')
[ "${stars:34:1}" != 0 ] || { echo "FAIL: level 34 has no stars stored: $stars"; exit 1; }
[ -z "$(tr -d 0 <<<"${stars:0:34}${stars:35}")" ] || { echo "FAIL: stars stored for another level: $stars"; exit 1; }
echo "ok: level 34 reported and stored"
