#!/usr/bin/env python3
"""Writes the 260 level records, one JSON file per block of 20 levels.

The progression is designed here (see ../README.md for the reasoning); edit this script
and run it from the repository root, then commit the script and the files together:

    python3 content/levels/tools/make_levels.py
"""
import json
import math
import os

import ring_layout

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# (fruit kind, file stem) by block of 20 levels.
BLOCKS = [
    "Corn", "Raspberry", "Garnet", "Cherry", "Pea", "Watermelon", "Pistachio",
    "Rotator", "Blackberry", "Apple", "Hazelnut", "Almond", "Durian",
]

# Positions inside a block (0..19) that carry fog, and the game-changing seed placed at
# positions of every block after the first (the corn block introduces them one by one).
FOG_POSITIONS = {9, 17}
CHANGING = {5: "GCST_UFO", 11: "GCST_Freeze", 15: "GCST_Fire", 19: "GCST_UFO"}
# Kinds whose layout has no game-changing seed of its own.
NO_CHANGING = {"Watermelon", "Hazelnut"}


def lerp(a, b, t):
    return a + (b - a) * t


def r2(x):
    return round(x, 2)


def base(index, kind, seeds, bad, bombs, radius, speed, hen, good_estimate, **extra):
    """The fields every fruit has. The star times here (about 0.7 s a good seed for three
    stars, twice that for two) only stand in until calibrate_stars.py has measured the level:
    main() puts the measured ones from star_times.json in their place."""
    t3 = r2(4 + 0.7 * good_estimate)
    record = {
        "index": index,
        "fruitType": kind,
        "seedsAmount": seeds,
        "badSeedsAmount": bad,
        "bombsAmount": bombs,
        "radius": r2(radius),
        "speed": r2(speed),
        "henSpeed": r2(hen),
        "insectPresent": False,
        "seedsWidth": 1.1,
        "tutorialType": "TT_None",
        "timeFor2Stars": r2(2 * t3 + 4),
        "timeFor3Stars": t3,
        "turnsToRespawn": 1.8,
        "hasFog": False,
        "gameplayChangingSeedType": "GCST_None",
    }
    record.update(extra)
    return record


# ---- block 0: corn, one idea at a time ---------------------------------------------------
# (seeds, bad, bombs, lasers, colours, ring speed, bird speed, extras)
CORN = [
    (10, 2, 0, 0, 0, 18, -30, {"tutorialType": "TT_GoodAndBad"}),   # 0 tap on the good ones
    (12, 3, 0, 0, 0, 20, -32, {}),                                  # 1 worms come out of bad seeds
    (12, 0, 1, 0, 0, 20, -32, {"tutorialType": "TT_Bomb"}),         # 2 a bomb
    (14, 2, 1, 0, 0, 22, -34, {"insectPresent": True}),             # 3 the insect
    (16, 4, 1, 0, 0, 24, -36, {}),                                  # 4 more and faster
    (16, 2, 0, 1, 0, 24, -36, {}),                                  # 5 a laser
    (18, 5, 1, 1, 0, 26, -38, {}),                                  # 6 bomb and laser
    (18, 2, 0, 1, 1, 26, -38, {}),                                  # 7 the colour switch (its bad seeds flank the laser)
    (18, 6, 1, 0, 0, 34, -40, {}),                                  # 8 a faster ring
    (18, 4, 0, 0, 0, 26, -38, {"gameplayChangingSeedType": "GCST_UFO"}),    # 9 the UFO
    (20, 6, 2, 1, 0, 28, -40, {}),                                  # 10 two bombs
    (20, 6, 1, 0, 0, 30, 60, {}),                                   # 11 ring and bird turn the same way
    (20, 5, 1, 0, 0, 30, -42, {"gameplayChangingSeedType": "GCST_Freeze"}),  # 12 the freeze
    (22, 8, 1, 1, 0, 30, -42, {"insectPresent": True}),             # 13 crowded
    (20, 5, 1, 0, 0, 26, -38, {"hasFog": True}),                    # 14 the first fog
    (22, 7, 1, 1, 0, 32, -44, {"insectPresent": True, "insectGood": False}),  # 15 an insect to avoid
    (22, 2, 1, 0, 2, 32, -44, {}),                                  # 16 two colour seeds (bad: the bomb's flanks)
    (22, 6, 1, 0, 0, 32, -44, {"gameplayChangingSeedType": "GCST_Fire"}),   # 17 the fire run
    (24, 8, 2, 1, 0, 34, -46, {"hasFog": True}),                    # 18 fog and a busy ring
    (24, 9, 2, 1, 1, 40, -50, {"gameplayChangingSeedType": "GCST_UFO", "insectPresent": True}),  # 19 finale
]


