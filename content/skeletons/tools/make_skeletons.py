#!/usr/bin/env python3
"""Writes the skeleton files of content/skeletons from the rigs described here.

The JSON files are the content the game loads; this script is how they are made, so
change a rig here and run it again (python3 content/skeletons/tools/make_skeletons.py).
Units are world units; the bird stands on its feet at the origin and faces +x.
"""

import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


# ---- small builders ---------------------------------------------------------

def rot(*keys):
    """Rotate keys: (time, degrees[, curve])."""
    return [dict(time=round(k[0], 5), value=round(k[1], 4), **({"curve": k[2]} if len(k) > 2 else {}))
            for k in keys]


def move(*keys):
    """Translate or scale keys: (time, x, y[, curve])."""
    return [dict(time=round(k[0], 5), x=round(k[1], 4), y=round(k[2], 4),
                 **({"curve": k[3]} if len(k) > 3 else {})) for k in keys]


def colors(*keys):
    """Colour keys: (time, "RRGGBBAA"[, curve])."""
    return [dict(time=round(k[0], 5), color=k[1], **({"curve": k[2]} if len(k) > 2 else {})) for k in keys]


def attach(*keys):
    """Attachment keys: (time, name or None)."""
    return [dict(time=round(k[0], 5), name=k[1]) for k in keys]


def wave(period, amplitude, count=4, phase=0.0, base=0.0, curve="easeInOut"):
    """A loop of rotate keys swinging around base: a sine sampled at the quarter points."""
    keys = []
    for i in range(count + 1):
        t = period * i / count
        keys.append((t, base + amplitude * math.sin(2 * math.pi * (i / count + phase)), curve))
    return rot(*keys)


def bob(period, dx, dy, count=4, phase=0.0):
    """Translate keys swaying dx side to side and lifting dy twice per period."""
    keys = []
    for i in range(count + 1):
        s = math.sin(2 * math.pi * (i / count + phase))
        keys.append((period * i / count, dx * s, dy * abs(s), "easeInOut"))
    return move(*keys)


def anim(duration, bones=None, slots=None, events=None):
    out = {"duration": round(duration, 5)}
    if bones:
        out["bones"] = bones
    if slots:
        out["slots"] = slots
    if events:
        out["events"] = [{"time": round(t, 5), "name": n} for t, n in events]
    return out


def circle(r, color, x=0, y=0, **extra):
    return dict(shape="circle", radius=r, color=color, x=x, y=y, **extra)


def ellipse(w, h, color, x=0, y=0, rotation=0, **extra):
    return dict(shape="ellipse", width=w, height=h, color=color, x=x, y=y, rotation=rotation, **extra)


def rect(w, h, color, x=0, y=0, corner=0.0, rotation=0, **extra):
    return dict(shape="rect", width=w, height=h, corner=corner, color=color, x=x, y=y, rotation=rotation, **extra)


def poly(points, color, x=0, y=0, rotation=0, **extra):
    flat = [round(v, 4) for p in points for v in p]
    return dict(shape="polygon", points=flat, color=color, x=x, y=y, rotation=rotation, **extra)


def stroke(points, width, color, x=0, y=0):
    flat = [round(v, 4) for p in points for v in p]
    return dict(shape="stroke", points=flat, line=width, color=color, x=x, y=y)


def star_points(n, outer, inner, start=90):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(start + 180 * i / n)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def write(name, doc):
    doc = {"skeleton": {"name": name, "format": 1}, **doc}
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, sort_keys=False)
        f.write("\n")


# ---- the bird ---------------------------------------------------------------

BIRD_BONES = [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 0.36},
    {"name": "body", "parent": "hip"},
    {"name": "tail", "parent": "body", "x": -0.36, "y": 0.04, "rotation": 170},
    {"name": "leg_back", "parent": "hip", "x": -0.07, "y": -0.22},
    {"name": "foot_back", "parent": "leg_back", "y": -0.13},
    {"name": "leg_front", "parent": "hip", "x": 0.08, "y": -0.22},
    {"name": "foot_front", "parent": "leg_front", "y": -0.13},
    {"name": "head", "parent": "body", "x": 0.2, "y": 0.32},
    {"name": "eye", "parent": "head", "x": 0.09, "y": 0.05},
    {"name": "beak_upper", "parent": "head", "x": 0.2, "y": -0.01},
    {"name": "beak_lower", "parent": "head", "x": 0.19, "y": -0.04},
    {"name": "crest", "parent": "head", "x": -0.02, "y": 0.22},
    {"name": "wing", "parent": "body", "x": -0.04, "y": 0.04},
    {"name": "weapon", "parent": "body", "x": 0.22, "y": -0.06},
    {"name": "muzzle", "parent": "weapon", "x": 0.62, "y": 0.04},
    # The point the chick's head reaches for in the feeding game; moved by code.
    {"name": "IK", "parent": "root", "x": 0.4, "y": 0.8},
]

# Draw order, back to front. Feature slots (crest, hat, glasses, scarf, cheek, weapon)
# show only in the skins that hold an attachment for them.
BIRD_SLOTS = [
    ("splash", "root", "splash"),
    ("leg_back", "leg_back", "leg"),
    ("foot_back", "foot_back", "foot"),
    ("tail", "tail", "tail"),
    ("body", "body", "body"),
    ("belly", "body", "belly"),
    ("scarf", "body", "scarf"),
    ("leg_front", "leg_front", "leg"),
    ("foot_front", "foot_front", "foot"),
    ("crest", "crest", "crest"),
    ("head", "head", "head"),
    ("cheek", "head", "cheek"),
    ("eye", "eye", "eye"),
    ("pupil", "eye", "pupil"),
    ("glasses", "eye", "glasses"),
    ("beak_lower", "beak_lower", "beak_lower"),
    ("beak_upper", "beak_upper", "beak_upper"),
    ("hat", "head", "hat"),
    ("weapon", "weapon", "weapon"),
    ("flash", "muzzle", "flash"),
    ("wing", "wing", "wing"),
]


def bird_base_attachments(p):
    """The body parts in one palette p (a dict of colours)."""
    return {
        "body": {"body": ellipse(0.82, 0.7, p["body"])},
        "belly": {"belly": ellipse(0.5, 0.42, p["belly"], x=0.1, y=-0.1)},
        "head": {"head": circle(0.25, p["head"])},
        "wing": {"wing": ellipse(0.46, 0.26, p["wing"], x=-0.06, y=-0.02, rotation=-18),
                 "wing_up": ellipse(0.46, 0.22, p["wing"], x=-0.12, y=0.12, rotation=40)},
        "tail": {"tail": poly([(0, 0.08), (0.3, 0.14), (0.34, 0), (0.3, -0.12), (0, -0.06)], p["tail"])},
        "beak_upper": {"beak_upper": poly([(0, 0.05), (0.17, -0.005), (0, -0.03)], p["beak"])},
        "beak_lower": {"beak_lower": poly([(0, 0.0), (0.13, -0.01), (0, -0.05)], p["beak_dark"])},
        "leg_back": {"leg": stroke([(0, 0), (0, -0.13)], 0.035, p["legs"])},
        "leg_front": {"leg": stroke([(0, 0), (0, -0.13)], 0.035, p["legs"])},
        "foot_back": {"foot": stroke([(-0.04, 0), (0.08, 0)], 0.035, p["legs"])},
        "foot_front": {"foot": stroke([(-0.04, 0), (0.08, 0)], 0.035, p["legs"])},
    }


DEFAULT_PALETTE = dict(body="9aa4b4", belly="d9dee6", head="8a95a8", wing="7a8496", tail="6c7688",
                       beak="f5a623", beak_dark="d4881a", legs="f08a24")

BIRD_DEFAULT_ATTACHMENTS = {
    **bird_base_attachments(DEFAULT_PALETTE),
    "eye": {"eye": circle(0.075, "ffffff"),
            "eye_closed": stroke([(-0.06, 0.0), (0.0, -0.02), (0.06, 0.0)], 0.025, "2b2b2b")},
    "pupil": {"pupil": circle(0.04, "1c1c24", x=0.02)},
    "splash": {"splash_ring": ellipse(0.9, 0.16, "7fc8f8b0", y=0.02)},
    "flash": {"flash_star": poly(star_points(5, 0.14, 0.06), "ffe066", rotation=-90)},
}


def pal(body, belly, head=None, wing=None, tail=None, beak="f5a623", legs="f08a24"):
    return dict(body=body, belly=belly, head=head or body, wing=wing or body, tail=tail or wing or body,
                beak=beak, beak_dark=beak, legs=legs)


def crest(color, spikes=3):
    pts = [(-0.1, 0)]
    for i in range(spikes):
        x0 = -0.1 + 0.2 * i / spikes
        pts += [(x0 + 0.1 / spikes, 0.16 + 0.04 * (i % 2)), (x0 + 0.2 / spikes, 0.02)]
    pts.append((0.1, 0))
    return {"crest": {"crest": poly(pts, color)}}


def hat(color):
    return {"hat": {"hat": rect(0.32, 0.2, color, x=-0.02, y=0.27, corner=0.06)}}


def helmet(color):
    return {"hat": {"hat": poly([(-0.27, 0.1), (-0.2, 0.3), (0.0, 0.36), (0.2, 0.3), (0.27, 0.1)], color)}}


def glasses(color="1a1a1a"):
    return {"glasses": {"glasses": rect(0.2, 0.1, color + "e0", x=0.0, y=0.0, corner=0.03)}}


def scarf(color):
    return {"scarf": {"scarf": rect(0.42, 0.1, color, x=0.2, y=0.2, corner=0.04, rotation=-25)}}


