#!/usr/bin/env python3
"""The star times fit people: the bot plays every level as the good or the casual player with
a few seeds (each seed gives other layouts) and the stars must hold as the levels promise.

  good:   3 stars on every level with every seed, and on most levels (two thirds at least) its
          slowest time is at least 0.7 x timeFor3Stars: it needs its skill for them;
  casual: at least 2 stars on every level with every seed, 3 on fewer than all levels with any
          seed and on at most 30 % of all its plays.

A level that fails here needs its star times measured again
(content/levels/tools/calibrate_stars.py) or its content mended.

usage: autoplay_players_test.py COORAVEL LEVEL_DIR good|casual SEED...
"""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

LINE = re.compile(r"^\s*(\d+)\s+(won|FAILED)\s+(\d+)\s+(\d+)\s+([0-9.]+)")
LEVELS = 260
SKILL_SHARE, SKILL_FRACTION = 2 / 3, 0.7  # good: share of levels its slowest time is this near t3
CASUAL_THREE_STAR_PLAYS = 0.3


def star_times(level_dir):
    times = {}
    for name in glob.glob(os.path.join(level_dir, "levels_*.json")):
        with open(name, encoding="utf-8") as f:
            for r in json.load(f)["levels"]:
                times[r["index"]] = (r["timeFor3Stars"], r["timeFor2Stars"])
    return times


def play(game, player, seed):
    """level -> (won, stars, game seconds)"""
    with tempfile.TemporaryDirectory() as data:
        done = subprocess.run([game, "--headless", "--autoplay", "0-%d" % (LEVELS - 1), "--data-dir", data,
                               "--seed", str(seed), "--player", player],
                              capture_output=True, text=True,
                              env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=data))
    results = {}
    for line in done.stdout.splitlines():
        m = LINE.match(line)
        if m:
            results[int(m.group(1))] = (m.group(2) == "won", int(m.group(4)), float(m.group(5)))
    return results


def main(game, level_dir, player, seeds):
    times = star_times(level_dir)
    if sorted(times) != list(range(LEVELS)):
        print("FAIL: the level files in %s do not describe levels 0 to %d" % (level_dir, LEVELS - 1))
        return 1
    runs = {seed: play(game, player, seed) for seed in seeds}
    problems = []
    for seed, results in runs.items():
        for lvl in range(LEVELS):
            won, stars, seconds = results.get(lvl, (False, 0, 0))
            wanted = 3 if player == "good" else 2
            if not won or stars < wanted:
                problems.append("seed %d, level %d: %s, %d stars in %.1f s (3 stars by %.1f s, 2 by %.1f s)"
                                % (seed, lvl, "won" if won else "not won", stars, seconds, *times[lvl]))
    if player == "good":
        skilled = [lvl for lvl in range(LEVELS)
                   if max(runs[s].get(lvl, (0, 0, 0))[2] for s in seeds) >= SKILL_FRACTION * times[lvl][0]]
        print("good: slowest time at least %.1f x timeFor3Stars on %d of %d levels"
              % (SKILL_FRACTION, len(skilled), LEVELS))
        if len(skilled) < SKILL_SHARE * LEVELS:
            problems.append("good wins most levels with room to spare: the 3-star times are loose")
    else:
        three = {seed: [lvl for lvl, r in results.items() if r[1] == 3] for seed, results in runs.items()}
        plays = sum(len(v) for v in three.values())
        print("casual: 3 stars on %s levels (seeds %s), %d of %d plays"
              % (", ".join(str(len(three[s])) for s in seeds), ", ".join(map(str, seeds)), plays,
                 LEVELS * len(seeds)))
        if any(len(v) >= LEVELS for v in three.values()):
            problems.append("casual gets 3 stars on every level with some seed")
        if plays > CASUAL_THREE_STAR_PLAYS * LEVELS * len(seeds):
            problems.append("casual gets 3 stars too often: the 3-star times are loose")
        if plays == 0:
            problems.append("casual never gets 3 stars, not even where the level leaves no room for skill")
    for p in problems:
        print("FAIL: " + p)
    if not problems:
        print("ok: the %s player's stars hold on every level with seeds %s" % (player, ", ".join(map(str, seeds))))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[3] not in ("good", "casual"):
        print(__doc__.strip().splitlines()[-1])
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], [int(s) for s in sys.argv[4:]]))
