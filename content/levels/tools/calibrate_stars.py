#!/usr/bin/env python3
"""Measures how fast people can win every level and sets the star times from it.

The bot plays all 260 levels once per seed (each seed gives other layouts) as each of its
players (`--player`, app/player_model.cpp): `perfect` pecks the first frame a seed is under the
beak, `good` is a skilled person, `casual` an ordinary one (their figures are in ../README.md).
From the slowest time of each player over the seeds:

    timeFor3Stars = 1.1 x slowest good (or perfect, if slower) + 0.5 s
        a skilled player gets 3 stars on every layout, with little to spare on most levels;
    timeFor2Stars = 1.2 x slowest casual + 1 s, and at least timeFor3Stars + 2 s
        an ordinary player gets 2 stars on every layout, and 3 only where the level leaves no
        room for skill (the bird has to wait for the seeds to come round);

both rounded up to half seconds. The times go to star_times.json (here), which make_levels.py
reads; this script then writes the level files again. Build the game first, then run from the
repository root:

    python3 content/levels/tools/calibrate_stars.py [--game build/release/app/cooravel] [--seeds 1-8]

Run it again whenever a change to the levels, the game or the players alters how long levels
take. Every level must be won by every player with every seed, or nothing is written. The ctests
`Autoplay.GoodPlayerGetsThreeStarsOnEveryLevelAndNeedsItsSkill` and
`Autoplay.CasualPlayerGetsTwoStarsOnEveryLevelAndThreeOnlyOnSome` (tests/app/autoplay_players_test.py,
seeds 1 to 3) and `Autoplay.ThreeStarsOnEveryLevelWithTwoSeeds` (the perfect player, seeds 1 and 2)
hold the levels to what these rules promise.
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
PLAYERS = ("perfect", "good", "casual")
LINE = re.compile(r"^\s*(\d+)\s+(won|FAILED)\s+(\d+)\s+(\d+)\s+([0-9.]+)")

# The rules above, as numbers.
ROOM_3, SPARE_3 = 1.1, 0.5   # over the slowest good (or perfect) time
ROOM_2, SPARE_2 = 1.2, 1.0   # over the slowest casual time
GAP_2 = 2.0                  # timeFor2Stars at least this far above timeFor3Stars

sys.path.insert(0, HERE)
import make_levels  # noqa: E402


def half_up(x):
    return math.ceil(x * 2 - 1e-9) / 2


def star_times(slowest):
    """(timeFor3Stars, timeFor2Stars) from the slowest time of each player."""
    t3 = half_up(ROOM_3 * max(slowest["good"], slowest["perfect"]) + SPARE_3)
    t2 = max(half_up(ROOM_2 * slowest["casual"] + SPARE_2), t3 + GAP_2)
    return t3, t2


def seeds_from(text):
    seeds = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        seeds.extend(range(int(a), int(b or a) + 1))
    return seeds


def play(game, player, seed):
    """The player's win and game seconds per level with this seed."""
    with tempfile.TemporaryDirectory() as data:
        report = os.path.join(data, "report.txt")
        subprocess.run([game, "--headless", "--autoplay", "0-%d" % (LEVELS - 1), "--data-dir", data,
                        "--seed", str(seed), "--player", player, "--report", report],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=data))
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
    parser.add_argument("--jobs", type=int, default=4, help="games run side by side")
    args = parser.parse_args()
    seeds = seeds_from(args.seeds)
    runs = [(p, s) for p in PLAYERS for s in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        played = dict(zip(runs, pool.map(lambda r: play(args.game, *r), runs)))

    failed = [(lvl, p, s) for (p, s), r in played.items() for lvl in range(LEVELS)
              if not r.get(lvl, (False, 0))[0]]
    if failed:
        for lvl, p, s in failed:
            print("level %d not won by the %s player with seed %d" % (lvl, p, s))
        print("nothing written")
        return 1

    levels = []
    for lvl in range(LEVELS):
        times = {p: [played[(p, s)][lvl][1] for s in seeds] for p in PLAYERS}
        t3, t2 = star_times({p: max(t) for p, t in times.items()})
        entry = {"index": lvl}
        entry.update(("%sSeconds" % p, times[p]) for p in PLAYERS)
        entry.update(timeFor3Stars=t3, timeFor2Stars=t2)
        levels.append(entry)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write('{\n  "seeds": %s,\n  "players": %s,\n  "levels": [\n' % (json.dumps(seeds), json.dumps(PLAYERS)))
        f.write(",\n".join("    " + json.dumps(x, separators=(", ", ": ")) for x in levels))
        f.write("\n  ]\n}\n")
    make_levels.main()
    casual3 = sum(all(t <= x["timeFor3Stars"] for t in x["casualSeconds"]) for x in levels)
    print("star times of %d levels from seeds %s written; the casual player gets 3 stars on every "
          "layout of %d of them" % (LEVELS, args.seeds, casual3))
    return 0


if __name__ == "__main__":
    sys.exit(main())
