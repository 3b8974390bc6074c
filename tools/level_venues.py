"""The ten venues of the levels, in level order: how each dresses the arena (tools/make_levels.py).

A venue gives the ring's posts and corner pads, the apron's skirt, the key and fill lights, where
the stands stand (when not where the arena puts them), the seat of the ring-side chairs, the
fighter templates of both spawn zones, and its set pieces. The camera looks at the ring from the
front, so the set pieces stand behind the back stands, hang above them or cover the far wall
(z about 15); the front corners are out of view.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_pieces import box, cylinder, group, numbered, sphere  # noqa: E402

FIGHTERS = ["Bruiser", "Stretch", "Luchador", "Veteran"]  # Veteran carries the chair
RED, BLUE, WHITE = "#D63C32", "#2F62D8", "#E8E4D8"
WALL = 14.85  # just in front of the far wall


def key(colour, intensity, pitch=50, yaw=20):
    return {"colour": colour, "intensity": intensity, "rotation": [pitch, yaw, 0]}


def fill(colour, intensity):
    return {"colour": colour, "intensity": intensity}


# Both side stands moved up behind the back ones: a second tier the camera sees.
UPPER_TIER = {"Left": ([-3.0, 1.5, 9.2], 170.0), "Right": ([3.0, 1.5, 9.2], 190.0)}


def banner(name, x, y, z, width, height, colour, stripe):
    return group(name, [box("Cloth", [0, 0, 0], [width, height, 0.04], colour),
                        box("Stripe", [0, -height * 0.3, -0.03], [width, height * 0.12, 0.02], stripe, unlit=True),
                        box("Rod", [0, height / 2 + 0.04, 0], [width + 0.2, 0.06, 0.06], "#3A3F5C")],
                 position=(x, y, z))


def truss(name, y, z, width, lamps, frame, lamp):
    parts = [box("Beam", [0, 0, 0], [width, 0.12, 0.12], frame, shine=0.4),
             box("BeamLow", [0, -0.3, 0], [width, 0.08, 0.08], frame, shine=0.4)]
    step = width / lamps
    parts += numbered("Lamp", [sphere("Lamp", [-width / 2 + step * (i + 0.5), -0.45, 0], 0.14, lamp, unlit=True)
                               for i in range(lamps)])
    return group(name, parts, position=(0, y, z))


# ---- the venues' set pieces ------------------------------------------------------------------

def gym():
    windows = numbered("Window", [box("Window", [x, 5.6, WALL], [1.4, 1.0, 0.05], "#BFD8F2", unlit=True)
                                  for x in (-6.0, -3.0, 0.0, 3.0, 6.0)])
    return [group("Windows", windows),
            banner("BannerLeft", -4.2, 4.0, 11.0, 1.2, 2.2, "#C8453C", "#F4F1E8"),
            banner("BannerRight", 4.2, 4.0, 11.0, 1.2, 2.2, "#3E6FD8", "#F4F1E8"),
            truss("Truss", 5.4, 4.5, 7.0, 4, "#5A6078", "#FFF3D6"),
            group("Clock", [cylinder("Face", [0, 0, 0], 0.55, 0.05, "#F4F1E8", rotation=[90, 0, 0], unlit=True),
                            box("Hour", [0, 0.14, -0.04], [0.06, 0.3, 0.02], "#1B2140"),
                            box("Minute", [0.17, 0, -0.05], [0.36, 0.05, 0.02], "#1B2140")],
                  position=(0, 3.6, WALL - 0.05))]


def fairground():
    stripes = numbered("Stripe", [box("Stripe", [-7.0 + i, 4.5, WALL], [1.0, 7.0, 0.05],
                                      "#D63C32" if i % 2 == 0 else "#F4F1E8") for i in range(15)])
    pennants = []
    for row, (y, z) in enumerate([(5.0, 6.5), (4.4, 9.5)]):
        for i in range(11):
            x = -5.0 + i
            sag = 0.25 * math.cos(math.pi * (x / 5.0)) - 0.25
            pennants.append(box("Pennant", [x, y + sag, z], [0.3, 0.3, 0.02],
                                ["#F2C14E", "#5DBB63", "#4A90D9", "#E05A47"][(i + row) % 4],
                                rotation=[0, 0, 45], unlit=True))
    lanterns = numbered("Lantern", [sphere("Lantern", [x, 3.2, 10.0], 0.25, "#F08A3C", unlit=True)
                                    for x in (-4.5, -1.5, 1.5, 4.5)])
    return [group("Tent", stripes), group("Bunting", numbered("Pennant", pennants)), group("Lanterns", lanterns)]


def palm(name, x, z, lean):
    trunk = numbered("Trunk", [cylinder("Trunk", [math.sin(math.radians(lean)) * 0.7 * i, 0.35 + 0.7 * i, 0],
                                        0.18 - 0.02 * i, 0.75, "#8B5A2B", rotation=[0, 0, -lean]) for i in range(5)])
    top = [math.sin(math.radians(lean)) * 3.3, 3.6, 0]
    leaves = numbered("Leaf", [sphere("Leaf", [top[0] + 0.7 * math.cos(a), top[1] - 0.1, 0.7 * math.sin(a)], 0.5,
                                      "#3FA34D", scale=[2.0, 0.3, 0.8]) for a in (0.0, 1.6, 3.1, 4.7)])
    return group(name, trunk + leaves + [sphere("Coconut", top, 0.22, "#5C3A1E")], position=(x, -0.95, z))


def beach():
    sea = [box("Sea", [0, 1.6, WALL], [60, 2.2, 0.05], "#2FA3C9", unlit=True),
           box("Sand", [0, 0.2, WALL - 0.05], [60, 1.0, 0.05], "#E8CF94")]
    return [group("Shore", sea),
            sphere("Sun", [3.5, 6.8, WALL], 1.3, "#FFD45C", unlit=True),
            palm("PalmLeft", -4.2, 9.5, 8), palm("PalmRight", 4.3, 10.5, -10),
            banner("Surfboard", -2.0, 3.6, 12.5, 0.5, 2.0, "#F08A3C", "#F4F1E8")]


def night_club():
    neon = numbered("Neon", [box("Neon", [0, y, WALL], [22, 0.12, 0.05], c, unlit=True)
                             for y, c in ((3.2, "#FF3FA4"), (4.6, "#3FE0FF"), (6.0, "#FF3FA4"))])
    columns = numbered("Column", [box("Column", [x, 4.0, WALL - 0.05], [0.12, 6.0, 0.05], "#B36AE2", unlit=True)
                                  for x in (-5.5, -2.5, 2.5, 5.5)])
    ball = group("DiscoBall", [cylinder("String", [0, 0.9, 0], 0.01, 1.8, "#9AA3AD"),
                               sphere("Ball", [0, 0, 0], 0.45, "#E6ECF5", shine=1.0)], position=(0, 5.0, 5.0))
    return [group("NeonLines", neon), group("NeonColumns", columns), ball]


def crates(name, x, z):
    stack = []
    for i, (dx, dy, dz) in enumerate([(0, 0, 0), (1.05, 0, 0.1), (-1.05, 0, -0.1), (0.5, 1.0, 0), (-0.5, 1.0, 0.1),
                                      (0.1, 2.0, 0)]):
        stack.append(box("Crate", [dx, -0.45 + dy, dz], [1.0, 1.0, 1.0], ["#A0703F", "#8E6235"][i % 2]))
        stack.append(box("Slat", [dx, -0.45 + dy, dz - 0.51], [1.0, 0.12, 0.02], "#6B4526"))
    return group(name, numbered("Part", stack), position=(x, 0, z))


def warehouse():
    lamps = []
    for i, x in enumerate((-2.2, 0.0, 2.2)):
        lamps.append(group("Lamp%d" % i, [cylinder("Cord", [0, 0.8, 0], 0.01, 1.6, "#222222"),
                                          box("Shade", [0, 0, 0], [0.6, 0.2, 0.6], "#4A5A4A"),
                                          sphere("Bulb", [0, -0.15, 0], 0.13, "#FFE7A0", unlit=True)],
                           position=(x, 5.0, 5.0)))
    beams = numbered("Beam", [box("Beam", [0, y, 12.5], [30, 0.3, 0.3], "#6F7480", shine=0.3) for y in (6.2, 4.6)])
    door = [box("Door", [0, 2.2, WALL], [3.6, 4.4, 0.05], "#7B8A7B")]
    door += numbered("Slat", [box("Slat", [0, 0.3 + 0.45 * i, WALL - 0.04], [3.6, 0.06, 0.02], "#4E5A4E")
                              for i in range(9)])
    hazard = numbered("Hazard", [box("Hazard", [-7.5 + 0.6 * i, 0.9, WALL - 0.08], [0.3, 0.35, 0.02],
                                     "#F2C14E" if i % 2 == 0 else "#1A1A1A", rotation=[0, 0, 30]) for i in range(26)])
    return [crates("CratesLeft", -4.0, 12.5), crates("CratesRight", 3.9, 13.0), group("Lamps", lamps),
            group("Beams", beams), group("RollerDoor", door), group("HazardStripe", hazard)]


def dojo():
    pillars = numbered("Pillar", [cylinder("Pillar", [x, 2.5, 11.5], 0.35, 7.0, "#B3261E") for x in (-5.5, -3.2, 3.2, 5.5)])
    lanterns = numbered("Lantern", [sphere("Lantern", [x, 4.2, 9.0], 0.3, "#FF9A3C", scale=[1, 1.4, 1], unlit=True)
                                    for x in (-4.4, -1.4, 1.4, 4.4)])
    return [group("Pillars", pillars), group("Lanterns", lanterns),
            box("Lintel", [0, 6.1, 11.5], [13.0, 0.45, 0.6], "#2A1A1F"),
            box("LintelGold", [0, 5.75, 11.2], [13.0, 0.12, 0.1], "#F2C14E", unlit=True),
            cylinder("Emblem", [0, 4.4, WALL], 1.2, 0.05, "#F4F1E8", rotation=[90, 0, 0], unlit=True),
            cylinder("EmblemDot", [0, 4.4, WALL - 0.04], 0.7, 0.05, "#D63C32", rotation=[90, 0, 0], unlit=True)]


def rooftop():
    rng_heights = [3.5, 5.2, 2.8, 6.4, 4.1, 7.0, 3.2, 5.8, 4.6, 2.6, 6.0, 3.9]
    towers, windows = [], []
    for i, h in enumerate(rng_heights):
        x = -8.25 + 1.5 * i
        towers.append(box("Tower", [x, h / 2 - 0.9, WALL - 0.2], [1.4, h, 0.4], "#1E2238"))
        for row in range(int(h) - 1):
            if (i + row) % 3 != 1:
                windows.append(box("Window", [x + (0.3 if row % 2 else -0.3), row + 0.2, WALL - 0.45],
                                   [0.28, 0.35, 0.04], "#FFD36B", unlit=True))
    return [group("Skyline", numbered("Tower", towers)), group("Windows", numbered("Window", windows)),
            sphere("Moon", [-4.5, 6.6, WALL], 0.8, "#F4F1E8", unlit=True),
            group("Antenna", [cylinder("Mast", [0, 1.2, 0], 0.05, 2.4, "#9AA3AD"),
                              sphere("Beacon", [0, 2.45, 0], 0.12, "#FF3B30", unlit=True)], position=(-2.25, 3.2, 14.3))]


def light_tower(name, x):
    grid = numbered("Lamp", [box("Lamp", [(c - 1) * 0.45, 0.25 + r * 0.45, -0.12], [0.38, 0.38, 0.05], "#FFFBEA",
                                unlit=True) for r in range(2) for c in range(3)])
    return group(name, [box("Mast", [0, 2.2, 0], [0.35, 6.4, 0.35], "#7A8194", shine=0.3),
                        group("Head", [box("Frame", [0, 0.47, 0], [1.5, 1.1, 0.15], "#3A3F5C")] + grid,
                              position=(0, 5.1, 0))], position=(x, 0, 12.5))


def stadium():
    screen = group("Screen", [box("Frame", [0, 0, 0], [4.4, 2.4, 0.2], "#20243A"),
                              box("Display", [0, 0, -0.11], [4.0, 2.0, 0.02], "#2E6FD8", unlit=True),
                              box("Score", [0, 0.1, -0.13], [2.4, 0.5, 0.02], "#F2C14E", unlit=True)],
                   position=(0, 5.2, 13.5))
    return [light_tower("TowerLeft", -4.4), light_tower("TowerRight", 4.4), screen,
            banner("FlagLeft", -2.9, 4.4, 12.6, 0.8, 1.3, "#D63C32", "#F2C14E"),
            banner("FlagRight", 2.9, 4.4, 12.6, 0.8, 1.3, "#2F62D8", "#F2C14E")]


def pine(name, x, z, scale):
    tiers = numbered("Tier", [box("Tier", [0, 0.6 + 0.75 * i * scale, 0], [s * scale, 0.7 * scale, s * scale], "#2F6B4F",
                                  rotation=[0, 45 * i, 0]) for i, s in enumerate((1.8, 1.3, 0.8))])
    snow = box("Snow", [0, 0.6 + 2.05 * scale, 0], [0.5 * scale, 0.2 * scale, 0.5 * scale], "#F4F8FF")
    return group(name, [cylinder("Trunk", [0, 0.1, 0], 0.15, 0.8, "#6B4526")] + tiers + [snow], position=(x, -0.95, z))


def winter():
    rng = random.Random("snow")
    flakes = numbered("Flake", [box("Flake", [rng.uniform(-7, 7), rng.uniform(2.5, 7.0), WALL], [0.16, 0.16, 0.03],
                                    "#FFFFFF", rotation=[0, 0, 45], unlit=True) for _ in range(30)])
    mounds = numbered("Mound", [sphere("Mound", [x, -0.95, z], 1.0, "#EEF4FF", scale=[1.8, 0.6, 1.2])
                                for x, z in ((-5.5, 8.5), (5.8, 9.0), (-1.0, 12.5), (2.5, 12.0))])
    return [group("Snowflakes", flakes), group("Snowdrifts", mounds),
            pine("PineLeft", -5.0, 10.5, 1.4), pine("PineRight", 5.2, 11.0, 1.6), pine("PineBack", 0.8, 13.0, 1.2),
            box("Aurora", [0, 6.5, WALL], [30, 0.5, 0.05], "#5DE0B0", unlit=True)]


def trophy():
    gold = "#F2C14E"
    return group("Trophy", [box("Plinth", [0, 0.6, 0], [1.2, 1.2, 1.2], "#1B2140"),
                            cylinder("Foot", [0, 1.3, 0], 0.35, 0.2, gold, shine=0.8),
                            cylinder("Stem", [0, 1.65, 0], 0.1, 0.5, gold, shine=0.8),
                            cylinder("Cup", [0, 2.3, 0], 0.45, 0.8, gold, shine=0.8),
                            box("HandleLeft", [-0.55, 2.35, 0], [0.12, 0.5, 0.12], gold, shine=0.8),
                            box("HandleRight", [0.55, 2.35, 0], [0.12, 0.5, 0.12], gold, shine=0.8)],
                 position=(0, 2.4, 12.0))


def championship():
    pyro = numbered("Pyro", [cylinder("Pyro", [x, 3.4, 11.0], 0.18, 4.0, "#FF8A2B", unlit=True) for x in (-4.3, 4.3)])
    return [trophy(), group("Pyros", pyro),
            truss("Truss", 5.6, 4.5, 8.0, 6, "#C9A23A", "#FFF6D8"),
            banner("BannerLeft", -3.6, 4.8, 12.5, 1.4, 2.6, "#8E1B1B", "#F2C14E"),
            banner("BannerRight", 3.6, 4.8, 12.5, 1.4, 2.6, "#8E1B1B", "#F2C14E")]


VENUES = [
    {"name": "Gym", "dress": gym,
     "posts": {"radius": 0.12, "colour": "#D9DDE8"}, "pads": [WHITE, WHITE, RED, BLUE],
     "skirt": ("#1B2140", "#F2C14E"), "chair": "#6D4C41",
     "key": key("#FFE6C2", 1.1), "fill": fill("#9DB8FF", 0.45),
     "players": ["Luchador"], "opponents": ["Bruiser", "Stretch"]},
    {"name": "Fairground", "dress": fairground,
     "posts": {"radius": 0.13, "colour": "#F2C14E"}, "pads": ["#F4F1E8", "#F4F1E8", RED, "#3BB3A6"],
     "skirt": ("#7A1F2B", "#F4F1E8"), "chair": "#C8453C",
     "key": key("#FFD9A8", 1.15, 55, 35), "fill": fill("#A8C8FF", 0.4),
     "players": ["Luchador", "Bruiser"], "opponents": ["Stretch", "Bruiser", "Luchador"]},
    {"name": "Beach", "dress": beach,
     "posts": {"radius": 0.14, "colour": "#B07A45", "shine": 0.1}, "pads": ["#F4F1E8", "#F4F1E8", "#F08A3C", "#2FA3C9"],
     "skirt": ("#2FA3C9", "#F4F1E8"), "chair": "#2FA3C9",
     "key": key("#FFF1C9", 1.25, 60, 10), "fill": fill("#8FD3FF", 0.5),
     "stands": {"BackLeft": ([-3.3, 0.0, 6.3], 160.0), "BackRight": ([3.3, 0.0, 6.3], 200.0)},
     "players": FIGHTERS[:3], "opponents": ["Stretch", "Luchador", "Bruiser"]},
    {"name": "NightClub", "dress": night_club,
     "posts": {"radius": 0.1, "colour": "#1A1A22", "shine": 0.9}, "pads": ["#3FE0FF", "#3FE0FF", "#FF3FA4", "#3FE0FF"],
     "skirt": ("#0E0E18", "#FF3FA4"), "chair": "#B36AE2",
     "key": key("#E8C8FF", 0.85, 45, -15), "fill": fill("#5FE8FF", 0.6),
     "players": FIGHTERS, "opponents": ["Veteran", "Stretch", "Luchador"]},
    {"name": "Warehouse", "dress": warehouse,
     "posts": {"radius": 0.15, "colour": "#8C929E", "shine": 0.3}, "pads": ["#5B6A5B", "#5B6A5B", RED, BLUE],
     "skirt": ("#3A3F3A", "#F2C14E"), "chair": "#5B6A5B",
     "key": key("#FFE2A8", 1.0, 65, 0), "fill": fill("#B8C4D8", 0.35),
     "stands": {"BackLeft": ([-2.8, 0.0, 5.6], 168.0), "BackRight": ([2.8, 0.0, 5.6], 192.0)},
     "players": FIGHTERS, "opponents": ["Bruiser", "Veteran", "Stretch"]},
    {"name": "Dojo", "dress": dojo,
     "posts": {"radius": 0.16, "colour": "#2A1A1F", "shine": 0.2}, "pads": ["#F4F1E8", "#F4F1E8", "#B3261E", "#1B2140"],
     "skirt": ("#B3261E", "#F2C14E"), "chair": "#2A1A1F",
     "key": key("#FFDDB0", 1.05, 48, 30), "fill": fill("#FFB38A", 0.35),
     "players": FIGHTERS, "opponents": ["Luchador", "Veteran", "Bruiser", "Stretch"]},
    {"name": "Rooftop", "dress": rooftop,
     "posts": {"radius": 0.11, "colour": "#C0C6D4", "shine": 0.7}, "pads": ["#FFD36B", "#FFD36B", RED, BLUE],
     "skirt": ("#1E2238", "#FFD36B"), "chair": "#1E2238",
     "key": key("#C8D6FF", 0.9, 40, -30), "fill": fill("#FFB070", 0.45),
     "players": FIGHTERS, "opponents": ["Stretch", "Veteran", "Bruiser", "Luchador"]},
    {"name": "Stadium", "dress": stadium,
     "posts": {"radius": 0.13, "colour": "#E8E4D8", "shine": 0.6}, "pads": [WHITE, WHITE, RED, BLUE],
     "skirt": ("#20243A", "#2E6FD8"), "chair": "#2E6FD8",
     "key": key("#FFFFFF", 1.2, 58, 5), "fill": fill("#A8C0FF", 0.5), "stands": UPPER_TIER,
     "players": FIGHTERS, "opponents": ["Veteran", "Bruiser", "Luchador", "Stretch"]},
    {"name": "Winter", "dress": winter,
     "posts": {"radius": 0.12, "colour": "#A8D8F0", "shine": 0.8}, "pads": ["#F4F8FF", "#F4F8FF", "#C8453C", "#3E6FD8"],
     "skirt": ("#DDE8F5", "#5DE0B0"), "chair": "#A8D8F0",
     "key": key("#E8F2FF", 1.15, 52, -20), "fill": fill("#B0E0FF", 0.55),
     "stands": {"BackLeft": ([-3.1, 0.0, 6.6], 163.0), "BackRight": ([3.1, 0.0, 6.6], 197.0)},
     "players": FIGHTERS, "opponents": ["Bruiser", "Stretch", "Veteran", "Luchador"]},
    {"name": "Championship", "dress": championship,
     "posts": {"radius": 0.15, "colour": "#F2C14E", "shine": 0.9}, "pads": ["#1B2140", "#1B2140", RED, BLUE],
     "skirt": ("#8E1B1B", "#F2C14E"), "chair": "#F2C14E",
     "key": key("#FFE0A0", 1.25, 55, 15), "fill": fill("#FFC8A0", 0.45), "stands": UPPER_TIER,
     "players": FIGHTERS, "opponents": ["Veteran", "Bruiser"]},
]
