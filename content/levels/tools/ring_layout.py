"""The game's placement of special seeds on one ring, step for step, so that make_levels.py can
see which layouts a record gives before the game does.

The ring fruits seed the shared generator with the clock's second of the minute times 1000 and
then place the game-changing seed, bombs, lasers, colour seeds and bad seeds by the corn's rules
(fruits/corn.cpp, Corn::ChooseLayout; the generator is engine/core/random.cpp). Specials keep
three seeds apart either way round the ring and drawn bad seeds keep off them, so a ring loses a
special only when it is so crowded that its draws find no room outside the others' zones. The content
test tests/content/levels/level_specials_test.cpp builds every layout with the game's own code, so a
change there that this copy misses shows up as a failing test.
"""

MASK = 0xFFFFFFFF
PLACEMENT_ATTEMPTS = 100
CLOCK_SEEDS = [second * 1000 for second in range(60)]


class Random:
    """engine::Random: xorshift128 seeded like a classic Mersenne twister."""

    def __init__(self, seed):
        x = seed & MASK
        self.s = []
        for _ in range(4):
            x = (1812433253 * (x ^ (x >> 30)) + 1) & MASK
            self.s.append(x)
        if not any(self.s):
            self.s[0] = 1

    def next(self):
        s = self.s
        t = (s[0] ^ (s[0] << 11)) & MASK
        s[0], s[1], s[2] = s[1], s[2], s[3]
        s[3] = (s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8)) & MASK
        return s[3]

    def range(self, lo, hi):
        return lo if hi <= lo else lo + self.next() % (hi - lo)


def kinds(seed, n, bad, bombs, lasers, colours, special, flank=True):
    """The kind of each seed of the ring ("bad", "bomb", "special", "laser", "colour", "good")."""
    rng = Random(seed)
    n = max(1, n)
    placed = {"bad": [], "bomb": [], "laser": [], "colour": []}
    s = -1

    def near(a, k):  # either way across index 0; s = -1 keeps 0..2 and n-4..n-1 plain
        return abs(a - k) <= 3 or abs(a + n - k) <= 3 or abs(k + n - a) <= 3

    def any_near(kind, k):
        return any(near(a, k) for a in placed[kind])

    def flanks(k):
        if flank:
            placed["bad"].extend([0 if k + 1 == n else k + 1, n - 1 if k - 1 < 0 else k - 1])

    def draw(kind, wanted, refused):
        for _ in range(PLACEMENT_ATTEMPTS):
            if len(placed[kind]) >= wanted:
                return
            k = rng.range(0, n)
            if not refused(k):
                placed[kind].append(k)
                if kind in ("bomb", "laser"):
                    flanks(k)

    if special:
        s = rng.range(0, n)
        flanks(s)
    draw("bomb", bombs, lambda k: any_near("bomb", k) or near(s, k))
    draw("laser", lasers, lambda k: any_near("laser", k) or any_near("bomb", k) or near(s, k))
    draw("colour", colours,
         lambda k: any_near("laser", k) or any_near("bomb", k) or any_near("colour", k) or near(s, k))
    draw("bad", bad, lambda k: (k in placed["bad"] or k in placed["bomb"] or k in placed["laser"] or
                                k in placed["colour"] or k == s))
    out = []
    for i in range(n):
        if i in placed["bad"]:
            out.append("bad")
        elif i in placed["bomb"]:
            out.append("bomb")
        elif special and i == s:
            out.append("special")
        elif i in placed["laser"]:
            out.append("laser")
        elif i in placed["colour"]:
            out.append("colour")
        else:
            out.append("good")
    return out


def holding(n, bad, bombs, lasers, colours, special, flank=True, seeds=CLOCK_SEEDS):
    """How many of the layouts drawn from `seeds` hold every special asked for."""
    held = 0
    for seed in seeds:
        k = kinds(seed, n, bad, bombs, lasers, colours, special, flank)
        held += (k.count("bomb") == bombs and k.count("laser") == lasers and
                 k.count("colour") == colours and k.count("special") == int(special))
    return held