def cheek(color="ff8fa3"):
    return {"cheek": {"cheek": circle(0.05, color + "c0", x=0.06, y=-0.08)}}


WEAPONS = {
    # Rifle: long barrel, magazine and stock.
    "rifle": poly([(-0.2, 0.05), (0.6, 0.05), (0.6, 0.01), (0.1, 0.0), (0.08, -0.14), (0.0, -0.14),
                   (0.0, -0.02), (-0.2, -0.06)], "3b3b3b"),
    "pistol": poly([(0.0, 0.05), (0.3, 0.05), (0.3, -0.01), (0.08, -0.01), (0.06, -0.12), (0.0, -0.12)],
                   "2f2f36"),
    "shotgun": poly([(-0.25, 0.04), (0.55, 0.06), (0.55, -0.01), (0.0, -0.02), (-0.25, -0.08)], "6b4a2b"),
    "knife": poly([(0.0, 0.02), (0.12, 0.02), (0.42, 0.0), (0.12, -0.04), (0.0, -0.04)], "c9ced6"),
}

# Skin name -> (palette, extra attachments). The weapon skins add the weapon their name carries.
BIRD_SKINS = {
    "pigeon": (pal("9aa4b4", "d9dee6", head="7d8aa3", wing="7a8496"), {**cheek("b58ad6")}),
    "chick": (pal("ffd84d", "fff1a8", wing="f5c400"), {**crest("ffc61a", 2), **cheek()}),
    "red": (pal("e5383b", "ffb3b3", wing="b81d24"), {**crest("b81d24")}),
    "chicken": (pal("fafafa", "ffffff", wing="e8e8e8", beak="ffb000"), {**crest("e63946", 3)}),
    "wood": (pal("8d5a3b", "d9b38c", wing="6b4226", head="a0522d"), {**crest("d62828", 2)}),
    "frutty": (pal("ff9f1c", "ffe0a3", wing="2ec4b6", head="ffbf69"), {**glasses("e71d36")}),
    "sparrow": (pal("a97c50", "efdcc2", wing="7f5539", head="8c6a4f"), {**cheek("ffffff")}),
    "parrot": (pal("2ecc71", "f1c40f", wing="3498db", head="e74c3c", beak="333333"), {**crest("e74c3c")}),
    "peacock": (pal("1d6fa5", "55c1b6", wing="0b7a75", tail="2a9d8f"), {**crest("f4d35e", 3)}),
    "crow": (pal("2b2d42", "4a4e69", wing="1b1b2f", beak="595959", legs="595959"), {**glasses("111111")}),
    "seagull": (pal("f5f5f5", "ffffff", wing="9e9e9e", beak="ffcc00"), {**scarf("1e88e5")}),
    "tropical": (pal("ff5d8f", "ffd6e0", wing="00b4d8", head="ffb703"), {**hat("90be6d")}),
    "green_parrot": (pal("38b000", "ccff33", wing="007200", beak="4a4a4a"), {**crest("ffd60a", 2)}),
    "solan": (pal("fdfdfd", "f1f1f1", head="ffe8a3", wing="222222", beak="8fa3b3"), {**scarf("f4a261")}),
    "pink_pigeon": (pal("f7a1c4", "ffe3ef", wing="e56b9f", head="f48fb1"), {**cheek("ff4d6d")}),
    "kiwi": (pal("7f5a36", "a47148", wing="6f4e37", beak="e0c9a6", legs="c2a27c"), {**hat("7cb518")}),
    "jazzy": (pal("7b2cbf", "e0aaff", wing="3c096c", head="9d4edd"), {**glasses("ffd60a"), **hat("111111")}),
    "rainbow": (pal("ff595e", "ffca3a", wing="1982c4", head="8ac926", tail="6a4c93"), {**crest("ff924c", 3)}),
    "army_pigeon": (pal("6b705c", "a5a58d", wing="3f4238", head="7d8aa3"),
                    {**helmet("4b5320"), "weapon": {"weapon": WEAPONS["shotgun"]}}),
    "army_seagull": (pal("e9ecef", "ffffff", wing="6c757d", beak="ffcc00"),
                     {**helmet("556b2f"), "weapon": {"weapon": WEAPONS["pistol"]}}),
    "army_chick": (pal("ffd84d", "fff1a8", wing="8a7f3a"),
                   {**helmet("4b5320"), "weapon": {"weapon": WEAPONS["rifle"]}}),
    "army_chicken": (pal("fafafa", "ffffff", wing="7d8c5c", beak="ffb000"),
                     {**crest("e63946", 3), **scarf("4b5320"), "weapon": {"weapon": WEAPONS["knife"]}}),
}


def bird_skins():
    skins = {"default": {"attachments": BIRD_DEFAULT_ATTACHMENTS}}
    for name, (palette, extras) in BIRD_SKINS.items():
        atts = bird_base_attachments(palette)
        for slot, table in extras.items():
            atts.setdefault(slot, {}).update(table)
        skins[name] = {"attachments": atts}
    # The camouflage body that a menu may clone into a skin of its own at run time.
    skins["army_chick"]["attachments"]["body"]["body"]["image"] = "body_army"
    return skins


# --- bird animations ---

def run_loop(weapon=None, water=False):
    """Run cycle of 0.4 s: hip bobs twice, legs scissor, wing flaps, head nods."""
    d = 0.4
    bones = {
        "hip": {"translate": move((0, 0, 0), (0.1, 0, 0.07, "easeOut"), (0.2, 0, 0, "easeIn"),
                                  (0.3, 0, 0.07, "easeOut"), (0.4, 0, 0)),
                "rotate": wave(d, 4, phase=0.25, base=-8)},
        "leg_back": {"rotate": wave(d, 38)},
        "leg_front": {"rotate": wave(d, 38, phase=0.5)},
        "foot_back": {"rotate": wave(d, 20, phase=0.1)},
        "foot_front": {"rotate": wave(d, 20, phase=0.6)},
        "head": {"rotate": wave(d / 2, 5, count=2, phase=0.25, base=4),
                 "translate": bob(d / 2, 0.02, 0.02, count=2)},
        "tail": {"rotate": wave(d / 2, 8, count=2)},
    }
    if weapon is None:
        bones["wing"] = {"rotate": wave(d / 2, 22, count=2, base=6)}
    else:
        # The wing holds the weapon forward and only shakes a little.
        bones["wing"] = {"rotate": wave(d / 2, 4, count=2, base=-40)}
    slots = {}
    if water:
        bones["leg_back"] = {"rotate": wave(d, 50)}
        bones["leg_front"] = {"rotate": wave(d, 50, phase=0.5)}
        slots["splash"] = {"attachment": attach((0, "splash_ring")),
                           "color": colors((0, "7fc8f8c0"), (0.2, "7fc8f840"), (0.4, "7fc8f8c0"))}
    else:
        slots["splash"] = {"attachment": attach((0, None))}
    return anim(d, bones, slots)


def hidden_fx():
    """Slots that only some animations show: hidden at the start of every bird animation."""
    return {"splash": {"attachment": attach((0, None))}, "flash": {"attachment": attach((0, None))}}


def peck(d=0.35, empty=False):
    """Hop and peck: the head dips forward, the beak opens and snaps shut."""
    bones = {
        "hip": {"translate": move((0, 0, 0), (0.12, 0.04, 0.16, "easeOut"), (0.24, 0.06, 0, "easeIn"), (d, 0, 0))},
        "body": {"rotate": rot((0, 0), (0.14, -18, "easeOut"), (0.26, -26), (d, 0, "easeInOut"))},
        "head": {"rotate": rot((0, 0), (0.12, -30, "easeIn"), (0.2, -48), (d, 0, "easeOut")),
                 "translate": move((0, 0, 0), (0.2, 0.1, -0.08), (d, 0, 0))},
        "beak_lower": {"rotate": rot((0, 0), (0.1, -28), (0.2, -30 if empty else 0, "stepped"),
                                     (0.26, 0), (d, 0))},
        "wing": {"rotate": rot((0, 0), (0.12, 40, "easeOut"), (0.24, -10), (d, 0))},
        "leg_back": {"rotate": rot((0, 0), (0.12, -20), (d, 0))},
        "leg_front": {"rotate": rot((0, 0), (0.12, 25), (d, 0))},
    }
    return anim(d, bones, hidden_fx())


def tumble(d=1.3, weapon=None):
    """A failed peck: a sting, a stagger backwards, eyes shut and two coughs."""
    bones = {
        "hip": {"rotate": rot((0, 0), (0.15, 22, "easeOut"), (0.5, 14), (0.8, 18), (d, 0, "easeInOut")),
                "translate": move((0, 0, 0), (0.15, -0.12, 0.05, "easeOut"), (0.5, -0.1, 0), (d, 0, 0))},
        "head": {"rotate": rot((0, 0), (0.15, 25), (0.55, -20, "easeOut"), (0.62, 10), (0.85, -22, "easeOut"),
                               (0.92, 8), (d, 0))},
        "beak_lower": {"rotate": rot((0, 0), (0.52, 0), (0.55, -35), (0.65, 0), (0.82, 0), (0.85, -35),
                                     (0.95, 0))},
        "wing": {"rotate": rot((0, 0), (0.15, 70, "easeOut"), (0.4, 50), (0.6, 65), (d, 0))},
        "leg_front": {"rotate": rot((0, 0), (0.15, 30), (0.6, 10), (d, 0))},
        "tail": {"rotate": rot((0, 0), (0.15, -25), (d, 0))},
    }
    slots = {**hidden_fx(), "eye": {"attachment": attach((0, "eye"), (0.12, "eye_closed"), (1.05, "eye"))},
             "pupil": {"attachment": attach((0, "pupil"), (0.12, None), (1.05, "pupil"))}}
    if weapon is not None:
        # The weapon is fumbled and caught again.
        bones["weapon"] = {"rotate": rot((0, 0), (0.2, -60, "easeOut"), (0.7, -45), (d, 0, "easeInOut")),
                           "translate": move((0, 0, 0), (0.2, -0.05, 0.12), (d, 0, 0))}
    return anim(d, bones, slots, events=[(0.05, "fail"), (0.55, "couch"), (0.85, "couch")])


