#!/usr/bin/env python3
"""Writes the ring and its crowd: assets/arena/Arena.json and assets/animation/Crowd.json.

The ring's mat, apron, ropes, floor and back wall, and the crowd's shirts, carry one material per
colour scheme (ids 0 to 3 of configs/ColorConfig.json). The crowd sits in four stands; each stand
is one crowd (its own animator), and every figure in it has its own colour and its own phase, so
the stands never move as one block. The mat, the apron and the floor are solid, so a beaten
fighter lands on them (when the levels are written with the fight's types: the game's
physics types come with those).

Every level places this arena and dresses it (tools/make_levels.py): the posts, their pads, the
lights and the stands are named so that a level can override them.

Run from the repository root:  python3 tools/make_arena.py  (the same as tools/make_levels.py,
which writes the arena with the levels, so the two always agree)
The output is committed; run this again only to change the arena.
"""

import json
import math
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SCHEMES = 4  # colour schemes of configs/ColorConfig.json, by id

# Mat, apron, ropes, floor and back wall per scheme: classic blue ring, red ring, night ring,
# green-and-gold title ring.
RING = {
    "Mat": ["#3E6FD8", "#C8453C", "#6A4FB8", "#2E9E6A"],
    "Apron": ["#1B2140", "#2A1A1F", "#12131F", "#13261C"],
    "Rope": ["#F2C14E", "#F4F1E8", "#4FD1C5", "#F2C14E"],
    "Floor": ["#2C3358", "#3A2630", "#1A1C30", "#1F3328"],
    "Backdrop": ["#24305A", "#43202C", "#110E24", "#173826"],
}
# The crowd's light per scheme, multiplied into each figure's own shirt colour.
CROWD_LIGHT = [(1.0, 1.0, 1.0), (1.0, 0.85, 0.8), (0.75, 0.8, 1.1), (0.9, 1.05, 0.85)]
SHIRTS = ["#E05A47", "#4A90D9", "#F2C14E", "#5DBB63", "#B36AE2", "#F08A3C", "#E8E4D8", "#3BB3A6"]
SKIN = ["#F1C9A5", "#D9A27A", "#A86F4C", "#7A4B31"]

ROWS, SEATS = 2, 5  # figures of one stand
STANDS = [
    # name, position, facing (degrees about y; a stand's figures face its local +z, the ring)
    ("Left", [-6.4, 0.0, 0.5], 90.0),
    ("Right", [6.4, 0.0, 0.5], -90.0),
    ("BackLeft", [-3.0, 0.0, 6.0], 165.0),
    ("BackRight", [3.0, 0.0, 6.0], 195.0),
]


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def rgb_hex(rgb):
    return "#" + "".join("%02X" % max(0, min(255, round(c * 255))) for c in rgb)


def material(name, colour, unlit=False, shine=0.0):
    result = {"name": name, "color": colour}
    if unlit:
        result["unlit"] = True
    if shine > 0:
        result["floats"] = {"_Specular": shine, "_Shininess": 24}
    return result


def scheme_materials(name, colours):
    return [material("%s%d" % (name, i), c) for i, c in enumerate(colours)]


def mesh(shape, colour_name, colour, schemes=None, unlit=False, shine=0.0):
    components = [{"type": "Engine.MeshRenderer",
                   "fields": {"mesh": shape, "material": material(colour_name, colour, unlit, shine)}}]
    if schemes:
        components.append({"type": "Vellum.HyperCasualTemplate.Infos.ColorSchemeMaterialInfo",
                           "fields": {"materials": schemes}})
    return components


def collider(size):
    return {"type": "Engine.BoxCollider", "fields": {"size": size}}


SIDE = 6.0  # the mat's side; the posts stand on its corners
# Corner pads, front-left, front-right, back-left, back-right: the player's red corner and the
# opponent's blue one face the camera, the two neutral ones are nearest to it.
PADS = ["#E8E4D8", "#E8E4D8", "#D63C32", "#2F62D8"]


