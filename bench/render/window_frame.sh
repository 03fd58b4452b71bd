#!/usr/bin/env bash
# CPU a frame of the game in a real window: run under Xvfb, e.g.
#   xvfb-run -a -s "-screen 0 1080x1920x24" bench/render/window_frame.sh [GAME] [LEVEL] [REPORTS]
# Plays LEVEL (default 19) at 1080x1920 with SDL's OpenGL renderer and silent audio. The game writes an
# info line every 600 frames with the draw calls and vertices it sent; at each line this script reads the
# CPU time of the main thread and of the whole process from /proc, and prints per 600 frames: the wall time,
# the frame rate, main-thread and process CPU in ms a frame, and the game's own line. The first report
# (start-up, landing) is printed but is not steady. A second line splits the process's CPU by thread:
# the main thread, the renderer's worker threads (Mesa's llvmpipe-N, summed, with their count), the audio
# thread (SDL's SDLAudio*) and the rest. GAME_ARGS adds arguments, e.g. GAME_ARGS="--config F"
# with F holding {"pictures": false} measures the frame drawn as shapes. PANEL=NAME opens that panel
# instead of playing a level (e.g. PANEL=levels, the level list) and SIZE=WxH sets the window (default
# 1080x1920; the Xvfb screen must be as large).
set -euo pipefail
game=${1:-build/release/app/cooravel}
level=${2:-19}
reports=${3:-4}
data=$(mktemp -d)
home=$(mktemp -d)
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "$1"; }
# "name ticks" for every thread of the process, the main thread called "main".
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    if [[ ${t##*/} == "$1" ]]; then printf 'main '; else tr -d '\n' <"$t/comm" | tr ' ' '_'; printf ' '; fi
    awk '{print $14 + $15}' "$t/stat" 2>/dev/null || echo 0
  done
}
export HOME=$home SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-opengl}
what=(--level "$level")
[[ -n ${PANEL:-} ]] && what=(--panel "$PANEL")
coproc GAME { exec "$game" ${GAME_ARGS:-} --size "${SIZE:-1080x1920}" "${what[@]}" --frames 100000000 --data-dir "$data" --verbose 2>&1; }
pid=$GAME_PID
last_wall="" last_main="" last_all="" n=0
while IFS= read -r line <&"${GAME[0]}"; do
  case "$line" in
    *"window renderer"*) echo "$line" ;;
    *"render: frames "*)
      wall=$(date +%s.%N)
      main=$(cpu "/proc/$pid/task/$pid/stat")
      all=$(cpu "/proc/$pid/stat")
      now_threads=$(threads "$pid")
      if [[ -n $last_wall ]]; then
        awk -v w="$wall" -v lw="$last_wall" -v m="$main" -v lm="$last_main" -v a="$all" -v la="$last_all" \
          -v t="$ticks" -v l="$line" 'BEGIN {
            s = w - lw; printf "%.2f s, %.1f fps, main %.2f ms/frame, process %.2f ms/frame | %s\n",
              s, 600 / s, (m - lm) * 1000 / t / 600, (a - la) * 1000 / t / 600, l }'
        # Threads by kind; a thread that started within the period counts from zero.
        awk -v t="$ticks" 'FNR == NR { before[$1] = $2; next }
          { d = ($2 - before[$1]) * 1000 / t / 600
            kind = $1 ~ /^llvmpipe/ ? "llvmpipe" : $1 ~ /^SDLAudio/ ? "audio" : $1 == "main" ? "main" : "other"
            sum[kind] += d; if (kind == "llvmpipe") n++ }
          END { printf "  threads: main %.2f, llvmpipe (%d) %.2f, audio %.2f, other %.2f ms/frame\n",
                sum["main"], n, sum["llvmpipe"], sum["audio"], sum["other"] }' \
          <(echo "$last_threads") <(echo "$now_threads")
      else
        echo "(start) $line"
      fi
      last_wall=$wall last_main=$main last_all=$all last_threads=$now_threads
      n=$((n + 1))
      if ((n > reports)); then break; fi
      ;;
  esac
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$data" "$home"