def corn_block(start):
    out = []
    for pos, (n, bad, bombs, lasers, colours, speed, hen, extra) in enumerate(CORN):
        special = bool(extra.get("gameplayChangingSeedType"))
        n, bad, bombs, lasers = fit_ring("Corn", n, bad, bombs, lasers, colours, special, range(n, n + 5))
        flanks = 2 * (bombs + lasers) + (2 if extra.get("gameplayChangingSeedType") else 0)
        good = n - max(bad, flanks) - bombs - lasers - colours
        radius = lerp(1.6, 1.9, pos / 19)
        rec = base(start + pos, "Corn", n, bad, bombs, radius, speed, hen, good,
                   laserSeedsAmount=lasers, colorSeedsAmount=colours)
        rec.update(extra)
        out.append(rec)
    return out


# ---- the other blocks: a shared curve, each kind adding its own fields --------------------

def respawn_turns(laps, speed, hen):
    """turnsToRespawn for regrowth that takes `laps` passes of the bird over the ring.

    Regrowth lasts turnsToRespawn x 360 / (|hen| + |speed|) seconds, but the bird passes
    each seed once every 360 / |hen - speed| seconds. When ring and bird turn the same way
    the bird crawls over the ring while the regrowth clock runs at the sum of the speeds,
    so the turns are scaled up to keep every seed regrowing only after `laps` passes."""
    return r2(laps * (abs(hen) + abs(speed)) / abs(hen - speed))


def ring_counts(t, n):
    """Bad seeds, bombs, lasers and colour seeds for a ring of n seeds at difficulty t."""
    bad = int(round(lerp(0.15, 0.38, t) * n))
    bombs = 0 if t < 0.1 else (1 if t < 0.6 else 2)
    lasers = 0 if t < 0.25 else 1
    colours = 0 if t < 0.45 else 1
    return bad, bombs, lasers, colours


# What giving a ring room for its specials may cost, cheapest first: a drawn bad seed fewer, a
# seed more, the second bomb, the laser, the only bomb.
COST_BAD, COST_SEED, COST_SECOND_BOMB, COST_LASER, COST_LAST_BOMB = 1, 2, 4, 12, 20


def fit_ring(kind, n, bad, bombs, lasers, colours, special, sizes):
    """The cheapest (seeds, bad, bombs, lasers) near the wanted ones whose 60 clock layouts hold
    every special (see ring_layout.py): `sizes` are the seed counts the ring may take, in
    order. Bad seeds keep their share of the ring; fewer are drawn only down to what the
    flanks give anyway and never below half the wanted share."""
    flank = kind != "Pistachio"
    share = bad / n
    best = None
    for drop_bomb in range(bombs + 1):
        for drop_laser in ([0, 1] if lasers else [0]):
            bo, la = bombs - drop_bomb, lasers - drop_laser
            flanks = 2 * (bo + la + int(special)) if flank else 0
            for size in sizes:
                wanted = int(round(share * size))
                low = max(min(wanted, flanks), int(round(0.5 * wanted)), 1 if colours else 0)
                for b in range(wanted, low - 1, -1):
                    cost = (COST_SEED * (size - n) + COST_BAD * (wanted - b) + COST_LASER * drop_laser +
                            (COST_LAST_BOMB if bo == 0 else 0) + COST_SECOND_BOMB * min(drop_bomb, bombs - 1))
                    if best and cost >= best[0]:
                        continue
                    if ring_layout.holding(size, b, bo, la, colours, special, flank) == 60:
                        best = (cost, size, b, bo, la)
    if not best:
        raise ValueError("no room for the specials of a %s ring of %d seeds" % (kind, n))
    return best[1:]


