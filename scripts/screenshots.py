#!/usr/bin/env python3
"""Regenerates the pictures in docs/screenshots with the real game, headless.

Static screens come from `cooravel --screenshot`; the end screen is reached by
playing level 1 through the automation driver (docs/driver.md).
Run from the repository root after a release build:  python3 scripts/screenshots.py
COORAVEL_SHOT_ARGS adds arguments to every run of the game (e.g. "--config FILE"), and
COORAVEL_SHOT_OUT writes the pictures to another folder.
"""
import json
import os
import subprocess
import sys
import tempfile

GAME = "./build/release/app/cooravel"
OUT = os.environ.get("COORAVEL_SHOT_OUT", "docs/screenshots")
EXTRA = os.environ.get("COORAVEL_SHOT_ARGS", "").split()
SIZE = "540x960"
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def still(name, *args, data_dir=None, size=SIZE):
    with tempfile.TemporaryDirectory() as scratch:
        data = data_dir or scratch
        subprocess.run([GAME, "--screenshot", f"{OUT}/{name}.png", "--size", size, "--data-dir", data, *EXTRA, *args],
                       check=True, env=ENV, stderr=subprocess.DEVNULL)


def driven(data, *args):
    """The game under the automation driver in the data folder, and a function that sends one
    request and returns its answer."""
    game = subprocess.Popen([GAME, "--headless", "--driver", "--size", SIZE, "--data-dir", data, *EXTRA, *args],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                            env=ENV)

    def send(request):
        game.stdin.write(json.dumps(request) + "\n")
        game.stdin.flush()
        return json.loads(game.stdout.readline())

    return game, send


def almond_cracked():
    """An almond level after a few taps: each tap on a closed almond only cracks its hull, so
    the picture shows good and bad almonds and a bomb beside the hulls still closed."""
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--level", "226")
        send({"op": "step", "seconds": 3})
        for _ in range(10):
            send({"op": "key", "key": "Space", "action": "press"})
            send({"op": "step", "seconds": 0.35})
        send({"op": "step", "seconds": 0.5})
        send({"op": "screenshot", "path": f"{OUT}/level_almond.png"})
        send({"op": "quit"})
        game.wait()


def football_and_modes():
    """Enters Football from the modes panel and juggles: kicks on the ball's side shortly before
    it comes down through the kick point, leans against the roll on the head. The picture is
    taken in flight; after a few points the bot stops, the game ends, Escape leads home, and
    the modes panel is pictured with the best score the game stored."""
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--panel", "modes", "--seed", "7")
        send({"op": "step", "seconds": 0.5})
        send({"op": "click", "path": "Canvas/Modes/Panel/Football/Start"})
        send({"op": "step", "seconds": 0.5})
        kicked_at, pictured, held = None, False, None
        for _ in range(60 * 90):
            ball = send({"op": "state"}).get("football")
            if ball is None:
                send({"op": "step", "frames": 1})
                continue
            if ball["state"] == 4:
                break
            playing = ball["score"] < 12
            if ball["state"] == 1 and playing:
                y, vy = ball["ballPosition"][1], ball["ballVelocity"][1]
                if not pictured and ball["score"] >= 3 and vy > 0 and y > -0.2:
                    send({"op": "screenshot", "path": f"{OUT}/football.png"})
                    pictured = True
                if kicked_at != ball["score"] and vy < 0 and y - ball["target"][1] <= -vy * 0.15:
                    kicked_at = ball["score"]
                    send({"op": "key", "key": "Left" if ball["side"] == 0 else "Right", "action": "press"})
                    continue
            want = None
            if ball["state"] == 3 and playing:
                balance = ball["balance"]
                want = "Left" if balance["position"] + 0.5 * balance["velocity"] > 0 else "Right"
            if held != want:
                if held:
                    send({"op": "key", "key": held, "action": "up"})
                if want:
                    send({"op": "key", "key": want, "action": "down"})
                held = want
            send({"op": "step", "frames": 1})
        send({"op": "step", "seconds": 1})
        send({"op": "key", "key": "Escape", "action": "press"})
        send({"op": "step", "seconds": 1})
        send({"op": "quit"})
        game.wait()
        still("modes", "--panel", "modes", "--after", "1", data_dir=data)