def knocked_away(d=1.0):
    """Hit by a bad insect: thrown up and back, spinning twice, and landing again."""
    bones = {
        "hip": {"translate": move((0, 0, 0), (0.35, -1.0, 1.2, "easeOut"), (0.7, -1.4, 0.4, "easeIn"),
                                  (0.85, -0.4, 0.15), (d, 0, 0, "easeOut")),
                "rotate": rot((0, 0), (0.7, 720, "easeOut"), (d, 720))},
        "wing": {"rotate": rot((0, 0), (0.1, 80), (0.2, -10), (0.3, 80), (0.4, -10), (0.6, 60), (d, 0))},
        "leg_back": {"rotate": rot((0, 0), (0.3, -50), (0.7, 30), (d, 0))},
        "leg_front": {"rotate": rot((0, 0), (0.3, 40), (0.7, -30), (d, 0))},
    }
    slots = {**hidden_fx(), "eye": {"attachment": attach((0, "eye_closed"), (0.9, "eye"))},
             "pupil": {"attachment": attach((0, None), (0.9, "pupil"))}}
    return anim(d, bones, slots, events=[(0.02, "fail"), (0.8, "couch")])


def shoot(d, recoil, angle_kick, shots=1):
    """Gun fire on the track under the run: only the weapon and its flash move, so the run
    on the higher track keeps going."""
    step = d / shots
    tr, rk, fl, ev = [(0, 0, 0)], [(0, 0)], [(0, None)], []
    for i in range(shots):
        t = i * step
        tr += [(t + 0.02, -recoil, 0.01, "easeOut"), (t + step * 0.8, 0, 0, "easeInOut")]
        rk += [(t + 0.02, angle_kick, "easeOut"), (t + step * 0.8, 0, "easeInOut")]
        fl += [(t + 0.01, "flash_star"), (t + 0.07, None)]
        ev.append((t + 0.01, "shot"))
    tr.append((d, 0, 0))
    rk.append((d, 0))
    return anim(d, {"weapon": {"translate": move(*tr), "rotate": rot(*rk)}},
                {"flash": {"attachment": attach(*fl)}}, events=ev)


def knife_slash(d=0.35):
    bones = {
        "hip": {"translate": move((0, 0, 0), (0.1, 0.05, 0.12, "easeOut"), (0.22, 0.05, 0, "easeIn"), (d, 0, 0))},
        "wing": {"rotate": rot((0, -40), (0.08, 60, "easeOut"), (0.18, -80, "easeIn"), (d, -40))},
        "weapon": {"rotate": rot((0, 0), (0.08, 70, "easeOut"), (0.18, -60, "easeIn"), (d, 0)),
                   "translate": move((0, 0, 0), (0.18, 0.12, 0.02), (d, 0, 0))},
        "head": {"rotate": rot((0, 0), (0.18, -25), (d, 0))},
    }
    return anim(d, bones, hidden_fx())


def idle(d, variant):
    """Menu idles: breathing, a blink, looking around (1) or a wave and a hop (2)."""
    bones = {"body": {"scale": move((0, 1, 1), (d / 2, 1.03, 0.97, "easeInOut"), (d, 1, 1, "easeInOut"))},
             "tail": {"rotate": wave(d, 6)}}
    if variant == 1:
        bones["head"] = {"rotate": rot((0, 0), (0.4, 12, "easeInOut"), (1.0, 12), (1.4, -8, "easeInOut"),
                                       (1.8, -8), (d, 0, "easeInOut"))}
        bones["wing"] = {"rotate": wave(d, 5)}
    else:
        bones["wing"] = {"rotate": rot((0, 0), (0.3, 70, "easeOut"), (0.5, 40), (0.7, 75), (0.9, 40),
                                       (1.2, 0, "easeIn"), (d, 0))}
        bones["hip"] = {"translate": move((0, 0, 0), (1.3, 0, 0), (1.5, 0, 0.18, "easeOut"), (1.7, 0, 0, "easeIn"),
                                          (d, 0, 0))}
    slots = {**hidden_fx(), "eye": {"attachment": attach((0, "eye"), (1.55, "eye_closed"), (1.65, "eye"))},
             "pupil": {"attachment": attach((0, "pupil"), (1.55, None), (1.65, "pupil"))}}
    return anim(d, bones, slots)


def idle_weapon(d, kind):
    bones = {"body": {"scale": move((0, 1, 1), (d / 2, 1.03, 0.97, "easeInOut"), (d, 1, 1, "easeInOut"))},
             "wing": {"rotate": rot((0, -40), (d, -40))},
             "head": {"rotate": rot((0, 0), (0.5, 6), (1.2, -4), (d, 0))}}
    slots = {**hidden_fx()}
    events = []
    if kind == "knife":
        bones["weapon"] = {"rotate": rot((0, 0), (0.9, 0), (1.1, 360, "easeInOut"), (d, 360))}
        bones["wing"] = {"rotate": rot((0, -40), (0.9, -40), (1.0, -10), (1.2, -40), (d, -40))}
    else:
        shots = {"ak47": [1.0, 1.1, 1.2], "glock": [1.0, 1.4], "shotgun": [1.1]}[kind]
        kick = {"ak47": 6, "glock": 12, "shotgun": 18}[kind]
        tr, rk, fl = [(0, 0, 0)], [(0, 0)], [(0, None)]
        for t in shots:
            tr += [(t, -0.06, 0, "easeOut"), (t + 0.08, 0, 0)]
            rk += [(t, kick, "easeOut"), (t + 0.08, 0)]
            fl += [(t, "flash_star"), (t + 0.05, None)]
            events.append((t, "shot"))
        tr.append((d, 0, 0))
        rk.append((d, 0))
        bones["weapon"] = {"translate": move(*tr), "rotate": rot(*rk)}
        slots["flash"] = {"attachment": attach(*fl)}
    return anim(d, bones, slots, events)


def dance(n):
    """End-screen and skins-list dances: side steps, wing waves, spins."""
    d = [1.0, 0.8, 1.2, 1.0, 1.6][n - 1]
    bones = {
        "hip": {"translate": move((0, 0, 0), (d / 4, 0.08 * (n % 3), 0.12, "easeOut"), (d / 2, 0, 0, "easeIn"),
                                  (3 * d / 4, -0.08 * (n % 3), 0.12, "easeOut"), (d, 0, 0, "easeIn")),
                "rotate": wave(d, 10 + 2 * n, phase=0.25)},
        "wing": {"rotate": wave(d / 2, 40, count=2, base=35)},
        "head": {"rotate": wave(d, 15, phase=0.5)},
        "leg_back": {"rotate": wave(d / 2, 20, count=2)},
        "leg_front": {"rotate": wave(d / 2, 20, count=2, phase=0.5)},
        "tail": {"rotate": wave(d / 4, 15, count=2)},
    }
    if n == 4:
        bones["body"] = {"rotate": rot((0, 0), (d * 0.6, 0), (d, 360, "easeInOut"))}
    if n == 5:
        bones["body"] = {"scale": move((0, 1, 1), (d / 4, 1.12, 0.9), (d / 2, 1, 1), (3 * d / 4, 0.9, 1.12), (d, 1, 1))}
    return anim(d, bones, hidden_fx())


def sulk(n):
    """End-screen failure loops: head down, sighs, a kick at the ground."""
    d = [1.6, 1.4, 1.8, 1.2, 2.0][n - 1]
    bones = {
        "head": {"rotate": rot((0, -25 - 3 * n), (d / 2, -32 - 3 * n, "easeInOut"), (d, -25 - 3 * n, "easeInOut"))},
        "wing": {"rotate": rot((0, -10), (d / 2, -20, "easeInOut"), (d, -10, "easeInOut"))},
        "body": {"scale": move((0, 1, 1), (d / 2, 1.04, 0.94, "easeInOut"), (d, 1, 1, "easeInOut"))},
        "tail": {"rotate": rot((0, -20), (d, -20))},
    }
    if n % 2 == 0:
        bones["leg_front"] = {"rotate": rot((0, 0), (d * 0.6, 0), (d * 0.7, 35, "easeOut"), (d * 0.85, 0), (d, 0))}
    slots = {**hidden_fx(), "eye": {"attachment": attach((0, "eye_closed" if n in (1, 3) else "eye"))},
             "pupil": {"attachment": attach((0, None if n in (1, 3) else "pupil"))}}
    events = [(d * 0.5, "couch")] if n == 3 else None
    return anim(d, bones, slots, events)