def garnet_rings(rings, radius, shift, reach=0.78):
    """Seeds per concentric ring, outermost first. A peck takes the seed nearest the beak if
    it is within reach (measure below seedsWidth, 1.1), and a seed reaches `reach` of its arc
    at the widest (a garnet seed about 0.78, a hazelnut, whose nut is half as big again, about
    1.16). Where the ring the bird eats has a gap, the next ring in must still be out of
    reach, so each inner ring gets at most the bird's distance to it over `reach`, times 0.78,
    as its arc."""
    counts = []
    for i in range(rings):
        r = radius - i * shift
        gap = shift * (1 - 0.1 * max(0, i - 1))     # the bird's distance to ring i from ring i - 1
        arc = 0.6 if i == 0 else min(0.6, gap * 0.78 / reach)  # scene units of ring per seed
        counts.append(max(6, int(math.ceil(2 * math.pi * r / arc))))
    return counts


def block(start, b, kind):
    out = []
    for pos in range(20):
        t = pos / 19                      # within the block: 0 gentle, 1 the block's finale
        g = b / 12                        # through the game
        index = start + pos
        fog = pos in FOG_POSITIONS
        changing = "GCST_None" if kind in NO_CHANGING else CHANGING.get(pos, "GCST_None")
        insect = pos % 4 == 3
        insect_good = not (pos % 8 == 7 and b >= 3)
        if kind == "Cherry":
            # The cherry's insect runs on the shrinking rim: once the ring is nearly gone it
            # never leaves the beak, so one to avoid could make the last seeds unreachable.
            insect_good = True
        speed = lerp(20, 40, t) + 8 * g
        hen = -(lerp(32, 48, t) + 8 * g)
        if pos % 6 == 4 and kind not in ("Hazelnut", "Rotator"):
            # Now and then ring and bird turn the same way. The bird passes the seeds at the
            # difference of the two speeds, so it turns a good deal faster than the ring: with
            # the bird at its usual speed a lap took half a minute or more.
            hen = speed + lerp(30, 40, t)
        extra = {"hasFog": fog, "gameplayChangingSeedType": changing, "insectPresent": insect}
        if insect and not insect_good:
            extra["insectGood"] = False
        if kind in ("Raspberry", "Cherry", "Pistachio", "Almond", "Blackberry", "Rotator"):
            n = int(round(lerp(12, 22, t)))
            bad, bombs, lasers, colours = ring_counts(t, n)
            radius = lerp(1.6, 1.9, t)
            fields = {"laserSeedsAmount": lasers}
            if kind != "Blackberry":
                fields["colorSeedsAmount"] = colours
            if kind == "Raspberry":
                fields.update(verticalAmplitude=r2(lerp(0.25, 0.7, t)), verticalPeriod=r2(lerp(6, 4, t)),
                              horizontalAmplitude=r2(lerp(0.15, 0.5, t)), horizontalPeriod=r2(lerp(7, 5, t)))
            if kind == "Cherry":
                fields["speedMultiplicator"] = r2(lerp(1.4, 2.4, t))
            if kind == "Rotator":
                # The sectors show no laser picture, so the kiwi has none.
                fields.update(laserSeedsAmount=0, topSpeed=r2(lerp(25, 60, t)),
                              timeToStop=None if pos < 10 else r2(lerp(6, 3, t)),
                              rotationSpeedStep=r2(lerp(6, 10, t)), layerDepth=0.45,
                              goodColors=["#7fc241", "#93d14f", "#6aae34"],
                              badColors=["#5a3b2e", "#6b4436", "#4d3027"])
                lasers = 0
                speed = 0
                # Pecks spin the ring up the bird's way of turning: turning the same way as the
                # bird, it soon matches the bird's speed and the bird stands still over the
                # seeds (a run could take minutes). Bird and ring always turn opposite ways.
                hen = -abs(hen)
            if kind == "Blackberry":
                colours = 0
                extra["turnsToRespawn"] = respawn_turns(lerp(3.2, 2.6, t), speed, hen)
            if kind in ("Pistachio",):
                speed = max(speed, 15)
            special = changing != "GCST_None"
            if kind == "Blackberry":
                # Seeded from the running time, not the clock: no fixed set of layouts to fit,
                # so a ring with another special keeps to one bomb, which leaves every special
                # room on any layout (the content test samples 60 running times).
                if lasers or special:
                    bombs = min(bombs, 1)
            else:
                n, bad, bombs, lasers = fit_ring(kind, n, bad, bombs, lasers, colours, special,
                                                 range(n, n + 5))
                if "laserSeedsAmount" in fields:
                    fields["laserSeedsAmount"] = lasers
            good = n - max(bad, 2 * (bombs + lasers)) - bombs - lasers - colours
            rec = base(index, kind, n, bad, bombs, radius, speed, hen, good, **fields)
            if kind == "Blackberry":
                # Nothing is cleared before the bird has passed every drupelet once.
                lap = 360 / abs(hen - speed)
                rec["timeFor3Stars"] = r2(max(rec["timeFor3Stars"], 1.5 * lap + 2))
                rec["timeFor2Stars"] = r2(2 * rec["timeFor3Stars"] + 4)
        elif kind in ("Apple", "Durian"):
            n = [15, 15, 18, 18, 20, 20, 24][min(6, int(t * 7))]
            bad, bombs, lasers, colours = ring_counts(t, n)
            n, bad, bombs, lasers = fit_ring(kind, n, bad, bombs, lasers, colours, changing != "GCST_None",
                                             [x for x in (15, 18, 20, 24) if x >= n])
            radius = lerp(1.7, 1.9, t)
            fields = {"laserSeedsAmount": lasers, "colorSeedsAmount": colours}
            if kind == "Apple":
                fields["period"] = r2(lerp(8, 4, t))
            else:
                fields["detonatorsOnStart"] = int(round(lerp(3, 10, t)))
            good = n - max(bad, 2 * (bombs + lasers)) - bombs - lasers - colours
            rec = base(index, kind, n, bad, bombs, radius, speed, hen, good, **fields)
            if kind == "Durian":
                rec["timeFor3Stars"] = r2(rec["timeFor3Stars"] + 0.8 * fields["detonatorsOnStart"])
                rec["timeFor2Stars"] = r2(2 * rec["timeFor3Stars"] + 4)
        elif kind in ("Garnet", "Hazelnut"):
            rings = 2 if t < 0.35 else (3 if t < 0.75 else 4)
            outer = int(round(lerp(14, 18, t)))
            seeds_on = [max(6, outer - 3 * i) for i in range(rings)]
            shift = 0.35
            if kind == "Garnet":
                shift = 0.5
                seeds_on = garnet_rings(rings, 2.0 if rings < 4 else 2.1, shift)
                outer = seeds_on[0]
            else:
                # The same rule for the hazelnut's bigger reach; rings a little further apart
                # keep the inner rings from crowding.
                shift = 0.55 if rings < 4 else 0.45
                seeds_on = garnet_rings(rings, 2.0 if rings < 4 else 2.1, shift, reach=1.16)
                outer = seeds_on[0]
            bad_on = [int(round(lerp(0.15, 0.35, t) * s)) for s in seeds_on]
            bombs_on = [1 if (t > 0.15 and i == 0) or (t > 0.6 and i == 1) else 0 for i in range(rings)]
            lasers_on = [1 if t > 0.3 and i == rings - 1 else 0 for i in range(rings)]
            colours_on = [1 if t > 0.5 and i == 0 else 0 for i in range(rings)]
            radius = 2.0 if rings < 4 else 2.1
            good = sum(seeds_on) - sum(bad_on) - 3 * sum(bombs_on) - 3 * sum(lasers_on) - sum(colours_on)
            if kind == "Hazelnut":
                speed = max(speed, 15)
                # Ring and bird always turn opposite ways: turning the same way, the bird
                # passes each shell of the small inner rings only every half minute or so,
                # and a good nut must be open at that moment to be eaten.
                hen = -abs(hen)
            rec = base(index, kind, outer, sum(bad_on), sum(bombs_on), radius, speed, hen, good,
                       seedsOnRadiuses=seeds_on, badSeedsOnRadiuses=bad_on, bombsOnRadiuses=bombs_on,
                       laserSeedsAmount=lasers_on, colorSeedsAmount=colours_on, radiusShift=shift)
        elif kind == "Watermelon":
            rows = 2 if t < 0.35 else (3 if t < 0.75 else 4)
            outer = int(round(lerp(8, 11, t)))
            seeds_on = [max(4, outer - i) for i in range(rows)]
            bad_on = [int(round(lerp(0.15, 0.35, t) * s)) for s in seeds_on]
            bombs_on = [1 if t > 0.15 and i == 0 else 0 for i in range(rows)]
            lasers_on = [0] * rows
            colours_on = [1 if t > 0.5 and i == rows - 1 else 0 for i in range(rows)]
            good = sum(seeds_on) - sum(bad_on) - 3 * sum(bombs_on) - sum(colours_on)
            # The bird's place on the fan is the sum of both swings, which reverse together at
            # the fan's edge: fan and bird always swing opposite ways, or the bird would only
            # ever cover a narrow band in the middle of the fan.
            rec = base(index, kind, outer, sum(bad_on), sum(bombs_on), 2.4, lerp(20, 36, t), -lerp(26, 44, t), good,
                       seedsOnRadiuses=seeds_on, badSeedsOnRadiuses=bad_on, bombsOnRadiuses=bombs_on,
                       laserSeedsAmount=lasers_on, colorSeedsAmount=colours_on,
                       angleAmplitude=r2(lerp(40, 65, t)), seedHeight=r2(lerp(0.18, 0.14, t)),
                       goodSeedsColors=["#e94b3c", "#f25f4c", "#d93a2b"],
                       badSeedsColors=["#3b2a20", "#2e2018"])
        elif kind == "Pea":
            pods = 1 if t < 0.3 else (2 if t < 0.7 else 3)
            per = int(round(lerp(8, 10, t)))
            n = pods * per
            bad = int(round(lerp(0.15, 0.35, t) * n))
            bombs = 0 if t < 0.15 else (1 if t < 0.6 else 2)
            # The pea's layout follows the ring's rules; a pod more of peas is a seed count it
            # may take.
            n, bad, bombs, _ = fit_ring(kind, n, bad, bombs, 0, 0, changing != "GCST_None",
                                        [n + pods * k for k in range(3)])
            good = n - bad - 3 * bombs
            rec = base(index, kind, n, bad, bombs, 0, lerp(4, 12, t), lerp(1.0, 1.8, t), good,
                       pods=pea_pods(pods), peaSpeed=r2(lerp(0.3, 0.8, t)))
        else:
            raise ValueError(kind)
        rec.update(extra)
        out.append(rec)
    return out


