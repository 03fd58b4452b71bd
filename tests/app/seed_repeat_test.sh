#!/usr/bin/env bash
# Two driver sessions with the same --seed, a second apart on the wall clock, give the same
# `state` answer in every frame of 20 s of play on a level with a colour seed, the player
# pecking whenever an open good or special seed is under the beak.
# usage: seed_repeat_test.sh COORAVEL [LEVEL]
set -eu
game=$1
level=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
play() {
  python3 - "$game" "$level" "$work/$1" "$work/data-$1" <<'PY'
import json, subprocess, sys
game, level, out, data = sys.argv[1:5]
p = subprocess.Popen([game, "--headless", "--driver", "--seed", "7", "--level", level, "--data-dir", data],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def ask(request):
    p.stdin.write(json.dumps(request) + "\n")
    p.stdin.flush()
    return p.stdout.readline()
with open(out, "w") as answers:
    for frame in range(1200):
        state = ask({"op": "state"})
        answers.write(state)
        seeds = json.loads(state).get("level", {}).get("seeds", [])
        peck = any(s["underBeak"] and s["type"] != 1 and s["state"] == 0 for s in seeds)
        ask({"op": "key", "key": "Space", "action": "press"} if peck else {"op": "step", "frames": 1})
ask({"op": "quit"})
p.wait(timeout=10)
PY
}
play first
sleep 1.2
play second
python3 - "$work/first" "$work/second" <<'PY'
import json, sys
a = open(sys.argv[1]).read().splitlines()
b = open(sys.argv[2]).read().splitlines()
if len(a) != 1200 or len(b) != 1200:
    sys.exit(f"FAIL: {len(a)} and {len(b)} state answers, 1200 wanted")
levels = [json.loads(line).get("level", {}) for line in a]
if not any(s["type"] == 5 for s in levels[60].get("seeds", [])):
    sys.exit(f"FAIL: no colour seed on the level: {levels[60]}")
for i, (x, y) in enumerate(zip(a, b)):
    if x != y:
        at = next(k for k in range(min(len(x), len(y))) if x[k] != y[k])
        sys.exit(f"FAIL: frame {i + 1} differs at character {at}:\n{x[max(0, at - 200):at + 200]}\n{y[max(0, at - 200):at + 200]}")
eaten = max(lv.get("goodSeedsOnStart", 0) - lv.get("seedsLeft", 0) for lv in levels)
print(f"ok: 1200 frames alike, {eaten} good seeds eaten at most")
PY