def small(kind):
    """The chick of the feeding game: the same rig at a smaller scale of motion."""
    if kind == "idle":
        return anim(1.2, {"body": {"scale": move((0, 1, 1), (0.6, 1.04, 0.96, "easeInOut"), (1.2, 1, 1, "easeInOut"))},
                          "head": {"rotate": wave(1.2, 8)}, "wing": {"rotate": wave(0.6, 10, count=2)}}, hidden_fx())
    if kind == "run":
        return run_loop()
    if kind == "eat":
        return peck(0.4, empty=True)
    if kind == "eat_idle":
        return anim(0.8, {"body": {"scale": move((0, 1, 1), (0.4, 1.06, 0.95, "easeInOut"), (0.8, 1, 1, "easeInOut"))},
                          "head": {"rotate": rot((0, 10), (0.4, 16), (0.8, 10))},
                          "beak_lower": {"rotate": rot((0, 0), (0.2, -15), (0.4, 0), (0.6, -15), (0.8, 0))}},
                    {**hidden_fx(), "eye": {"attachment": attach((0, "eye_closed"))},
                     "pupil": {"attachment": attach((0, None))}})
    if kind.startswith("dance"):
        return dance(int(kind[-1]))
    return sulk(int(kind[-1]))


def bird():
    animations = {}
    animations["run"] = run_loop()
    animations["run_water"] = run_loop(water=True)
    for stem in ("ak47", "glock", "shotgun", "knife"):
        animations["run_" + stem] = run_loop(weapon=stem)
    animations["jump"] = peck()
    animations["jump_empty"] = peck(empty=True)
    animations["jump_fail"] = tumble()
    animations["jump_fly"] = knocked_away()
    animations["run_knife_attack"] = knife_slash()
    animations["run_knife_fail"] = tumble(weapon="knife")
    animations["run_ak47_attack"] = shoot(0.36, 0.08, 8, shots=3)
    animations["run_glock_attack"] = shoot(0.3, 0.06, 16)
    animations["run_shotgun_attack"] = shoot(0.5, 0.14, 24)
    for stem in ("ak47", "glock", "shotgun"):
        animations["run_%s_fail" % stem] = tumble(weapon=stem)
    animations["idle1"] = idle(2.0, 1)
    animations["idle2"] = idle(2.0, 2)
    for stem in ("ak47", "glock", "shotgun", "knife"):
        animations["idle_" + stem] = idle_weapon(2.0, stem)
    for n in range(1, 6):
        animations["dance%d" % n] = dance(n)
        animations["fail%d" % n] = sulk(n)
    animations["shop"] = anim(1.6, {"hip": {"rotate": wave(1.6, 5)}, "head": {"rotate": wave(1.6, 10, phase=0.25)},
                                    "wing": {"rotate": wave(0.8, 8, count=2)}}, hidden_fx())
    animations["bonus_idle"] = anim(1.0, {"head": {"rotate": wave(1.0, 8)},
                                          "body": {"scale": move((0, 1, 1), (0.5, 1.03, 0.97, "easeInOut"),
                                                                 (1.0, 1, 1, "easeInOut"))},
                                          "wing": {"rotate": wave(0.5, 12, count=2)}}, hidden_fx())
    animations["bonus_eat"] = peck(0.4, empty=True)
    for kind in ("idle", "run", "eat", "eat_idle", "dance1", "dance2", "fail1", "fail2"):
        animations["small_" + kind] = small(kind)
    animations.update(football_moves())
    slots = [{"name": n, "bone": b, "attachment": a} for n, b, a in BIRD_SLOTS]
    write("bird", {"bones": BIRD_BONES, "slots": slots,
                   "events": {"couch": {}, "fail": {}, "shot": {}},
                   "skins": bird_skins(), "animations": animations})


def football_moves():
    """The bird juggling a ball: waits for a low and a high ball, kicks to each side with a
    foot or a wing, waits for a ball on the head, and the lean that keeps it there."""
    breathe = {"scale": move((0, 1, 1), (0.5, 1.03, 0.97, "easeInOut"), (1.0, 1, 1, "easeInOut"))}
    out = {}
    out["football_idle"] = anim(1.0, {"body": breathe, "head": {"rotate": rot((0, -12), (0.5, -6), (1.0, -12))},
                                      "hip": {"translate": bob(1.0, 0, 0.04, count=2)},
                                      "wing": {"rotate": wave(1.0, 6, base=10)}}, hidden_fx())
    out["football_kick_left"] = anim(0.35, {
        "leg_back": {"rotate": rot((0, 0), (0.1, -80, "easeOut"), (0.35, 0, "easeInOut"))},
        "foot_back": {"rotate": rot((0, 0), (0.1, -30), (0.35, 0))},
        "body": {"rotate": rot((0, 0), (0.1, -8), (0.35, 0))},
        "wing": {"rotate": rot((0, 0), (0.1, 50, "easeOut"), (0.35, 0))}}, hidden_fx())
    out["football_kick_right"] = anim(0.35, {
        "leg_front": {"rotate": rot((0, 0), (0.1, 80, "easeOut"), (0.35, 0, "easeInOut"))},
        "foot_front": {"rotate": rot((0, 0), (0.1, 30), (0.35, 0))},
        "body": {"rotate": rot((0, 0), (0.1, 8), (0.35, 0))},
        "wing": {"rotate": rot((0, 0), (0.1, 50, "easeOut"), (0.35, 0))}}, hidden_fx())
    out["football_high_idle"] = anim(1.0, {"body": breathe, "head": {"rotate": rot((0, 8), (0.5, 14), (1.0, 8))},
                                           "wing": {"rotate": wave(0.5, 10, count=2, base=35)},
                                           "hip": {"translate": bob(0.5, 0, 0.06, count=2)}}, hidden_fx())
    for side, sign in (("left", 1), ("right", -1)):
        out["football_high_" + side] = anim(0.4, {
            "hip": {"translate": move((0, 0, 0), (0.12, -0.15 * sign, 0.25, "easeOut"), (0.4, 0, 0, "easeIn")),
                    "rotate": rot((0, 0), (0.12, 25 * sign, "easeOut"), (0.4, 0, "easeInOut"))},
            "wing": {"rotate": rot((0, 35), (0.12, 110, "easeOut"), (0.4, 35))},
            "head": {"rotate": rot((0, 0), (0.12, 15), (0.4, 0))}}, hidden_fx())
    out["football_head_idle"] = anim(1.0, {"body": breathe, "head": {"rotate": rot((0, 30), (0.5, 36), (1.0, 30))},
                                           "wing": {"rotate": wave(1.0, 8, base=20)}}, hidden_fx())
    # Held still by the game at a time that follows the lean: 0 s leans fully left, 0.5 s
    # stands straight, 1 s leans fully right.
    out["football_balance"] = anim(1.0, {
        "hip": {"rotate": rot((0, 22), (0.5, 0), (1.0, -22)),
                "translate": move((0, -0.12, 0), (0.5, 0, 0), (1.0, 0.12, 0))},
        "head": {"rotate": rot((0, 38), (0.5, 30), (1.0, 22))},
        "wing": {"rotate": rot((0, 90), (0.5, 60), (1.0, 30))},
        "leg_back": {"rotate": rot((0, -20), (0.5, 0), (1.0, 10))},
        "leg_front": {"rotate": rot((0, -10), (0.5, 0), (1.0, 20))}}, hidden_fx())
    return out


# ---- the football -----------------------------------------------------------

def football():
    """The ball of the football game. Code turns the bone "IK_rotate" to spin it; the shade
    stays below the light whichever way the ball turns."""
    r = 0.32
    bones = [{"name": "root"}, {"name": "IK_rotate", "parent": "root"}]
    patch = math.cos(math.radians(36))
    atts = {"ball": {"ball": circle(r, "f6f6f6", line=0.03)},
            "patch": {"patch": poly(star_points(5, 0.1, 0.1 * patch), "1b1020")}}
    slots = [{"name": "ball", "bone": "IK_rotate", "attachment": "ball"},
             {"name": "patch", "bone": "IK_rotate", "attachment": "patch"}]
    for i in range(5):
        a = math.radians(90 + 72 * i)
        name = "patch%d" % i
        atts[name] = {name: poly(star_points(5, 0.07, 0.07 * patch, start=270 + 72 * i), "1b1020",
                                 x=round(0.23 * math.cos(a), 4), y=round(0.23 * math.sin(a), 4))}
        slots.append({"name": name, "bone": "IK_rotate", "attachment": name})
    atts["shade"] = {"shade": ellipse(0.5, 0.3, "9aa4b4", x=0.05, y=-0.16, rotation=-20)}
    slots.append({"name": "shade", "bone": "root", "attachment": "shade", "color": "ffffff60", "blend": "multiply"})
    atts["shine"] = {"shine": ellipse(0.16, 0.09, "ffffffb0", x=-0.12, y=0.15, rotation=30)}
    slots.append({"name": "shine", "bone": "root", "attachment": "shine"})
    animations = {"idle": anim(1.0, {"root": {"scale": move((0, 1, 1), (1.0, 1, 1))}})}
    write("football", {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}},
                       "animations": animations})


# ---- the worm ---------------------------------------------------------------

