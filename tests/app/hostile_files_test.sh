#!/usr/bin/env bash
# The game's executable against damaged and hostile files: each case must stop with exit 2 and a
# message naming what is wrong, quickly, without a crash; the data folder is made private.
# usage: hostile_files_test.sh COORAVEL
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME EXIT MESSAGE ARGS...: runs the game headless for a frame with ARGS.
expect() {
  local name=$1 code=$2 message=$3
  shift 3
  local out status
  out=$(timeout 20 "$game" --headless --frames 1 --data-dir "$work/data" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || [[ "$out" != *"$message"* ]]; then
    echo "FAIL $name: exit $status (want $code), output: ${out:0:400}"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

printf '{"font": "%s/missing.ttf"}' "$work" >"$work/font.json"
expect "a font that cannot be opened" 2 "key \"font\" cannot open" --config "$work/font.json"
printf '{}' >"$work/not-a-font.ttf"
printf '{"font": "%s/not-a-font.ttf"}' "$work" >"$work/font2.json"
expect "a file that is not a font" 2 "key \"font\"" --config "$work/font2.json"
printf '{}\0garbage' >"$work/nul.json"
expect "a settings file with a NUL byte" 2 "contains a NUL byte" --config "$work/nul.json"
printf '{"identity_server": "http://id.example.com"}' >"$work/http.json"
expect "plain http to another host" 2 "key \"identity_server\" must use https://" --config "$work/http.json"

header='{"cooravel_replay":1,"seed":1,"clock":1760000000,"fixed_dt":0.016666666666666666,"width":1080,"height":1920}'
replay() { printf '%s\n' "$@" >"$work/r.replay"; }
replay '{"cooravel_replay":"1","seed":1,"fixed_dt":0.016}'
expect "a version that is text" 2 'r.replay:1: field "cooravel_replay"' --replay "$work/r.replay"
replay '{"cooravel_replay":1,"seed":1,"clock":"now","fixed_dt":0.016}'
expect "a clock that is text" 2 'r.replay:1: field "clock"' --replay "$work/r.replay"
replay '{"cooravel_replay":1,"seed":1,"fixed_dt":0.016,"width":"wide"}'
expect "a width that is text" 2 'r.replay:1: field "width"' --replay "$work/r.replay"
replay "$header" '{"end":9223372036854775808}'
expect "an end frame for ever away" 2 'r.replay:2: field "end"' --replay "$work/r.replay"
deep=$(printf '[%.0s' $(seq 100000))
replay "$header" "{\"f\":1,\"e\":[$deep"
expect "an event nested 100,000 deep" 2 "r.replay:2: nested deeper than" --replay "$work/r.replay"

# The data folder holds the player's identity: only its owner may enter it.
rm -rf "$work/data"
(umask 000 && "$game" --headless --frames 1 --data-dir "$work/data/nested" >/dev/null 2>&1)
mode=$(stat -c %a "$work/data/nested")
if [ "$mode" = 700 ]; then echo "ok   data folder made 0700"; else
  echo "FAIL data folder made $mode, not 700"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "hostile files: all cases passed" || exit 1
