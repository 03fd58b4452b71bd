#!/usr/bin/env bash
# Headless with a landscape picture, the game's screen is a centred column: the driver's tree gives
# the start screen's play button in the picture's coordinates, and a tap at its centre presses it.
# usage: driver_landscape_test.sh COORAVEL
set -eu
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$game" "$work/data" <<'PY'
import json, subprocess, sys
game, data = sys.argv[1:3]
p = subprocess.Popen([game, "--headless", "--driver", "--seed", "3", "--size", "1920x1080", "--panel", "start",
                      "--data-dir", data], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     stderr=subprocess.DEVNULL, text=True)
def ask(request):
    p.stdin.write(json.dumps(request) + "\n")
    p.stdin.flush()
    return json.loads(p.stdout.readline())
def find(nodes, path):
    for n in nodes:
        if n["path"] == path:
            return n
        found = find(n.get("children", []), path)
        if found:
            return found
    return None
ask({"op": "step", "seconds": 1.5})
play = find(ask({"op": "tree"})["objects"], "Canvas/StartScreen/Play")
r = play["rect"]
cx, cy = r["x"] + r["width"] / 2, r["y"] + r["height"] / 2
# The column is 608 wide in the middle of 1920: the button's centre is near the picture's middle.
if not 860 < cx < 1060:
    sys.exit(f"FAIL: the play button's centre is at x {cx}, not in the middle of the 1920-wide picture")
ask({"op": "tap", "x": cx, "y": cy})
ask({"op": "step", "seconds": 1.5})
panels = ask({"op": "state"})["panels"]
ask({"op": "quit"})
p.wait(timeout=10)
if "StartScreen" in panels or "Hud" not in panels:
    sys.exit(f"FAIL: a tap at the button's centre did not start the level: panels {panels}")
print("ok: rect and tap in the picture's coordinates")
PY