def worm():
    bones = [{"name": "root"}, {"name": "hole", "parent": "root"},
             {"name": "worm", "parent": "root", "y": -0.05},
             {"name": "seg1", "parent": "worm", "y": 0.08}, {"name": "seg2", "parent": "seg1", "y": 0.1},
             {"name": "seg3", "parent": "seg2", "y": 0.1}, {"name": "head", "parent": "seg3", "y": 0.1}]
    slots = [{"name": "hole", "bone": "hole", "attachment": "hole"}]
    for s in ("seg1", "seg2", "seg3", "head"):
        slots.append({"name": s, "bone": s, "attachment": s})
    slots += [{"name": "eyes", "bone": "head", "attachment": "eyes"}, {"name": "cap", "bone": "head", "attachment": "cap"}]
    atts = {"hole": {"hole": ellipse(0.3, 0.1, "3a2a1e")},
            "seg1": {"seg1": circle(0.07, "f28ab2")}, "seg2": {"seg2": circle(0.065, "f49ac1")},
            "seg3": {"seg3": circle(0.06, "f28ab2")}, "head": {"head": circle(0.075, "f7a8c8")},
            "eyes": {"eyes": poly([(-0.04, 0.02), (-0.02, 0.04), (0.0, 0.02), (0.02, 0.04), (0.04, 0.02),
                                   (0.02, 0.0), (-0.02, 0.0)], "1c1c24")},
            "cap": {"cap": rect(0.1, 0.03, "ffd23f00", y=0.08, corner=0.01)}}
    animations = {}
    for prefix, tint, cap in (("", "ffffffff", "ffd23f00"), ("gold_", "ffd23fff", "ffd23fff")):
        color_slots = {s: {"color": colors((0, tint))} for s in ("seg1", "seg2", "seg3", "head")}
        color_slots["cap"] = {"color": colors((0, cap))}
        down = {"worm": {"translate": move((0, 0, -0.45)), "scale": move((0, 1, 0.2))}}
        animations[prefix + "hole"] = anim(1.0, {**down, "hole": {"scale": move((0, 1, 1), (0.5, 1.1, 1.1, "easeInOut"),
                                                                                 (1.0, 1, 1, "easeInOut"))}},
                                           color_slots)
        animations[prefix + "appear"] = anim(0.333, {"worm": {"translate": move((0, 0, -0.45), (0.25, 0, 0.05, "easeOut"),
                                                                                (0.333, 0, 0)),
                                                              "scale": move((0, 1, 0.2), (0.25, 1, 1.1), (0.333, 1, 1))}},
                                             color_slots)
        animations[prefix + "idle"] = anim(1.0, {"seg2": {"rotate": wave(1.0, 10)}, "seg3": {"rotate": wave(1.0, 14, phase=0.2)},
                                                 "head": {"rotate": wave(1.0, 18, phase=0.4)}}, color_slots)
        animations[prefix + "hide"] = anim(0.333, {"worm": {"translate": move((0, 0, 0), (0.333, 0, -0.45, "easeIn")),
                                                            "scale": move((0, 1, 1), (0.333, 1, 0.2, "easeIn"))}},
                                           color_slots)
    write("worm", {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}}, "animations": animations})


# ---- effects and overlays ---------------------------------------------------

def blast(name, anim_name, d, size, ring_color, core_color):
    bones = [{"name": "root"}, {"name": "ring", "parent": "root"}, {"name": "core", "parent": "root"}]
    for i in range(6):
        bones.append({"name": "debris%d" % i, "parent": "root"})
    # Invisible at rest: a blast shows only while its animation plays.
    slots = [{"name": "ring", "bone": "ring", "attachment": "ring", "color": "ffffff00"},
             {"name": "core", "bone": "core", "attachment": "core", "color": "ffffff00"}]
    slots += [{"name": "debris%d" % i, "bone": "debris%d" % i, "attachment": "debris", "color": "ffffff00"}
              for i in range(6)]
    atts = {"ring": {"ring": circle(size * 0.5, ring_color)}, "core": {"core": poly(star_points(8, size * 0.4, size * 0.2), core_color)}}
    for i in range(6):
        atts["debris%d" % i] = {"debris": circle(size * 0.06, "5a3e2b")}
    bone_keys = {"ring": {"scale": move((0, 0.1, 0.1), (d * 0.5, 1.2, 1.2, "easeOut"), (d, 1.5, 1.5))},
                 "core": {"scale": move((0, 0.3, 0.3), (d * 0.25, 1.1, 1.1, "easeOut"), (d, 0.2, 0.2, "easeIn")),
                          "rotate": rot((0, 0), (d, 90))}}
    for i in range(6):
        a = math.radians(60 * i + 15)
        bone_keys["debris%d" % i] = {"translate": move((0, 0, 0), (d, math.cos(a) * size, math.sin(a) * size - size * 0.3, "easeOut"))}
    slot_keys = {"ring": {"color": colors((0, ring_color), (d, ring_color[:6] + "00", "easeIn"))},
                 "core": {"color": colors((0, core_color), (d * 0.7, core_color[:6] + "00"))}}
    for i in range(6):
        slot_keys["debris%d" % i] = {"color": colors((0, "5a3e2bff"), (d * 0.6, "5a3e2bff"), (d, "5a3e2b00"))}
    write(name, {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}},
                 "animations": {anim_name: anim(d, bone_keys, slot_keys)}})


def respawn():
    # A seed growing back over 5.83333 s; the caller scales time so it lasts what it needs.
    d = 5.83333
    bones = [{"name": "root"}, {"name": "seed", "parent": "root"}, {"name": "sprout", "parent": "root"}]
    slots = [{"name": "seed", "bone": "seed", "attachment": "seed"}, {"name": "sprout", "bone": "sprout", "attachment": "sprout"}]
    atts = {"seed": {"seed": ellipse(0.22, 0.32, "f3d9a4")},
            "sprout": {"sprout": poly([(0, 0), (0.05, 0.12), (0, 0.2), (-0.05, 0.12)], "6ab04c", y=0.12)}}
    write("respawn", {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}},
                      "animations": {"respawn": anim(d, {
                          "seed": {"scale": move((0, 0, 0), (d * 0.8, 0.9, 0.9, "easeOut"), (d * 0.9, 1.1, 1.1), (d, 1, 1))},
                          "sprout": {"scale": move((0, 0, 0), (d * 0.3, 1, 1, "easeOut"), (d * 0.85, 1, 1), (d, 0, 0, "easeIn")),
                                     "rotate": wave(d, 10, count=8)}},
                          {"seed": {"color": colors((0, "f3d9a440"), (d, "f3d9a4ff"))}})}})


def overlay(name, shape_atts, animations, bones=None, slots=None):
    bones = bones or [{"name": "root"}, {"name": "main", "parent": "root"}]
    slots = slots or [{"name": s, "bone": "main", "attachment": s} for s in shape_atts]
    atts = {s: {s: a} for s, a in shape_atts.items()}
    write(name, {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}}, "animations": animations})


def pop_in(d, bone="main"):
    return {bone: {"scale": move((0, 0, 0), (d * 0.7, 1.15, 1.15, "easeOut"), (d, 1, 1, "easeInOut"))}}


def pop_out(d, bone="main"):
    return {bone: {"scale": move((0, 1, 1), (d * 0.3, 1.1, 1.1, "easeOut"), (d, 0, 0, "easeIn"))}}


def color_switch():
    rainbow = ["ff595e", "ffca3a", "8ac926", "1982c4", "6a4c93", "ff595e"]
    overlay("color_switch", {"glow": circle(3.0, "ffffff40"), "ring": circle(2.6, "ffffff30")}, {
        "appear": anim(0.4, pop_in(0.4), {"glow": {"color": colors((0, "ffffff00"), (0.4, "ffffff60"))}}),
        "idle": anim(1.5, {"main": {"rotate": rot((0, 0), (1.5, 360))}},
                     {"glow": {"color": colors(*[(1.5 * i / 5, c + "60") for i, c in enumerate(rainbow)])},
                      "ring": {"color": colors(*[(1.5 * i / 5, c + "40") for i, c in enumerate(reversed(rainbow))])}}),
        "disappear": anim(0.4, pop_out(0.4), {"glow": {"color": colors((0, "ffffff60"), (0.4, "ffffff00"))}}),
    })


def space():
    stars = {"star%d" % i: poly(star_points(4, 0.12, 0.04), "fff6c2", x=math.cos(i * 1.3) * (1.5 + i * 0.3),
                                y=math.sin(i * 1.3) * (1.5 + i * 0.3)) for i in range(6)}
    overlay("space", {"sky": circle(4.0, "1b1140a0"), **stars}, {
        "appear": anim(0.5, pop_in(0.5), {"sky": {"color": colors((0, "1b114000"), (0.5, "1b1140a0"))}}),
        "idle": anim(2.0, {"main": {"rotate": rot((0, 0), (2.0, 20))}},
                     {"star%d" % i: {"color": colors((0, "fff6c2ff"), (0.5 + i * 0.2, "fff6c240"), (2.0, "fff6c2ff"))}
                      for i in range(6)}),
        "disappear": anim(0.5, pop_out(0.5), {"sky": {"color": colors((0, "1b1140a0"), (0.5, "1b114000"))}}),
    })


def ufo():
    bones = [{"name": "root"}, {"name": "main", "parent": "root"}, {"name": "beam", "parent": "main", "y": -0.15}]
    slots = [{"name": "beam", "bone": "beam", "attachment": "beam"}, {"name": "dome", "bone": "main", "attachment": "dome"},
             {"name": "saucer", "bone": "main", "attachment": "saucer"}, {"name": "lights", "bone": "main", "attachment": "lights"}]
    atts = {"beam": {"beam": poly([(-0.08, 0), (0.08, 0), (0.35, -1.6), (-0.35, -1.6)], "9dff8a00")},
            "dome": {"dome": ellipse(0.4, 0.34, "a0e7ffd0", y=0.1)},
            "saucer": {"saucer": ellipse(0.9, 0.24, "8d99ae")},
            "lights": {"lights": rect(0.6, 0.05, "ffe066", y=-0.03, corner=0.02)}}
    write("ufo", {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}}, "animations": {
        "start": anim(0.5, {"main": {"translate": move((0, 0, -1), (0.5, 0, 0, "easeOut")),
                                     "scale": move((0, 0.2, 0.2), (0.5, 1, 1, "easeOut"))}}),
        "fly": anim(0.8, {"main": {"translate": bob(0.8, 0.0, 0.08), "rotate": wave(0.8, 6)}},
                    {"lights": {"color": colors((0, "ffe066"), (0.4, "ff6b6b"), (0.8, "ffe066"))}}),
        "fire": anim(0.3, {"beam": {"scale": move((0, 0.2, 0), (0.1, 1, 1, "easeOut"), (0.3, 1, 1))}},
                     {"beam": {"color": colors((0, "9dff8a00"), (0.05, "9dff8ad0"), (0.3, "9dff8a00"))}}),
        "disappear": anim(0.5, {"main": {"translate": move((0, 0, 0), (0.5, 0, 2, "easeIn")),
                                         "scale": move((0, 1, 1), (0.5, 0.1, 0.1, "easeIn"))}}),
    }})


