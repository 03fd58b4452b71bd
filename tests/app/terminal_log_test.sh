#!/usr/bin/env bash
# What a player's terminal shows: warnings and errors only, info lines with --verbose or
# COORAVEL_LOG=info, and no sound library's own noise (ALSA writes a screenful of it where
# there is no sound card) but at most one line saying that sound is off.
# usage: terminal_log_test.sh COORAVEL
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

quiet=$("$game" --headless --frames 3 --data-dir "$work/a" 2>&1 >/dev/null)
grep -q '^\[info\]' <<<"$quiet" && fail "the default run shows info lines: ${quiet:0:300}"
verbose=$("$game" --headless --frames 3 --data-dir "$work/a" --verbose 2>&1 >/dev/null)
grep -q "^\[info\] cooravel started in $work/a\$" <<<"$verbose" || fail "--verbose hides the start line: ${verbose:0:300}"
env=$(COORAVEL_LOG=info "$game" --headless --frames 3 --data-dir "$work/a" 2>&1 >/dev/null)
grep -q '^\[info\] cooravel started in' <<<"$env" || fail "COORAVEL_LOG=info hides the start line: ${env:0:300}"
bad=$(COORAVEL_LOG=loud "$game" --headless --frames 3 --data-dir "$work/a" 2>&1 >/dev/null)
grep -q "COORAVEL_LOG takes info, warning or error, not 'loud'" <<<"$bad" || fail "a bad COORAVEL_LOG is not named: ${bad:0:300}"

# A window (on SDL's dummy video) with the real sound driver, wherever the machine has one or not.
window=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa "$game" --frames 3 --panel start --data-dir "$work/b" 2>&1 >/dev/null)
grep -q '^ALSA lib' <<<"$window" && fail "ALSA's own lines reach the terminal: ${window:0:300}"
sound=$(grep -c 'sound is silent for this run' <<<"$window")
[ "$sound" -le 1 ] || fail "sound off is said $sound times"
other=$(grep -v '^\[warning\]\|^\[error\]' <<<"$window" | grep -v '^$')
[ -z "$other" ] && : || fail "a window run writes lines that are not the log's: ${other:0:300}"

[ "$failures" -eq 0 ] && echo "ok" || exit 1
