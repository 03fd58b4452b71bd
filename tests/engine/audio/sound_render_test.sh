#!/usr/bin/env bash
# sound_render lists every sound, renders each of them and a mix file to WAV files a player can
# open, and refuses bad input with exit 2 and a line saying what is wrong.
# usage: sound_render_test.sh SOUND_RENDER
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
# A 48 kHz stereo WAV of the given sample width with at least a little sound in it.
check_wav() {
  local file=$1 bits=$2
  [ -s "$file" ] || { fail "$file was not written"; return; }
  local header
  header=$(od -A n -t x1 -N 44 "$file" | tr -d ' \n')
  [ "${header:0:8}" = 52494646 ] || fail "$file does not start with RIFF"
  [ "${header:16:16}" = 57415645666d7420 ] || fail "$file has no WAVE fmt chunk"
  [ "${header:44:4}" = 0200 ] || fail "$file is not stereo"
  [ "${header:48:8}" = 80bb0000 ] || fail "$file is not 48 kHz"
  [ "$((16#${header:70:2}${header:68:2}))" = "$bits" ] || fail "$file is not $bits-bit"
  [ "$(stat -c %s "$file")" -gt 1000 ] || fail "$file holds almost nothing"
}

names=$("$tool" --list | cut -f1)
[ "$(wc -l <<<"$names")" -ge 40 ] || fail "--list names too few sounds: $names"
for needed in peck bomb music_normal music_fog click; do
  grep -qx "$needed" <<<"$names" || fail "--list lacks $needed"
done
for name in $names; do
  out=$("$tool" --clip "$name" "$work/$name.wav") || fail "--clip $name exits $?"
  grep -q "dBTP" <<<"$out" || fail "--clip $name reports no measure: $out"
  check_wav "$work/$name.wav" 16
done

printf 'music fog\n0.2 peck\n0.2 peck\n0.3 bomb 0.8\n0.5 timer_tick 1 1.5\n' >"$work/mix.txt"
"$tool" --float --mix "$work/mix.txt" "$work/mix.wav" >/dev/null || fail "--mix exits $?"
check_wav "$work/mix.wav" 32
table=$("$tool" --table)
grep -q '^| `peck` | -16 |' <<<"$table" || fail "--table has no peck row: ${table:0:300}"

refused() {
  local expect=$1
  shift
  local err
  err=$("$tool" "$@" 2>&1 >/dev/null)
  local code=$?
  [ "$code" = 2 ] || fail "$* exits $code, not 2"
  grep -q -- "$expect" <<<"$err" || fail "$* says '$err', not '$expect'"
}
printf '0.1 peck\n0.2 kazoo\n' >"$work/bad.txt"
refused 'line 2: there is no sound named "kazoo"' --mix "$work/bad.txt" "$work/bad.wav"
refused 'cannot read mix file' --mix "$work/missing.txt" "$work/x.wav"
refused 'there is no sound named "kazoo"' --clip kazoo "$work/x.wav"
refused 'cannot open' --clip peck "$work/no/such/folder/x.wav"
refused 'usage: sound_render' --loud
: >"$work/empty.txt"
refused 'starts no sound' --mix "$work/empty.txt" "$work/x.wav"

[ "$failures" = 0 ] && echo "sound_render: all checks passed"
exit "$failures"