def tutorial():
    # A hand that taps seeds; each lesson lasts as long as the HUD shows it (8.267 s).
    lesson = 8.267
    bones = [{"name": "root"}, {"name": "main", "parent": "root"}, {"name": "hand", "parent": "main", "x": 0.6, "y": -0.6},
             {"name": "seed", "parent": "main"}]
    slots = [{"name": "seed", "bone": "seed", "attachment": "corn"}, {"name": "hand", "bone": "hand", "attachment": "hand"}]
    atts = {"seed": {"corn": ellipse(0.3, 0.4, "ffd166"), "bad": ellipse(0.3, 0.4, "6b4226"),
                     "tnt": rect(0.3, 0.4, "e63946", corner=0.05), "worm": circle(0.18, "f28ab2")},
            "hand": {"hand": poly([(0, 0), (0.1, 0.3), (0.18, 0.28), (0.14, 0.1), (0.3, 0.05), (0.26, -0.2), (0.02, -0.2)],
                                  "ffe0bd", line=0.02)}}

    def lesson_anim(seeds):
        taps = int(lesson // 1.0)
        tr = [(0, 0, 0)]
        for i in range(taps):
            t = i * 1.0
            tr += [(t + 0.4, -0.3, 0.3, "easeIn"), (t + 0.55, 0, 0, "easeOut")]
        tr.append((lesson, 0, 0))
        keys = [(i * 2.0, s) for i, s in enumerate(seeds)]
        return anim(lesson, {"hand": {"translate": move(*tr)}}, {"seed": {"attachment": attach(*keys)}})

    write("tutorial", {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}}, "animations": {
        "appear": anim(0.5, pop_in(0.5)),
        "corn": lesson_anim(["corn"]),
        "corn2": lesson_anim(["corn", "bad", "corn", "bad"]),
        "tnt": lesson_anim(["tnt"]),
        "worm": lesson_anim(["bad", "worm"]),
        "disappear": anim(0.5333, pop_out(0.5333)),
    }})


def birds_button():
    # The skins button: a pink face with a small pigeon standing on it, which hops in, looks
    # about and flaps now and then; the red badge is the new-bird alert.
    bones = [{"name": "root"}, {"name": "main", "parent": "root"},
             {"name": "bird", "parent": "main", "y": -0.17},
             {"name": "wing", "parent": "bird", "x": -0.04, "y": 0.2},
             {"name": "head", "parent": "bird", "x": 0.1, "y": 0.36},
             {"name": "badge", "parent": "main", "x": 0.35, "y": 0.35}]
    body, belly, head, wing = "9aa4b4", "d9dee6", "7d8aa3", "7a8496"
    parts = [
        ("button", "main", circle(0.5, "ff6fa3", image="ui.button.skins")),
        ("legs", "bird", stroke([(-0.04, 0.06), (-0.04, -0.04), (0.0, -0.06)], 0.03, "f08a24")),
        ("legs2", "bird", stroke([(0.06, 0.06), (0.06, -0.04), (0.1, -0.06)], 0.03, "f08a24")),
        ("tail", "bird", poly([(-0.14, 0.2), (-0.36, 0.3), (-0.34, 0.14)], wing)),
        ("body", "bird", ellipse(0.42, 0.34, body, y=0.2)),
        ("belly", "bird", ellipse(0.24, 0.2, belly, x=0.06, y=0.15)),
        ("wing", "wing", ellipse(0.24, 0.14, wing, rotation=-15)),
        ("head", "head", circle(0.13, head)),
        ("cheek", "head", circle(0.035, "b58ad6c0", x=0.04, y=-0.05)),
        ("eye", "head", circle(0.05, "ffffff", x=0.05, y=0.03)),
        ("pupil", "head", circle(0.025, "2b2b2b", x=0.065, y=0.03)),
        ("beak", "head", poly([(0.11, 0.02), (0.22, -0.01), (0.11, -0.04)], "f5a623")),
        ("badge", "badge", circle(0.12, "e63946")),
    ]
    slots = [{"name": n, "bone": b, "attachment": n} for n, b, _ in parts]
    atts = {n: {n: a} for n, _, a in parts}
    hide_badge = {"badge": {"attachment": attach((0, None))}}
    show_badge = {"badge": {"attachment": attach((0, "badge"))}}
    hop_in = {"bird": {"translate": move((0, 0, 0.7), (0.35, 0, 0, "easeIn"), (0.42, 0, -0.04), (0.5, 0, 0, "easeOut"))}}
    idle = {"main": {"rotate": rot((0, 0), (1.6, 0), (1.7, 8), (1.8, -8), (1.9, 4), (2.0, 0))},
            "head": {"rotate": rot((0, 0), (0.4, 12, "easeInOut"), (0.9, 12), (1.2, -6, "easeInOut"), (2.0, 0, "easeInOut"))},
            "wing": {"rotate": rot((0, 0), (1.6, 0), (1.7, 40), (1.8, 0), (1.9, 40), (2.0, 0))},
            "bird": {"translate": move((0, 0, 0), (1.6, 0, 0), (1.75, 0, 0.08, "easeOut"), (1.9, 0, 0, "easeIn"))}}
    alert = {"badge": {"scale": move((0, 1, 1), (0.5, 1.3, 1.3, "easeInOut"), (1.0, 1, 1, "easeInOut"))},
             "main": {"rotate": wave(1.0, 6)},
             "wing": {"rotate": wave(0.5, 30, count=2, base=20)},
             "bird": {"translate": move((0, 0, 0), (0.25, 0, 0.1, "easeOut"), (0.5, 0, 0, "easeIn"),
                                        (0.75, 0, 0.1, "easeOut"), (1.0, 0, 0, "easeIn"))}}
    write("birds_button", {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}}, "animations": {
        "birds_appear": anim(0.5, {**pop_in(0.5), **hop_in}, hide_badge),
        "birds_idle": anim(2.0, idle, hide_badge),
        "birds_appear_alert": anim(0.5, {**pop_in(0.5), **pop_in(0.5, "badge"), **hop_in}, show_badge),
        "birds_idle_alert": anim(1.0, alert, show_badge),
    }})


def star():
    overlay("star", {"star": poly(star_points(5, 0.5, 0.22), "ffd60a")}, {
        "appear": anim(0.5, {"main": {"scale": move((0, 2.5, 2.5), (0.3, 0.9, 0.9, "easeIn"), (0.5, 1, 1)),
                                      "rotate": rot((0, -90), (0.3, 0, "easeOut"))}},
                       {"star": {"color": colors((0, "ffd60a00"), (0.2, "ffd60aff"))}}),
        "white": anim(1.0, None, {"star": {"color": colors((0, "ffd60aff"))}}),
        "black": anim(1.0, None, {"star": {"color": colors((0, "2b2b2bff"))}}),
    })


def fire():
    bones = [{"name": "root"}, {"name": "main", "parent": "root"}, {"name": "inner", "parent": "main", "y": -0.05}]
    slots = [{"name": "outer", "bone": "main", "attachment": "outer", "blend": "additive"},
             {"name": "inner", "bone": "inner", "attachment": "inner", "blend": "additive"}]
    flame = [(0, 0.5), (0.15, 0.15), (0.2, -0.15), (0, -0.25), (-0.2, -0.15), (-0.15, 0.15)]
    atts = {"outer": {"outer": poly(flame, "ff7b00d0")}, "inner": {"inner": poly([(x * 0.55, y * 0.55) for x, y in flame], "ffd000")}}
    write("fire", {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}}, "animations": {
        "animation": anim(1.0, {"main": {"scale": move((0, 1, 1), (0.25, 0.92, 1.12), (0.5, 1.05, 0.95), (0.75, 0.95, 1.1), (1.0, 1, 1)),
                                         "rotate": wave(1.0, 5, count=8)},
                                "inner": {"scale": move((0, 1, 1), (0.3, 1.1, 0.9), (0.6, 0.9, 1.15), (1.0, 1, 1))}}),
    }})