def press_or_step(send, press):
    """One frame: with Space pressed when `press`, else a plain step."""
    if press:
        send({"op": "key", "key": "Space", "action": "press"})
    else:
        send({"op": "step", "frames": 1})


def picture_and_quit(game, send, seconds, name):
    """Lets `seconds` pass, pictures the screen as docs/screenshots/NAME.png and ends the game."""
    send({"op": "step", "seconds": seconds})
    send({"op": "screenshot", "path": f"{OUT}/{name}.png"})
    send({"op": "quit"})
    game.wait()


def feeding():
    """Enters Feeding from the modes panel and plays it the way the feeding bot does: fires
    when the cannon points at a hungry chick no grain is flying to. The game is pictured with
    grains in flight on a later level; then a grain is fired where no chick stands, the game
    ends, and the result screen is pictured with the last level's chicks."""
    import math
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--panel", "modes", "--seed", "3")
        send({"op": "step", "seconds": 0.5})
        send({"op": "click", "path": "Canvas/Modes/Panel/Feeding/Start"})
        send({"op": "step", "seconds": 0.5})
        claimed, pictured = {}, False
        for frame in range(60 * 120):
            f = send({"op": "state"}).get("feeding")
            if f is None or f["over"]:
                if f is not None:
                    break
                send({"op": "step", "frames": 1})
                continue
            claimed = {k: v for k, v in claimed.items() if frame - v < 40}
            if not pictured and f["level"] >= 5 and f["grainsInFlight"] >= 1 and not f["paused"]:
                send({"op": "screenshot", "path": f"{OUT}/feeding.png"})
                pictured = True
            wanted = None
            if not f["paused"]:
                hungry = [c for c in f["chicks"] if not c["fed"]]
                if pictured and f["level"] >= 6:
                    # Aim well clear of every chick: the grain reaches the border.
                    if all(abs((math.degrees(math.atan2(c["position"][1], c["position"][0])) - f["cannonAngle"]
                                + 180) % 360 - 180) > 40 for c in f["chicks"]):
                        wanted = "miss"
                for i, c in enumerate(hungry):
                    if wanted or i in claimed:
                        continue
                    x, y = c["position"][0], c["position"][1]
                    aim = math.degrees(math.atan2(y, x))
                    half = math.degrees(math.atan2(c["size"] / 2, math.hypot(x, y))) * 0.4
                    if abs((aim - f["cannonAngle"] + 180) % 360 - 180) <= half:
                        wanted = i
            if wanted not in (None, "miss"):
                claimed[wanted] = frame
            press_or_step(send, wanted is not None)
        picture_and_quit(game, send, 2.5, "feeding_result")


def end_screen():
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--level", "0")
        for i in range(4000):
            state = send({"op": "state"})
            if "FinalScreen" in state.get("panels", []):
                break
            level = state.get("level", {})
            worth = any(s["underBeak"] and s["opened"] and (s["type"] != 1 or s["state"] == 2)
                        for s in level.get("seeds", []))
            press_or_step(send, worth or (level.get("paused") and i % 40 == 39))
        picture_and_quit(game, send, 3, "end_screen")


def update_notice_and_quit():
    """The one-time update notice, shown to a store that has progress from before it (the
    game is run once to make the store, then one level's stars are put in it), and the quit
    question that the back key asks on the start screen."""
    import sqlite3
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--panel", "start")
        send({"op": "step", "seconds": 0.5})
        send({"op": "quit"})
        game.wait()
        with sqlite3.connect(os.path.join(data, "settings.sqlite")) as db:
            db.execute("DELETE FROM prefs WHERE key = 'update04Shown'")
            db.execute("INSERT OR REPLACE INTO prefs(key, type, svalue) VALUES('stars', 3, '3')")
        still("update_notice", "--panel", "start", "--after", "1", data_dir=data)
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--panel", "start")
        send({"op": "step", "seconds": 1})
        send({"op": "key", "key": "Escape", "action": "press"})
        picture_and_quit(game, send, 0.3, "quit_dialog")