def ring(solid):
    side, height = SIDE, 0.3

    def solid_box(size):
        return [collider(size)] if solid else []

    children = [
        {"name": "Floor", "transform": {"position": [0, -0.95, 2]},
         "components": mesh({"shape": "Plane", "width": 40, "depth": 40}, "Floor", RING["Floor"][0],
                            scheme_materials("Floor", RING["Floor"]))},
        # The floor's solid part sits below its surface.
        {"name": "Ground", "transform": {"position": [0, -1.45, 2]}, "components": solid_box([40, 1, 40])},
        {"name": "Apron", "transform": {"position": [0, -0.55, 0]},
         "components": mesh({"shape": "Box", "size": [side + 0.6, 0.8, side + 0.6]}, "Apron",
                            RING["Apron"][0], scheme_materials("Apron", RING["Apron"]))
         + solid_box([side + 0.6, 0.8, side + 0.6])},
        {"name": "Mat", "transform": {"position": [0, -height / 2, 0]},
         "components": mesh({"shape": "Box", "size": [side, height, side]}, "Mat", RING["Mat"][0],
                            scheme_materials("Mat", RING["Mat"])) + solid_box([side, height, side])},
    ]
    half = side / 2
    for i, (x, z) in enumerate([(-half, -half), (half, -half), (-half, half), (half, half)]):
        children.append({"name": "Post%d" % i, "transform": {"position": [x, 0.6, z]},
                         "components": mesh({"shape": "Cylinder", "radius": 0.12, "height": 1.8}, "Post",
                                            "#D9DDE8", shine=0.5)})
        inward = 0.14  # the pad sits on the post's ring side
        children.append({"name": "Pad%d" % i,
                         "transform": {"position": [x - math.copysign(inward, x), 0.85, z - math.copysign(inward, z)]},
                         "components": mesh({"shape": "Box", "size": [0.2, 0.95, 0.2]}, "Pad", PADS[i])})
    ropes = []
    for level, y in enumerate([0.45, 0.85, 1.25]):
        for name, pos, size in [("Front", [0, y, -half], [side, 0.06, 0.06]),
                                ("Back", [0, y, half], [side, 0.06, 0.06]),
                                ("Left", [-half, y, 0], [0.06, 0.06, side]),
                                ("Right", [half, y, 0], [0.06, 0.06, side])]:
            ropes.append({"name": "%s%d" % (name, level), "transform": {"position": pos},
                          "components": mesh({"shape": "Box", "size": size}, "Rope", RING["Rope"][0],
                                             scheme_materials("Rope", RING["Rope"]))})
    children.append({"name": "Ropes", "children": ropes})
    return {"name": "Ring", "children": children}


def figure(rng, row, seat):
    shirt = hex_rgb(rng.choice(SHIRTS))
    shirts = [rgb_hex(tuple(c * l for c, l in zip(shirt, light))) for light in CROWD_LIGHT]
    skin = rng.choice(SKIN)
    x = (seat - (SEATS - 1) / 2) * 1.0 + rng.uniform(-0.12, 0.12)
    # Back rows sit higher and further from the ring.
    y = row * 0.7
    z = -row * 1.0
    body = {"name": "Body", "transform": {"position": [0, 0.45, 0]},
            "components": mesh({"shape": "Capsule", "radius": 0.28, "height": 0.9}, "Shirt", shirts[0],
                               [material("Shirt%d" % i, c) for i, c in enumerate(shirts)])}
    head = {"name": "Head", "transform": {"position": [0, 1.08, 0]},
            "components": mesh({"shape": "Sphere", "radius": 0.22}, "Skin", skin)}
    seat_box = {"name": "Seat", "transform": {"position": [0, -0.15, 0]},
                "components": mesh({"shape": "Box", "size": [0.9, 0.3, 0.8]}, "Seat", "#3A3F5C")}
    return {"name": "F%d" % (row * SEATS + seat), "transform": {"position": [round(x, 3), y, z]},
            "children": [seat_box, {"name": "Pivot", "children": [body, head]}]}


def stand(rng, name, position, facing):
    figures = [figure(rng, row, seat) for row in range(ROWS) for seat in range(SEATS)]
    return {"name": name, "transform": {"position": position, "rotation": [0, facing, 0]},
            "components": [
                {"type": "Engine.Animator", "fields": {"controller": "animation/Crowd.json"}},
                {"type": "Vellum.HyperCasualTemplate.Infos.Spectators",
                 "fields": {"anim": {"ref": "Crowd/" + name, "component": "Engine.Animator"}}},
            ],
            "children": figures}