def menu_pieces():
    # Share button: wears the bird's default skin name so the end screen may dress it.
    bones = [{"name": "root"}, {"name": "main", "parent": "root"}]
    # The pill carries the usual share mark (three dots, two links) so it reads as "share"; the
    # coin says it pays, and goes once the reward is taken.
    mark = {"links": stroke([(0.12, 0.12), (-0.14, 0), (0.12, -0.12)], 0.035, "ffffff"),
            "dot_left": circle(0.065, "ffffff", x=-0.14), "dot_top": circle(0.065, "ffffff", x=0.12, y=0.12),
            "dot_bottom": circle(0.065, "ffffff", x=0.12, y=-0.12)}
    atts = {"button": {"button": rect(1.2, 0.5, "06d6a0", corner=0.2)}, "coin": {"coin": circle(0.14, "ffd60a", x=0.45, y=0.2)},
            **{name: {name: shape} for name, shape in mark.items()}}
    slots = [{"name": name, "bone": "main", "attachment": name} for name in ["button", *mark, "coin"]]
    write("share_button", {"bones": bones, "slots": slots,
                           "skins": {"default": {"attachments": atts}, "pigeon": {"attachments": {}}}, "animations": {
        "share_btn_appear": anim(0.5, pop_in(0.5)),
        "share_btn": anim(1.2, {"main": {"scale": move((0, 1, 1), (0.6, 1.08, 1.08, "easeInOut"), (1.2, 1, 1, "easeInOut"))}}),
        "share_btn_idle": anim(0.6, {"main": {"scale": move((0, 1, 1), (0.6, 1, 1))}}, {"coin": {"attachment": attach((0, None))}}),
    }})
    overlay("daily_bonus", {"gift": rect(0.6, 0.5, "ef476f", corner=0.08), "ribbon": rect(0.12, 0.5, "ffd166")}, {
        "daily_bonus": anim(1.0, None, {"gift": {"color": colors((0, "9e9e9eff"))}}),
        "daily_bonus_active": anim(1.0, {"main": {"rotate": rot((0, 0), (0.1, 10), (0.2, -10), (0.3, 6), (0.4, 0), (1.0, 0)),
                                                  "scale": move((0, 1, 1), (0.2, 1.1, 1.1), (0.4, 1, 1))}}),
    })
    # The daily prize: three worms tied in a bundle by a ribbon with a bow, each with its head
    # and eyes, so the panel shows what the bird is about to eat.
    def wiggle(y, amp, phase, n=14, x0=-0.36, x1=0.36):
        return [(x0 + (x1 - x0) * i / n, y + amp * math.sin(phase + 3 * math.pi * i / n)) for i in range(n + 1)]

    bundle = {}
    worms = [(-0.13, 0.0, "right"), (0.0, math.pi, "left"), (0.13, 0.5, "right")]
    for i, (y, phase, head) in enumerate(worms):
        bundle["outline%d" % i] = stroke(wiggle(y, 0.03, phase), 0.095, "d9667f")
    for i, (y, phase, head) in enumerate(worms):
        bundle["body%d" % i] = stroke(wiggle(y, 0.03, phase), 0.07, "f49ac1")
    for i, (y, phase, head) in enumerate(worms):
        end = wiggle(y, 0.03, phase)[-1 if head == "right" else 0]
        side = 1 if head == "right" else -1
        bundle["rim%d" % i] = circle(0.062, "d9667f", x=end[0], y=end[1])
        bundle["head%d" % i] = circle(0.05, "f7a8c8", x=end[0], y=end[1])
        bundle["eye%d" % i] = circle(0.013, "1c1c24", x=end[0] + 0.018 * side, y=end[1] + 0.015)
    bundle.update({"band": rect(0.09, 0.44, "ffd166"),
                   "loop_left": poly([(0, 0.22), (-0.17, 0.33), (-0.15, 0.12)], "ffb703"),
                   "loop_right": poly([(0, 0.22), (0.17, 0.33), (0.15, 0.12)], "ffb703"),
                   "knot": circle(0.045, "f4a261", y=0.22)})
    overlay("worm_bundle", bundle, {
        "appear": anim(0.5, pop_in(0.5)),
        "idle": anim(1.0, {"main": {"rotate": wave(1.0, 5)}}),
        "hit": anim(0.25, {"main": {"scale": move((0, 1, 1), (0.08, 1.2, 0.8, "easeOut"), (0.25, 1, 1))}}),
        "hide": anim(0.5, pop_out(0.5)),
    })
    overlay("transition", {"page": rect(12, 20, "fdf0d5")}, {
        "page_animation": anim(0.8, {"main": {"translate": move((0, 0, 0), (0.8, -13, 0, "easeIn")),
                                              "rotate": rot((0, 0), (0.8, 25, "easeIn"))}}),
    })
    overlay("rays", {"rays": poly(star_points(12, 3.0, 0.6), "fff3b0a0")}, {
        "appear": anim(3.0, {"main": {"scale": move((0, 0, 0), (0.5, 1, 1, "easeOut"), (3.0, 1.1, 1.1)),
                                      "rotate": rot((0, 0), (3.0, 60))}}),
    })
    # A glow that shows only once it has been played (invisible at rest, like the blasts).
    overlay("shine", {"shine": poly(star_points(8, 1.5, 0.5), "fff3b0c0")}, {
        "appear": anim(1.0, {"main": {"scale": move((0, 0, 0), (0.4, 1.2, 1.2, "easeOut"), (1.0, 1, 1)),
                                      "rotate": rot((0, 0), (1.0, 45))}},
                       {"shine": {"color": colors((0, "ffffffff"))}}),
    }, slots=[{"name": "shine", "bone": "main", "attachment": "shine", "color": "ffffff00"}])
    # The update notice's signs: a board hung on two cords. Each sign names a kind of news by a
    # picture on its board: the default skin a star ("new"), "fruit" a pair of cherries (new fruits
    # and levels), "bird" a bird's head (new birds to unlock).
    icons = {
        "default": {"icon1": poly(star_points(5, 0.26, 0.11), "ffffff")},
        "fruit": {"icon1": circle(0.13, "d62839", x=-0.14, y=-0.1), "icon2": circle(0.13, "e63946", x=0.14, y=-0.12),
                  "icon3": stroke([(-0.13, 0.0), (0.0, 0.24)], 0.035, "2d6a4f"),
                  "icon4": stroke([(0.14, -0.02), (0.0, 0.24)], 0.035, "2d6a4f"),
                  "icon5": ellipse(0.2, 0.09, "52b788", x=0.1, y=0.25, rotation=20)},
        "bird": {"icon1": circle(0.2, "8e9aaf", x=-0.04), "icon2": poly([(0.13, 0.05), (0.3, -0.02), (0.13, -0.08)], "f5a623"),
                 "icon3": circle(0.065, "ffffff", x=0.02, y=0.05), "icon4": circle(0.032, "1c1c24", x=0.035, y=0.05),
                 "icon5": circle(0.04, "c77dff", x=-0.07, y=-0.07)},
    }
    icon_slots = ["icon%d" % i for i in range(1, 6)]
    sign_slots = [{"name": "cords", "bone": "main", "attachment": "cords"},
                  {"name": "board", "bone": "main", "attachment": "board"}]
    sign_slots += [{"name": s, "bone": "main", "attachment": s} for s in icon_slots]
    base = {"cords": {"cords": stroke([(-0.5, 0.35), (0, 0.75), (0.5, 0.35)], 0.05, "8d5a2b")},
            "board": {"board": rect(1.6, 0.7, "ffb703", corner=0.12)}}
    skins = {name: {"attachments": {**(base if name == "default" else {}), **{s: {s: a} for s, a in atts.items()}}}
             for name, atts in icons.items()}
    write("sign", {"bones": [{"name": "root"}, {"name": "main", "parent": "root"}], "slots": sign_slots,
                   "skins": skins, "animations": {
                       "appear": anim(0.5, pop_in(0.5)),
                       "idle": anim(2.0, {"main": {"rotate": wave(2.0, 3)}}),
                   }})


def durian_bomb():
    # The hull's time bomb: a glowing fuse over the bomb picture; each quarter pressed
    # makes it pulse faster and redder.
    idles = {}
    for i, (period, color) in enumerate([(1.2, "ffd166"), (0.8, "ffb703"), (0.5, "fb8500"), (0.3, "e63946")], 1):
        idles["bomb_idle%d" % i] = anim(period, {"main": {"scale": move((0, 1, 1), (period / 2, 1.35, 1.35, "easeInOut"),
                                                                     (period, 1, 1, "easeInOut"))}},
                                        {"spark": {"color": colors((0, color + "ff"))}})
    overlay("durian_bomb", {"spark": poly(star_points(6, 0.12, 0.05), "ffd166", y=0.45)}, idles)


def durian_dial():
    # The bomb's dial: one pass of the hand is one second, so a track time of t seconds
    # shows the share t of the detonators pressed.
    bones = [{"name": "root"}, {"name": "main", "parent": "root"}, {"name": "hand", "parent": "main"}]
    slots = [{"name": "hand", "bone": "hand", "attachment": "hand"}]
    atts = {"hand": {"hand": rect(0.04, 0.22, "1d1d1d", y=0.1)}}
    write("durian_dial", {"bones": bones, "slots": slots, "skins": {"default": {"attachments": atts}}, "animations": {
        "timer_ide": anim(1.0, {"hand": {"rotate": rot((0, 0), (0.5, -180), (1.0, -360))}}),
    }})


# ---- nut shells ---------------------------------------------------------------

# Nut picture by skin: the seed's kind shows through the open shell. The pictures are
# drawn in their own colours (a white tint): a tinted bomb or flower turns into a dark bean.
NUT_SKINS = {
    "normal": "seed.pistachio.good", "bad": "seed.pistachio.bad",
    "tnt": "seed.bomb_armed", "laser": "seed.laser", "color": "seed.color", "space": "seed.ufo",
    "ice": "seed.freeze", "aim": "seed.fire",
}
# The specials are drawn in a square as wide as the nut is long, as large as on the corn.
NUT_SPECIALS = ("tnt", "laser", "color", "space", "ice", "aim")


