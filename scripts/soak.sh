#!/usr/bin/env bash
# Soak: the bot plays every built level three times in a sanitizer build
# (AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer); any error or
# leak fails the run. Not part of the default test run: it takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target cooravel
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for round in 1 2 3; do
  echo "== soak round $round =="
  ./build/asan/app/cooravel --headless --autoplay "${1:-0-259}" --data-dir "$data" --seed "$round" \
    --report "$data/report-$round.txt"
  tail -n 1 "$data/report-$round.txt"
done