# Crowd motion: every figure's Pivot follows the same shape with its own phase.
def curve(path, prop, length, samples, value_at):
    keys = []
    for k in range(samples + 1):
        t = length * k / samples
        keys.append({"time": round(t, 4), "value": [round(v, 4) for v in value_at(t / length)]})
    return {"path": path, "property": prop, "keys": keys}


def clip(name, length, shape, rotation=None):
    phases = random.Random(name).sample(range(ROWS * SEATS), ROWS * SEATS)
    curves = []
    for i in range(ROWS * SEATS):
        phase = phases[i] / (ROWS * SEATS)
        path = "F%d/Pivot" % i
        curves.append(curve(path, "localPosition", length, 8, lambda u, p=phase: (0, shape(u + p), 0)))
        if rotation:
            curves.append(curve(path, "localRotation", length, 8, lambda u, p=phase: rotation(u + p)))
    return {"name": name, "length": length, "loop": True, "curves": curves}


def bob(height):
    return lambda u: height * (0.5 - 0.5 * math.cos(2 * math.pi * u))


def hop(height):
    return lambda u: height * abs(math.sin(math.pi * u))


def crowd_controller():
    clips = [
        clip("Idle1", 1.2, bob(0.05)),
        clip("Idle2", 1.6, bob(0.03), lambda u: (0, 0, 4 * math.sin(2 * math.pi * u))),
        clip("Idle3", 0.9, bob(0.07)),
        clip("Cheer", 0.5, hop(0.3)),
        clip("Win", 0.6, hop(0.45), lambda u: (0, 12 * math.sin(2 * math.pi * u), 0)),
    ]
    states = [{"name": "Idle%d" % i, "clip": "Idle%d" % i} for i in (1, 2, 3)]
    states += [{"name": "Cheer%d" % i, "clip": "Cheer"} for i in (1, 2, 3)]
    states.append({"name": "Win", "clip": "Win"})
    transitions = [{"from": "Any", "to": "Win", "conditions": [{"parameter": "win"}], "duration": 0.2,
                    "canTransitionToSelf": False}]
    # Each idle has its own cheer, so a stand goes back to the idle it drew.
    for i in (1, 2, 3):
        transitions.append({"from": "Idle%d" % i, "to": "Cheer%d" % i,
                            "conditions": [{"parameter": "kik"}], "duration": 0.2})
        transitions.append({"from": "Cheer%d" % i, "to": "Idle%d" % i,
                            "conditions": [{"parameter": "kik", "equals": False}], "duration": 0.3})
    return {"name": "Crowd",
            "parameters": [{"name": "win", "type": "bool"}, {"name": "kik", "type": "bool"}],
            "clips": clips,
            "layers": [{"name": "Base", "defaultState": "Idle1", "states": states,
                        "transitions": transitions}]}


def write(path, document):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def backdrop():
    # The far wall closes the view above the stands; its colour is the scheme's background.
    return {"name": "Backdrop", "transform": {"position": [0, 6.0, 15.0]},
            "components": mesh({"shape": "Box", "size": [60, 16, 0.2]}, "Backdrop", RING["Backdrop"][0],
                               scheme_materials("Backdrop", RING["Backdrop"]))}


def build_arena(solid):
    assert all(len(c) == SCHEMES for c in RING.values()) and len(CROWD_LIGHT) == SCHEMES
    rng = random.Random(7)
    # A warm key light from the front and above, a cool fill from the side.
    lights = {"name": "Lights", "children": [
        {"name": "Key", "transform": {"rotation": [50, 20, 0]},
         "components": [{"type": "Engine.Light",
                         "fields": {"type": "Directional", "color": [round(c, 3) for c in hex_rgb("#FFE6C2")], "intensity": 1.1}}]},
        {"name": "Fill", "transform": {"rotation": [25, -120, 0]},
         "components": [{"type": "Engine.Light",
                         "fields": {"type": "Directional", "color": [round(c, 3) for c in hex_rgb("#9DB8FF")], "intensity": 0.45}}]},
    ]}
    return {"name": "Arena",
            "children": [lights, ring(solid), backdrop(),
                         {"name": "Crowd", "children": [stand(rng, *s) for s in STANDS]}]}


def main():
    import make_levels
    return make_levels.main()


if __name__ == "__main__":
    sys.exit(main())