def pea_pods(count):
    """`count` pods, in the bird's order, each about as long as its row of peas needs for
    peas of roughly the same size on every level (0.5 to 0.55 units on one or two pods,
    0.35 on three): one arched pod; two arches facing each other like a lens, tip to tip;
    three arcs round the centre with gaps the bird hops across."""
    pods = []
    if count == 1:
        pods.append(arch(2.1, -2.1, -0.25, 0.6))
    elif count == 2:
        pods.append(arch(2.0, -2.0, 0.15, 0.85))
        pods.append(arch(-2.0, 2.0, -0.15, -0.85))
    else:
        span = 100.0
        for p in range(count):
            a0 = 90 + p * 360.0 / count - span / 2
            pts = []
            for k in range(7):
                a = math.radians(a0 + span * k / 6)
                pts.append([r2(2.0 * math.cos(a)), r2(2.0 * math.sin(a))])
            pods.append(pts)
    return pods


def arch(x0, x1, y, height):
    """Nine points of a parabolic arch from (x0, y) to (x1, y), `height` above the ends at
    its middle (below for a negative height)."""
    pts = []
    for k in range(9):
        u = k / 8
        x = lerp(x0, x1, u)
        pts.append([r2(x), r2(y + height * (1 - (2 * u - 1) ** 2))])
    return pts


STAR_TIMES = os.path.join(HERE, "star_times.json")


def measured_star_times():
    """Star times by level index as calibrate_stars.py measured them from the bot's play;
    empty before the first calibration (the formula in `base` stands in)."""
    if not os.path.exists(STAR_TIMES):
        return {}
    with open(STAR_TIMES, encoding="utf-8") as f:
        return {x["index"]: (x["timeFor3Stars"], x["timeFor2Stars"]) for x in json.load(f)["levels"]}


def main():
    measured = measured_star_times()
    for b, kind in enumerate(BLOCKS):
        start = 20 * b
        records = corn_block(start) if kind == "Corn" else block(start, b, kind)
        for rec in records:
            if rec["index"] in measured:
                rec["timeFor3Stars"], rec["timeFor2Stars"] = measured[rec["index"]]
        name = "levels_%03d-%03d_%s.json" % (start, start + 19, kind.lower())
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write('{\n  "levels": [\n')
            f.write(",\n".join("    " + json.dumps(r, separators=(", ", ": ")) for r in records))
            f.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