def pistachio(name="pistachio", shell="c9a66b", inside="e9d8a6", nut_size=(0.55, 0.8), half_w=0.45,
              good="seed.pistachio.good", bad="seed.pistachio.bad"):
    """A nut between two shell halves. The shell opens and closes in 0.3 s; an eaten nut
    leaves its empty open shell; five ways of blowing up, 0.5 s each. The hazelnut's rig is
    the same movement in its own shell and nut."""
    move_d, blast_d = 0.3, 0.5
    nut_w, nut_h = nut_size
    skins_by_kind = {**NUT_SKINS, "normal": good, "bad": bad}
    bones = [{"name": "root"}, {"name": "nut", "parent": "root"},
             {"name": "left", "parent": "root", "x": -0.02}, {"name": "right", "parent": "root", "x": 0.02}]
    slots = [{"name": "back", "bone": "root", "attachment": "open"},
             {"name": "nut", "bone": "nut", "attachment": "nut"},
             {"name": "left", "bone": "left", "attachment": "closed"},
             {"name": "right", "bone": "right", "attachment": "closed"}]
    w, pw = half_w, round(half_w * 2 / 3, 4)
    atts = {"back": {"open": ellipse(round(2 * w + 0.05, 4), 1.0, inside, image="seed.%s.shell_open" % name)},
            "left": {"closed": poly([(0, -0.5), (-pw, -0.35), (-w, 0), (-pw, 0.35), (0, 0.5)], shell,
                                    image="seed.%s.shell_closed" % name)},
            "right": {"closed": poly([(0, -0.5), (pw, -0.35), (w, 0), (pw, 0.35), (0, 0.5)], shell,
                                     image="seed.%s.shell_closed" % name)}}
    side = max(nut_w, nut_h)
    skins = {"default": {"attachments": {**atts, "nut": {"nut": ellipse(nut_w, nut_h, "ffffff", image=good)}}}}
    for skin, image in skins_by_kind.items():
        w, h = (side, side) if skin in NUT_SPECIALS else (nut_w, nut_h)
        skins[skin] = {"attachments": {"nut": {"nut": ellipse(w, h, "ffffff", image=image)}}}
    shut = {"left": {"attachment": attach((0, "closed"))}, "right": {"attachment": attach((0, "closed"))},
            "nut": {"attachment": attach((0, "nut"))}, "back": {"attachment": attach((0, "open"))}}
    bare = {"left": {"attachment": attach((0, None))}, "right": {"attachment": attach((0, None))},
            "nut": {"attachment": attach((0, "nut"))}, "back": {"attachment": attach((0, "open"))}}
    halves_open = {"left": {"translate": move((0, -0.35, 0)), "rotate": rot((0, 25))},
                   "right": {"translate": move((0, 0.35, 0)), "rotate": rot((0, -25))}}
    animations = {
        "close_idle": anim(1.0, {"left": {"rotate": wave(1.0, 1.5)}, "right": {"rotate": wave(1.0, -1.5)}}, shut),
        "open_idle": anim(1.0, {"nut": {"scale": move((0, 1, 1), (0.5, 1.05, 1.05, "easeInOut"), (1.0, 1, 1))}},
                          bare),
        "open": anim(move_d, {"left": {"translate": move((0, 0, 0), (move_d, -0.35, 0, "easeOut")),
                                       "rotate": rot((0, 0), (move_d, 25, "easeOut"))},
                              "right": {"translate": move((0, 0, 0), (move_d, 0.35, 0, "easeOut")),
                                        "rotate": rot((0, 0), (move_d, -25, "easeOut"))}},
                     {**shut, "left": {"attachment": attach((0, "closed"), (move_d, None))},
                      "right": {"attachment": attach((0, "closed"), (move_d, None))}}),
        "close": anim(move_d, {"left": {"translate": move((0, -0.35, 0), (move_d, 0, 0, "easeIn")),
                                        "rotate": rot((0, 25), (move_d, 0, "easeIn"))},
                               "right": {"translate": move((0, 0.35, 0), (move_d, 0, 0, "easeIn")),
                                         "rotate": rot((0, -25), (move_d, 0, "easeIn"))}}, shut),
        "open_empty": anim(0.1, halves_open, {**bare, "nut": {"attachment": attach((0, None))}}),
    }
    for i in range(1, 6):
        spin = (-1) ** i * 60 * i
        dx = 0.15 * (i - 3)
        animations["disappear%d" % i] = anim(blast_d, {
            "nut": {"scale": move((0, 1, 1), (blast_d * 0.3, 1.3, 1.3, "easeOut"), (blast_d, 0, 0, "easeIn")),
                    "rotate": rot((0, 0), (blast_d, spin)), "translate": move((0, 0, 0), (blast_d, dx, 0.3))},
            "left": {"translate": move((0, 0, 0), (blast_d, -0.6, 0.2 * i, "easeOut")),
                     "rotate": rot((0, 0), (blast_d, 90 + 20 * i))},
            "right": {"translate": move((0, 0, 0), (blast_d, 0.6, 0.5 - 0.1 * i, "easeOut")),
                      "rotate": rot((0, 0), (blast_d, -90 - 15 * i))}},
            {**shut, "nut": {"color": colors((0, "ffffffff"), (blast_d, "ffffff00"))},
             "left": {"attachment": attach((0, "closed"), (blast_d, None))},
             "right": {"attachment": attach((0, "closed"), (blast_d, None))},
             "back": {"attachment": attach((0, "open"), (blast_d * 0.5, None))}})
    write(name, {"bones": bones, "slots": slots, "skins": skins, "animations": animations})


def hazelnut():
    """The pistachio's opening shell, rounder and darker, round a round nut."""
    pistachio("hazelnut", shell="8a5a2b", inside="d9b98c", nut_size=(0.7, 0.7), half_w=0.5,
              good="seed.hazelnut.good", bad="seed.hazelnut.bad")


def almond():
    """An almond in its green hull: "closed" rests in the hull, "explode" cracks it (the two
    halves fly off in 0.35 s), "open" rests on the bare nut, "empty" leaves only a husk."""
    crack_d = 0.35
    bones = [{"name": "root"}, {"name": "nut", "parent": "root"},
             {"name": "left", "parent": "root"}, {"name": "right", "parent": "root"}]
    slots = [{"name": "husk", "bone": "root", "attachment": "husk"},
             {"name": "nut", "bone": "nut", "attachment": "nut"},
             {"name": "left", "bone": "left", "attachment": "hull"},
             {"name": "right", "bone": "right", "attachment": "hull"}]
    teardrop = [(0, 0.5), (0.22, 0.25), (0.3, -0.05), (0.22, -0.35), (0, -0.45), (-0.22, -0.35), (-0.3, -0.05),
                (-0.22, 0.25)]
    atts = {"husk": {"husk": ellipse(0.75, 1.0, "5b7f3a80", image="seed.almond.hull_cracked")},
            "left": {"hull": poly([(0, 0.55), (-0.3, 0.3), (-0.42, -0.05), (-0.3, -0.4), (0, -0.52)], "7fb24a",
                                  image="seed.almond.hull")},
            "right": {"hull": poly([(0, 0.55), (0.3, 0.3), (0.42, -0.05), (0.3, -0.4), (0, -0.52)], "7fb24a",
                                   image="seed.almond.hull")}}
    kinds = {**NUT_SKINS, "normal": "seed.almond.good", "bad": "seed.almond.bad"}
    skins = {"default": {"attachments": {**atts, "nut": {"nut": poly(teardrop, "ffffff", image="seed.almond.good")}}}}
    for skin, image in kinds.items():
        # A polygon's picture is drawn in its one-unit square box, as wide as the nut is long.
        skins[skin] = {"attachments": {"nut": {"nut": poly(teardrop, "ffffff", image=image)}}}
    hull_on = {"left": {"attachment": attach((0, "hull"))}, "right": {"attachment": attach((0, "hull"))},
               "nut": {"attachment": attach((0, None))}, "husk": {"attachment": attach((0, None))}}
    bare = {"left": {"attachment": attach((0, None))}, "right": {"attachment": attach((0, None))},
            "nut": {"attachment": attach((0, "nut"))}, "husk": {"attachment": attach((0, "husk"))}}
    animations = {
        "closed": anim(1.0, {"root": {"rotate": wave(1.0, 2.0)}}, hull_on),
        "explode": anim(crack_d, {"left": {"translate": move((0, 0, 0), (crack_d, -0.5, 0.15, "easeOut")),
                                           "rotate": rot((0, 0), (crack_d, 40, "easeOut"))},
                                  "right": {"translate": move((0, 0, 0), (crack_d, 0.5, 0.15, "easeOut")),
                                            "rotate": rot((0, 0), (crack_d, -40, "easeOut"))},
                                  "nut": {"scale": move((0, 0.8, 0.8), (crack_d, 1, 1, "easeOut"))}},
                        {"left": {"attachment": attach((0, "hull"), (crack_d, None)),
                                  "color": colors((0, "ffffffff"), (crack_d, "ffffff00"))},
                         "right": {"attachment": attach((0, "hull"), (crack_d, None)),
                                   "color": colors((0, "ffffffff"), (crack_d, "ffffff00"))},
                         "nut": {"attachment": attach((0, "nut"))}, "husk": {"attachment": attach((0, "husk"))}}),
        "open": anim(1.0, {"nut": {"scale": move((0, 1, 1), (0.5, 1.06, 1.06, "easeInOut"), (1.0, 1, 1))}}, bare),
        "empty": anim(1.0, None, {**bare, "nut": {"attachment": attach((0, None))}}),
    }
    write("almond", {"bones": bones, "slots": slots, "skins": skins, "animations": animations})


def main():
    bird()
    worm()
    blast("explosion", "explode", 0.6, 1.2, "ffb703c0", "fb5607")
    blast("final_explosion", "explode_big", 1.2, 4.0, "ffd166c0", "ff006e")
    respawn()
    color_switch()
    space()
    ufo()
    tutorial()
    birds_button()
    star()
    fire()
    menu_pieces()
    durian_bomb()
    durian_dial()
    pistachio()
    hazelnut()
    almond()
    football()


if __name__ == "__main__":
    main()
