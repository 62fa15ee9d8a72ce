#!/usr/bin/env python3
"""Writes the shipped track: data/track/segments.json and data/track/scenes.json.

The track is authored here as rows of obstacles with the pickups, coin lines and scenery laid
between them; this script turns them into segment templates and scene lists. Run it after a
change and commit what it writes (the game reads only the JSON):

    tools/track/make_track.py          # rewrites data/track/segments.json and scenes.json

Each normal scene has its own look and its own segments: five still warm-up segments at its head
(the first-run tutorial repeats them), then segments of rising difficulty. The golden bonus road is
a scene of its own. The game's validator checks every segment for a way through from each lane at
the start speed and the top speed; the tests run it over what this writes.

Rows are three letters, one per lane (left, middle, right):
    .  free          L  low fence (jump)       H  high bar (roll)
    B  ice block     W  long ice wall (8)      S  sled (8)
    M  sled coming at the hero, lights and horn
    T  sled train (24)      N  train coming at the hero, lights and horn
    R  ramp up to a train's roof (the train follows the ramp)
Variants that hit differently:
    l  low fence that only slows the hero      b  block that always throws the hero down
    k  block that throws the hero back out of the scene
    p  sled whose crash lets the chaser catch the hero
    w  long ice wall whose inner sides are walls for sideways hits
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data", "track"))

LOOKS = [
    # The glacier of the first scene: pale ice, white banks, blue cliffs.
    {"name": "ice", "lane": [0.86, 0.94, 1.0], "seam": [0.42, 0.6, 0.78], "snow": [0.97, 0.98, 1.0],
     "cliff": [0.6, 0.78, 0.92], "cliffDeep": [0.38, 0.58, 0.8], "fog": [0.85, 0.92, 1.0],
     "sky": [0.13, 0.33, 0.70], "sides": "cliffs"},
    # Down in the crevasse: deeper blue ice, leaning seracs, a colder haze.
    {"name": "crevasse", "lane": [0.74, 0.88, 0.98], "seam": [0.16, 0.32, 0.6], "snow": [0.86, 0.93, 1.0],
     "cliff": [0.3, 0.56, 0.9], "cliffDeep": [0.1, 0.24, 0.55], "fog": [0.66, 0.8, 0.96],
     "sky": [0.05, 0.2, 0.55], "sides": "seracs"},
    # The blizzard yard at dusk: grey slabs, timber sheds and lamps, a rosy haze.
    {"name": "yard", "lane": [0.84, 0.86, 0.9], "seam": [0.3, 0.33, 0.42], "snow": [0.93, 0.92, 0.96],
     "cliff": [0.56, 0.58, 0.7], "cliffDeep": [0.4, 0.42, 0.56], "fog": [0.9, 0.82, 0.86],
     "sky": [0.25, 0.22, 0.5], "sides": "depot"},
    # The golden bonus road.
    {"name": "bonus", "lane": [1.0, 0.86, 0.42], "seam": [0.75, 0.5, 0.18], "snow": [1.0, 0.95, 0.8],
     "cliff": [0.95, 0.75, 0.35], "cliffDeep": [0.8, 0.55, 0.2], "fog": [1.0, 0.92, 0.75],
     "sky": [0.45, 0.3, 0.6], "laneGlow": 0.12, "sides": "pillars"},
]

OBSTACLE = {
    "L": {"kind": "lowBarrier", "typeFalling": "front"},
    "H": {"kind": "highBarrier"},
    "B": {"kind": "block"},
    "W": {"kind": "block", "length": 8, "supportSkis": True},
    "S": {"kind": "sled", "length": 8},
    "M": {"kind": "sled", "length": 8, "speedMove": -0.12, "lights": True, "horn": True, "farMoreHide": 5},
    "T": {"kind": "train", "length": 24, "supportSkis": True},
    "l": {"kind": "lowBarrier", "typeBarrier": "slowSpeed"},
    "b": {"kind": "block", "typeBarrier": "alwaysFall", "typeFalling": "front"},
    "k": {"kind": "block", "typeFalling": "backScene"},
    "p": {"kind": "sled", "length": 8, "typeFalling": "policeCatch"},
    "w": {"kind": "block", "length": 8, "supportSkis": True, "neverDestroy": True},
    "N": {"kind": "train", "length": 24, "speedMove": -0.15, "lights": True, "horn": True, "percentPlay": 80,
          "farMoreHide": 20, "typeFalling": "front"},
}


def obstacle(ch, lane, z, **extra):
    if ch == "R":
        # A ramp and the train whose roof it leads onto, one obstacle.
        o = {"kind": "train", "lane": lane, "z": z + 18, "length": 24, "supportSkis": True,
             "parts": [{"kind": "ramp", "lane": lane, "z": z, "length": 12, "typeBarrier": "neverFall"}]}
    else:
        o = dict(OBSTACLE[ch])
        o["lane"] = lane
        o["z"] = z
        if ch == "w":
            # The sides that face the other lanes are walls.
            if lane <= 0:
                o["wallRight"] = True
            if lane >= 0:
                o["wallLeft"] = True
    o.update(extra)
    return o


class Seg:
    """One segment template being written."""

    def __init__(self, code, look, length=60, menu=True):
        self.d = {"code": code, "length": length, "supportMenu": menu, "look": look}

    def add(self, key, value):
        self.d.setdefault(key, []).append(value)
        return self

    def row(self, z, pattern, **extra):
        for i, ch in enumerate(pattern):
            if ch != ".":
                self.add("obstacles", obstacle(ch, i - 1, z, **extra))
        return self

    def choice(self, ch, lane, z, percent, alt):
        """An obstacle shown `percent` of the time; otherwise `alt` stands in its place: a coin line
        ("coins", lane, z, count), another obstacle ("obstacle", letter, lane, z) or a pickup
        ("item", kind, lane, z)."""
        n = len(self.d.get("obstacles", [])) + len(self.d.get("alternates", []))
        own, other = f"{self.d['code']}-{n}", f"{self.d['code']}-{n}-alt"
        self.add("obstacles", obstacle(ch, lane, z, id=own, percentShow=percent, other=other))
        if alt[0] == "coins":
            self.add("coinAlternates", {"id": other, "lane": alt[1], "z": alt[2], "count": alt[3], "spacing": 4.0})
        elif alt[0] == "obstacle":
            self.add("alternates", obstacle(alt[1], alt[2], alt[3], id=other))
        else:
            self.add("itemAlternates", {"id": other, "kind": alt[1], "lane": alt[2], "z": alt[3]})
        return self

    def coins(self, lane, z, count=6, **extra):
        c = {"lane": lane, "z": z, "count": count, "spacing": 4.0}
        c.update(extra)
        return self.add("coins", c)

    def item(self, kind, lane, z, **extra):
        i = {"kind": kind, "lane": lane, "z": z}
        i.update(extra)
        return self.add("items", i)

    def lamp(self, side, z, yellow=False):
        return self.add("scenery", {"kind": "lamp", "side": side, "z": z, "yellow": yellow})

    def tunnel(self, z0, z1):
        self.add("scenery", {"kind": "tunnel", "z": (z0 + z1) / 2, "length": z1 - z0})
        self.item("startTunner", 0, z0, height=1.0)
        return self.item("endTunner", 0, z1, height=1.0)

    def gate(self, z, side=-1):
        # The camera swings out to one side and up for a moment as the hero runs through.
        return self.item("nextGate", 0, z, height=1.0, follow=[4.0 * side, 2.5, -2.0])

    def subs(self, codes, percent):
        self.d["substitutes"] = codes
        self.d["percentSubstitute"] = percent
        return self


# ---- Warm-up segments: still, supportMenu, obstacles the tutorial hides anyway. Each carries one
# long obstacle, so that a stretch laid during a flight still has something to dodge. ----
def warmups(prefix, look):
    out = []
    s = Seg(prefix + "00", look).coins(0, -20, 8).row(10, "W..")
    out.append(s)
    s = Seg(prefix + "01", look).row(-6, ".L.").row(18, "..W").coins(0, -10, 5, arc=True).coins(-1, 8, 6)
    out.append(s)
    s = Seg(prefix + "02", look).row(-6, "H..").row(18, ".S.").coins(1, -16, 8)
    out.append(s)
    s = Seg(prefix + "03", look).row(-6, "..B").row(18, "W..").coins(0, -20, 6).coins(1, 10, 5)
    out.append(s)
    s = Seg(prefix + "04", look).row(-6, "LLL").row(18, ".S.").coins(0, -10, 5, arc=True).coins(-1, 12, 5)
    out.append(s)
    return out


def frozen_lanes():
    """Scene 1, the open glacier: fences, bars and blocks first, then sleds and the first trains."""
    p, k = "A", "ice"
    segs = warmups("T", k)
    segs += [
        Seg(p + "05", k).row(-6, "k.l").row(18, ".W.").coins(1, -20, 6).coins(0, 4, 3).item("missions", 0, -4),
        Seg(p + "06", k).row(-6, ".H.").row(18, "S..").coins(0, -28, 6).item("key", 1, 6),
        Seg(p + "07", k).row(-6, "L.B").row(18, "..S").coins(-1, -2, 5, arc=True).item("magnet", 0, 6).item("headStart", 0, -6)
        .lamp(1, -10),
        Seg(p + "08", k).row(-6, "HHH").row(18, ".W.").coins(0, -20, 5).item("trampoline", 1, 18, height=0.2),
        Seg(p + "09", k).row(-6, "BL.").row(18, "..W").coins(1, -24, 6).item("missions", 1, 2)
        .item("challenge", 1, -6),
        Seg(p + "10", k).row(-6, "p.b").row(18, "L.L").coins(0, -28, 8).item("sneaker", 0, 10)
        .subs(["A05"], 25),
        Seg(p + "11", k).row(-6, ".BH").row(18, "W..").coins(-1, -28, 6).item("scoreBooster", -1, 4).item("roadBonus", 0, 26)
        .gate(-20),
        Seg(p + "12", k).row(-6, "LLL").row(18, "HS.").choice("B", 1, 18, 50, ("coins", 1, 14, 3)).coins(0, -20, 4).coins(-1, 20, 5)
        .item("headStart", -1, 26).lamp(-1, 0, True),
        Seg(p + "13", k).row(-6, "T..").row(18, ".LB").coins(0, -24, 6).item("jetpack", 1, -8),
        Seg(p + "14", k).row(-6, ".B.").row(18, "M.H").coins(1, -20, 6).item("xpoint", -1, 6),
        Seg(p + "15", k, menu=False).row(-6, "R.L").row(20, "..B").coins(-1, -6, 6, height=5.0)
        .item("hoverboard", 0, 8),
        Seg(p + "16", k).row(-6, "BLB").row(18, "S.H").coins(0, -28, 6).item("mysteryBox", 0, 8),
        Seg(p + "17", k).tunnel(-24, 24).row(-6, "H.L").row(16, "WHL").coins(1, -20, 5)
        .item("key", 0, 6).lamp(1, -28),
        Seg(p + "18", k).row(-6, "LB.").row(18, "..M").coins(-1, -24, 8).item("hoverbike", 0, -14)
        .subs(["A14"], 25),
        Seg(p + "19", k).row(-6, "WH.").row(18, ".S.").coins(1, -10, 8).item("balloon", 1, 20)
        .item("challenge", 1, -6),
        Seg(p + "20", k, menu=False).row(-6, "T.B").row(20, "HL.").coins(0, -20, 6).item("trampoline", 1, 8, height=0.2),
        Seg(p + "21", k).row(-6, "LHL").row(20, "B.M").coins(-1, -20, 6).item("roadBonus", 0, 24)
        .lamp(-1, -20).lamp(1, 20, True),
        Seg(p + "22", k, menu=False).row(-6, "N.B").row(20, ".L.").coins(1, -20, 6).item("jetpack", 1, 8)
        .subs(["A20"], 30),
        Seg(p + "23", k).row(-6, "HBL").row(18, "S.W").coins(0, -2, 5, arc=True).item("magnet", 1, -14).gate(22, 1),
    ]
    return segs


def crevasse_run():
    """Scene 2, down in the crevasse: narrow ways between walls, more rolls, sleds coming at you."""
    p, k = "B", "crevasse"
    segs = warmups("U", k)
    segs += [
        Seg(p + "05", k).row(-6, "w.H").row(18, ".L.").coins(0, -28, 6).coins(0, 10, 5, arc=True).item("missions", 0, -4),
        Seg(p + "06", k).row(-6, "HHW").row(18, "...").choice("S", 1, 18, 60, ("obstacle", "H", 1, 18)).coins(1, -28, 8).item("key", -1, 8),
        Seg(p + "07", k).row(-6, ".W.").row(18, "L.L").coins(-1, -28, 6).item("sneaker", 0, 8).lamp(-1, 10),
        Seg(p + "08", k).row(-6, "B.B").row(18, "H.S").coins(0, -28, 8).item("challenge", 0, -6)
        .item("missions", -1, 26),
        Seg(p + "09", k).row(-6, "LLL").row(18, "W.H").coins(1, -20, 5).item("trampoline", 0, 26, height=0.2),
        Seg(p + "10", k).tunnel(-24, 24).row(-6, ".HH").row(16, "HWH").coins(-1, -20, 5).coins(0, 6, 5)
        .item("headStart", 0, 0).subs(["B07"], 20),
        Seg(p + "11", k).row(-6, "S.B").row(26, ".M.").coins(1, -28, 6).item("magnet", 1, 8).gate(-22, 1),
        Seg(p + "12", k).row(-6, "HLH").row(18, "B.W").coins(0, -20, 5).item("xpoint", 0, 8).item("headStart", 0, 18).lamp(1, -4, True),
        Seg(p + "13", k).row(-6, "w.w").row(18, "L.H").coins(0, -24, 5).item("scoreBooster", 0, 0).item("missions", 0, -12)
        .item("hoverboard", 1, 24),
        Seg(p + "14", k, menu=False).row(-6, ".T.").row(20, "L.B").coins(-1, -20, 6).item("jetpack", -1, 8),
        Seg(p + "15", k).row(-6, ".HB").row(20, "M..").coins(1, -20, 6).item("balloon", 0, 8)
        .item("challenge", -1, -6),
        Seg(p + "16", k).row(-6, "BH.").row(18, "..M").coins(-1, -20, 6).item("hoverbike", 0, 8),
        Seg(p + "17", k, menu=False).row(-6, "R.H").row(20, ".S.").coins(-1, -6, 6, height=5.0)
        .item("mysteryBox", 1, 8).lamp(-1, -20),
        Seg(p + "18", k).row(-6, "LHL").row(18, "W.S").coins(0, -2, 5).item("key", 0, 24)
        .item("trampoline", 1, -16, height=0.2),
        Seg(p + "19", k, menu=False).row(-6, "B.N").row(20, "HL.").coins(0, -20, 6).item("roadBonus", 0, 8)
        .subs(["B16"], 25),
        Seg(p + "20", k).row(-6, "S.S").row(18, "HLH").coins(0, -24, 8).item("sneaker", 0, 8).gate(24),
        Seg(p + "21", k, menu=False).row(-6, "N.S").row(20, ".B.").coins(0, -20, 6).item("xpoint", 1, 10),
        Seg(p + "22", k).tunnel(-24, 24).row(-6, "LH.").row(16, "WLH").coins(1, -20, 6).item("magnet", 1, -2)
        .lamp(1, 28, True),
        Seg(p + "23", k, menu=False).row(-6, "W.T").row(20, "L.H").coins(0, -20, 6).item("balloon", -1, 12),
    ]
    return segs


def blizzard_yard():
    """Scene 3, the yard: trains and ramps, sleds that come at you, lamps on every fence."""
    p, k = "C", "yard"
    segs = warmups("V", k)
    segs += [
        Seg(p + "05", k).row(-6, "T..").row(18, "..L").coins(1, -20, 6).item("key", 0, 8).item("missions", 1, 2)
        .item("roadBonus", 0, 26).lamp(1, -20),
        Seg(p + "06", k).row(-6, ".S.").row(18, "H..").choice("B", 1, 18, 70, ("item", "hoverboard", 1, 18)).coins(0, 4, 6).item("magnet", -1, 8).lamp(-1, 0, True),
        Seg(p + "07", k, menu=False).row(-6, "R.L").row(20, ".B.").coins(-1, -6, 6, height=5.0)
        .item("trampoline", 1, 10, height=0.2),
        Seg(p + "08", k).row(-6, "lkl").row(18, "S.W").coins(0, -28, 5).item("challenge", 0, 18).lamp(1, 12),
        Seg(p + "09", k).row(-6, "..T").row(18, "HL.").coins(-1, -20, 8).item("sneaker", 0, -10)
        .gate(24, -1),
        # A balloon in the left lane: the scenario pictures of a balloon ride start just before it.
        Seg(p + "10", k).row(-6, ".wH").row(18, "..S").coins(-1, -26, 6).item("balloon", -1, 20)
        .item("scoreBooster", 1, 4).lamp(-1, 8),
        Seg(p + "11", k).tunnel(-24, 24).row(-6, "H.H").row(16, "LWL").coins(0, -20, 6)
        .item("mysteryBox", 0, 6).lamp(1, -28, True),
        Seg(p + "12", k, menu=False).row(-6, "T.T").row(20, ".L.").coins(0, -20, 6).item("jetpack", 0, 10)
        .subs(["C07"], 25),
        Seg(p + "13", k).row(-6, "LHL").row(20, "B.M").coins(-1, -20, 6).item("headStart", 0, 20)
        .item("hoverboard", 0, 26),
        Seg(p + "14", k).row(-6, ".Hb").row(18, "p.S").coins(0, -28, 6).item("xpoint", 0, 8).item("missions", -1, -4)
        .lamp(1, 0),
        Seg(p + "15", k, menu=False).row(-6, "N..").row(20, ".BL").coins(1, -20, 6).item("hoverbike", 1, 8)
        .lamp(-1, -20, True),
        Seg(p + "16", k).row(-6, "LLL").row(18, "W.T").coins(0, -2, 5, arc=True).item("balloon", 0, 24),
        Seg(p + "17", k, menu=False).row(-6, "R.B").row(20, "H.H").coins(-1, -6, 6, height=5.0)
        .item("roadBonus", 0, 22).item("challenge", 0, 6),
        Seg(p + "18", k).row(-6, "BLH").row(20, "M.M").coins(0, -28, 6).item("key", 0, 8).gate(-22, 1),
        Seg(p + "19", k, menu=False).row(-6, ".N.").row(20, "L.B").coins(-1, -20, 6).item("trampoline", -1, 10, height=0.2)
        .lamp(1, 20),
        Seg(p + "20", k).row(-6, "HBH").row(18, "T.S").coins(0, -28, 6).item("sneaker", 0, 8).subs(["C18"], 25),
        Seg(p + "21", k, menu=False).row(-6, "N.N").row(20, "HLH").coins(0, -20, 6).item("magnet", 0, 10)
        .lamp(-1, -12, True),
        Seg(p + "22", k).tunnel(-24, 24).row(-6, "L.H").row(16, "HLW").coins(0, -20, 5).item("xpoint", 1, 6),
        Seg(p + "23", k, menu=False).row(-6, "T.N").row(20, ".H.").coins(0, -20, 6).item("hoverbike", 0, 10)
        .lamp(1, -24),
    ]
    return segs


def golden_road():
    """The bonus road: three lanes of coins, chests, and the road piece that drops at its end."""
    k = "bonus"
    segs = []
    full = lambda s: s.coins(-1, -26, 13).coins(0, -26, 13).coins(1, -26, 13)
    segs.append(full(Seg("G30", k)))
    segs.append(full(Seg("G31", k)).item("boxBonus", 0, 15))
    segs.append(Seg("G32", k).coins(-1, -26, 13, arc=True).coins(0, -26, 13).coins(1, -26, 13, arc=True))
    segs.append(full(Seg("G33", k)).item("boxBonus", -1, 15))
    segs.append(Seg("G34", k).coins(0, -26, 13, height=2.5).coins(-1, -26, 13).coins(1, -26, 13))
    segs.append(full(Seg("G35", k)).item("boxBonus", 1, 15))
    segs.append(Seg("G37", k).coins(-1, -26, 7).coins(1, -2, 7).coins(0, -26, 13).item("key", 0, 20))
    segs.append(full(Seg("G38", k)).item("boxBonus", 0, -10))
    segs.append(Seg("G39", k).coins(-1, -26, 13, height=2.5).coins(0, -26, 13, arc=True).coins(1, -26, 13)
                .item("mysteryBox", 1, 20))
    trap = Seg("G36", k, menu=False).coins(0, -26, 8)
    trap.add("obstacles", {"kind": "trapRoad", "lane": 0, "z": 15, "length": 24, "percentPlay": 100})
    segs.append(trap)
    return segs


def fix_rows(segs):
    """A train in a row starts at the row and runs on behind it (its centre is half a train on)."""
    for s in segs:
        for o in s.d.get("obstacles", []):
            if o["kind"] == "train" and "parts" not in o:
                o["z"] = o["z"] + 0.5 * o["length"]
    return segs


def main():
    scenes = [("Frozen Lanes", "ice", frozen_lanes()), ("Crevasse Run", "crevasse", crevasse_run()),
              ("Blizzard Yard", "yard", blizzard_yard())]
    bonus = golden_road()
    segments = []
    scene_list = []
    for name, look, segs in scenes:
        fix_rows(segs)
        segments += [s.d for s in segs]
        scene_list.append({"name": name, "look": look, "codes": [s.d["code"] for s in segs]})
    segments += [s.d for s in bonus]
    scene_list.append({"name": "Golden Road", "look": "bonus", "bonus": True,
                       "codes": [s.d["code"] for s in bonus if s.d["code"] != "G36"] + ["G36"]})
    with open(os.path.join(DATA, "segments.json"), "w") as f:
        json.dump({"segments": segments}, f, indent=1)
        f.write("\n")
    with open(os.path.join(DATA, "scenes.json"), "w") as f:
        json.dump({"looks": LOOKS, "scenes": scene_list}, f, indent=1)
        f.write("\n")
    print(f"{len(segments)} segments in {len(scene_list)} scenes, "
          f"{sum(len(s['codes']) for s in scene_list)} instances")


if __name__ == "__main__":
    main()
