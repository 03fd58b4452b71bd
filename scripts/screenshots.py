#!/usr/bin/env python3
"""Regenerates the pictures in docs/screenshots with the real game, headless.

Static screens come from `cooravel --screenshot`; the end screen is reached by
playing level 1 through the automation driver (docs/driver.md).
Run from the repository root after a release build:  python3 scripts/screenshots.py
"""
import json
import os
import subprocess
import sys
import tempfile

GAME = "./build/release/app/cooravel"
OUT = "docs/screenshots"
SIZE = "540x960"
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def still(name, *args):
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([GAME, "--screenshot", f"{OUT}/{name}.png", "--size", SIZE, "--data-dir", data, *args],
                       check=True, env=ENV, stderr=subprocess.DEVNULL)


def end_screen():
    with tempfile.TemporaryDirectory() as data:
        game = subprocess.Popen([GAME, "--headless", "--driver", "--size", SIZE, "--level", "0", "--data-dir", data],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                env=ENV)

        def send(request):
            game.stdin.write(json.dumps(request) + "\n")
            game.stdin.flush()
            return json.loads(game.stdout.readline())

        for i in range(4000):
            state = send({"op": "state"})
            if "FinalScreen" in state.get("panels", []):
                break
            level = state.get("level", {})
            worth = any(s["underBeak"] and s["opened"] and (s["type"] != 1 or s["state"] == 2)
                        for s in level.get("seeds", []))
            if worth or (level.get("paused") and i % 40 == 39):
                send({"op": "key", "key": "Space", "action": "press"})
            else:
                send({"op": "step", "frames": 1})
        send({"op": "step", "seconds": 3})
        send({"op": "screenshot", "path": f"{OUT}/end_screen.png"})
        send({"op": "quit"})
        game.wait()


def main():
    os.makedirs(OUT, exist_ok=True)
    still("identity", "--after", "4")
    still("start_screen", "--panel", "start", "--after", "1")
    still("settings", "--panel", "settings", "--after", "1")
    still("level_selection", "--panel", "levels", "--after", "1")
    still("level_corn", "--level", "0", "--after", "12")
    still("level_corn_fog", "--level", "14", "--after", "6")
    for index, name in ((25, "level_raspberry"), (45, "level_garnet"), (65, "level_cherry"), (145, "level_rotator"),
                        (165, "level_blackberry"), (185, "level_apple"), (245, "level_durian"),
                        (105, "level_watermelon"), (125, "level_pistachio"), (95, "level_pea")):
        still(name, "--level", str(index), "--after", "6")
    end_screen()
    print("pictures written to", OUT)


if __name__ == "__main__":
    sys.exit(main())
