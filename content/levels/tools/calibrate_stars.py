#!/usr/bin/env python3
"""Measures how fast the bot wins every level and sets the star times from it.

The bot pecks every seed the moment it is under the beak, so its time is the fastest a level
can be played with its layouts. It plays all 260 levels once per seed (each seed gives other
layouts); the slowest of its times is the base of the level's star times:

    timeFor3Stars = 1.3 x slowest + 2 s   (a perfect player, with room for a human's reaction)
    timeFor2Stars = 2 x timeFor3Stars + 4 s   (a good player who misses a pass now and then)

both rounded up to half seconds. The times go to star_times.json (here), which make_levels.py
reads; this script then writes the level files again. Build the game first, then run from the
repository root:

    python3 content/levels/tools/calibrate_stars.py [--game build/release/app/cooravel] [--seeds 1-8]

Run it again whenever a change to the levels or to the game alters how long they take. Every
level must be won with every seed, or nothing is written.
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "star_times.json")  # beside the tools: the level folder holds only level files
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
LEVELS = 260
LINE = re.compile(r"^\s*(\d+)\s+(won|FAILED)\s+(\d+)\s+(\d+)\s+([0-9.]+)")

sys.path.insert(0, HERE)
import make_levels  # noqa: E402


def half_up(x):
    return math.ceil(x * 2 - 1e-9) / 2


def star_times(slowest):
    t3 = half_up(1.3 * slowest + 2)
    return t3, half_up(2 * t3 + 4)


def seeds_from(text):
    seeds = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        seeds.extend(range(int(a), int(b or a) + 1))
    return seeds


def play(game, seed):
    """The bot's game seconds and win per level with this seed."""
    with tempfile.TemporaryDirectory() as data:
        report = os.path.join(data, "report.txt")
        subprocess.run([game, "--headless", "--autoplay", "0-%d" % (LEVELS - 1), "--data-dir", data,
                        "--seed", str(seed), "--report", report],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
        results = {}
        with open(report, encoding="utf-8") as f:
            for line in f:
                m = LINE.match(line)
                if m:
                    results[int(m.group(1))] = (m.group(2) == "won", float(m.group(5)))
        return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build/release/app/cooravel"))
    parser.add_argument("--seeds", default="1-8")
    args = parser.parse_args()
    seeds = seeds_from(args.seeds)
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, len(seeds))) as pool:
        runs = dict(zip(seeds, pool.map(lambda s: play(args.game, s), seeds)))

    failed = [(lvl, s) for s, r in runs.items() for lvl in range(LEVELS) if not r.get(lvl, (False, 0))[0]]
    if failed:
        for lvl, s in failed:
            print("level %d not won with seed %d" % (lvl, s))
        print("nothing written")
        return 1

    levels = []
    for lvl in range(LEVELS):
        times = [runs[s][lvl][1] for s in seeds]
        t3, t2 = star_times(max(times))
        levels.append({"index": lvl, "botSeconds": times, "timeFor3Stars": t3, "timeFor2Stars": t2})
    with open(OUT, "w", encoding="utf-8") as f:
        f.write('{\n  "seeds": %s,\n  "levels": [\n' % json.dumps(seeds))
        f.write(",\n".join("    " + json.dumps(x, separators=(", ", ": ")) for x in levels))
        f.write("\n  ]\n}\n")
    make_levels.main()
    print("star times of %d levels from seeds %s written" % (LEVELS, args.seeds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
