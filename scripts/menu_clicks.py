#!/usr/bin/env python3
"""Walks the menus in a real window with real X pointer and key events, as a player would.

Starts a virtual X display the size of the window (so the window sits at its corner), runs the
game from a fresh data folder, and through XTest presses every start-screen button and leaves
each panel again, turns the wheel on both lists, starts a level and opens the skins list from
its pause menu, wears the shotgun bird there, asks to quit and answers YES. It checks the
game's log for each panel's line, that the stored settings wear the bird picked, and that the
game ends by itself with exit 0.
Needs Xvfb and libXtst. Run from the repository root after a release build:
    python3 scripts/menu_clicks.py
"""
import ctypes
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

GAME = "./build/release/app/cooravel"
W, H = 540, 960
DISPLAY = ":%d" % (90 + os.getpid() % 80)

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class Player:
    def __init__(self, display):
        self.d = x11.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit("cannot open display " + display)

    def button(self, number, down):
        xtst.XTestFakeButtonEvent(self.d, number, 1 if down else 0, 0)
        x11.XFlush(self.d)

    def click(self, x, y):
        """Presses at (x, y) in window pixels from the top left, then waits out the fade."""
        xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        x11.XFlush(self.d)
        time.sleep(0.15)
        self.button(1, True)
        time.sleep(0.1)
        self.button(1, False)
        time.sleep(1.0)

    def escape(self):
        code = x11.XKeysymToKeycode(self.d, 0xFF1B)
        for down in (1, 0):
            xtst.XTestFakeKeyEvent(self.d, code, down, 0)
            x11.XFlush(self.d)
            time.sleep(0.1)
        time.sleep(1.0)

    def wheel(self, towards_player, notches):
        for _ in range(notches):
            for down in (True, False):
                self.button(5 if towards_player else 4, down)
            time.sleep(0.1)
        time.sleep(0.4)


def main():
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "%dx%dx24" % (W, H), "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        with tempfile.TemporaryDirectory() as data, tempfile.TemporaryFile("w+") as log:
            env = dict(os.environ, DISPLAY=DISPLAY, SDL_AUDIODRIVER="dummy")
            game = subprocess.Popen([GAME, "--verbose", "--panel", "start", "--size", "%dx%d" % (W, H), "--data-dir", data],
                                    env=env, stdout=log, stderr=log)
            time.sleep(4.0)
            p = Player(DISPLAY)
            # Window pixels of the 1080 x 1920 layout at half scale.
            p.click(85, 580)        # Levels
            p.wheel(True, 3)
            p.escape()
            p.click(455, 580)       # My birds
            p.wheel(True, 4)
            p.wheel(False, 4)
            p.escape()
            p.click(55, 55)         # Settings
            p.escape()
            p.click(70, 885)        # Modes
            p.escape()
            p.click(485, 52)        # Daily prize, left by its close button
            p.click(485, 55)
            p.click(455, 580)       # My birds again, left by its close button
            p.click(55, 55)
            p.click(85, 580)        # Levels: the start screen is back
            p.escape()
            p.click(270, 580)       # Play; the level's lesson lets go after a few seconds
            time.sleep(4.0)
            p.click(482, 57)        # Pause
            p.click(120, 610)       # My birds: the level scene starts again on the list
            time.sleep(1.0)
            p.wheel(True, 10)       # to the end of the list
            p.click(100, 612)       # the shotgun bird, owned: worn, and the list closes
            p.escape()              # the quit question
            p.click(270, 560)       # YES
            x11.XCloseDisplay(p.d)
            try:
                code = game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
                code = "still running"
            log.seek(0)
            text = log.read()
            with sqlite3.connect(os.path.join(data, "settings.sqlite")) as db:
                row = db.execute("SELECT ivalue FROM prefs WHERE key = 'currentSkin'").fetchone()
            worn = row[0] if row else None
    finally:
        xvfb.terminate()
        xvfb.wait()
    expected = ["open levels", "open skins", "open settings", "open daily bonus", "open skins", "open levels"]
    lines = [l.split("] ", 1)[-1] for l in text.splitlines() if l.startswith("[info] open ")]
    ok = lines == expected and code == 0 and worn == 18
    print("panels opened:", lines)
    print("bird worn:", worn)
    print("game ended with", code)
    print("OK" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