def skins_end():
    """The end of the skins list: the weapon birds, whose prices have four digits."""
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--panel", "skins")
        send({"op": "step", "seconds": 1})
        send({"op": "wheel", "notches": -30})
        picture_and_quit(game, send, 1, "skins_weapons")


def stored(data, values):
    """Runs the game once in `data` to make its store, then writes the integer settings given."""
    import sqlite3
    game, send = driven(data, "--panel", "start")
    send({"op": "step", "seconds": 0.5})
    send({"op": "quit"})
    game.wait()
    with sqlite3.connect(os.path.join(data, "settings.sqlite")) as db:
        for key, value in values.items():
            db.execute("INSERT OR REPLACE INTO prefs(key, type, ivalue) VALUES(?, 1, ?)", (key, value))


def worn_skin_and_curfew():
    """The start screen of a player who wears a bought bird: the preview and the bird standing
    in the world wear it alike. And the curfew board a stored minor meets, on its own sky."""
    with tempfile.TemporaryDirectory() as data:
        stored(data, {"currentSkin": 5, "skinUnlocked5": 1})
        still("start_screen_worn", "--panel", "start", "--after", "1", data_dir=data)
    with tempfile.TemporaryDirectory() as data:
        stored(data, {"UnderAge": 2})
        still("curfew_board", "--after", "4", data_dir=data)


def levels_paged():
    """The level list after the page arrows: two pages down, a few notches into the block, and
    the up arrow back to its start."""
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--panel", "levels")
        send({"op": "step", "seconds": 1})
        for _ in range(3):
            send({"op": "click", "path": "Canvas/Levels/PageDown"})
            send({"op": "step", "seconds": 0.2})
        send({"op": "wheel", "notches": -3})
        send({"op": "click", "path": "Canvas/Levels/PageUp"})
        picture_and_quit(game, send, 0.5, "level_selection_paged")


def reset_question():
    """The settings' progress reset asks before it deletes anything."""
    with tempfile.TemporaryDirectory() as data:
        game, send = driven(data, "--panel", "settings")
        send({"op": "step", "seconds": 1})
        send({"op": "click", "path": "Canvas/Settings/Panel/Reset"})
        picture_and_quit(game, send, 0.3, "reset_dialog")


def main():
    os.makedirs(OUT, exist_ok=True)
    still("identity", "--after", "4")
    still("start_screen", "--panel", "start", "--after", "1")
    still("skins", "--panel", "skins", "--after", "1")
    still("settings", "--panel", "settings", "--after", "1")
    still("level_selection", "--panel", "levels", "--after", "1")
    still("level_corn", "--level", "0", "--after", "12")
    still("level_corn_fog", "--level", "14", "--after", "6")
    # A desktop window wider than a phone: the game keeps to a centred column.
    still("landscape_window", "--level", "0", "--after", "12", size="960x540")
    for index, name in ((25, "level_raspberry"), (45, "level_garnet"), (65, "level_cherry"), (145, "level_rotator"),
                        (165, "level_blackberry"), (185, "level_apple"), (245, "level_durian"),
                        (105, "level_watermelon"), (125, "level_pistachio"), (95, "level_pea"),
                        (207, "level_hazelnut")):
        still(name, "--level", str(index), "--after", "6")
    end_screen()
    feeding()
    almond_cracked()
    football_and_modes()
    update_notice_and_quit()
    reset_question()
    skins_end()
    worn_skin_and_curfew()
    levels_paged()
    print("pictures written to", OUT)


if __name__ == "__main__":
    sys.exit(main())
