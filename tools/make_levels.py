#!/usr/bin/env python3
"""Writes the game's levels: assets/levels/LevelNN.json, the level list and rewards of
configs/CoreConfig.json, the colour schemes of configs/ColorConfig.json, the confetti's
animator assets/arena/Confetti.json, and (through tools/make_arena.py) the arena they place.

Every level places the arena of tools/make_arena.py and dresses it as its own venue (level_venues.py:
posts, pads, apron skirt, lights, stand layout and set pieces), and carries what a fight needs:
the two spawn zones with the fighter templates, the walk-to marks, a ring-side chair on each
side, the winner's confetti, the developer's win and lose click targets, and on the first level
the tutorial finger's marker. The scheme meshes start in the scheme the level gets on its first
pass (its index modulo the number of schemes), so the lobby shows the level as the fight will.

Run from the repository root:  python3 tools/make_levels.py
    --fight   also write what the fight's own types read (spawn zones' lists, click targets,
              the chairs' resting place); needs a game that registers those types.
    --check   compare instead of writing; exit 1 when the committed files differ.
The output is committed; run this again only to change the levels.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_arena as arena  # noqa: E402
from level_pieces import box, cylinder  # noqa: E402
from level_venues import VENUES  # noqa: E402

# The fight's own types (spawn zones, click targets, chair starters): the game registers them all.
FIGHT_TYPES = True

INFOS = "Vellum.HyperCasualTemplate.Infos."
CYCLING_LEVEL = 3  # after the first three, the player meets the rest again at random
REWARDS = [100, 125, 150, 180, 210, 245, 280, 320, 360, 400]

# The marks are a strike's reach apart (a fighter's impact lands about 0.8 ahead of its body);
# each fighter walks one unit to its mark, which takes the one second its walk cycle plays.
SPAWN1, SPAWN2 = [-1.55, 0, 0], [1.55, 0, 0]
MARK1, MARK2 = [-0.55, 0, 0], [0.55, 0, 0]
CHAIR1, CHAIR2 = ([-2.3, 0, 2.2], -135.0), ([2.3, 0, 2.2], 135.0)
# The tutorial finger: in front of the fighters, where the answer buttons cover the ring.
TUTOR_FINGER = [0, 0, -1.6]
# Developer click targets, invisible, high over the side stands (out of the fighters' way).
WIN_OBJ, LOSE_OBJ = [-3.3, 3.5, 8.0], [3.3, 3.5, 8.0]


# ---- shared pieces -------------------------------------------------------------------------

def chair(name, place, seat_colour):
    position, facing = place
    frame = "#9AA3AD"
    parts = [box("Seat", [0, 0.45, 0], [0.46, 0.05, 0.44], seat_colour),
             box("Back", [0, 0.76, 0.2], [0.46, 0.42, 0.04], frame, shine=0.4)]
    for i, (x, z) in enumerate([(-0.2, -0.19), (0.2, -0.19), (-0.2, 0.19), (0.2, 0.19)]):
        parts.append(cylinder("Leg%d" % i, [x, 0.22, z], 0.025, 0.45, frame, shine=0.4))
    components = []
    if FIGHT_TYPES:
        # Solid and at rest; put back in its place each time it is shown.
        components = [{"type": "Engine.Rigidbody", "fields": {"mass": 3.0, "isKinematic": True}},
                      {"type": "Engine.BoxCollider", "fields": {"size": [0.46, 0.95, 0.44], "center": [0, 0.47, 0]}},
                      {"type": INFOS + "ChairStarter", "fields": {"BasePos": position}}]
    # Hidden until a chair-carrying fighter spawns on its side.
    chair = {"name": name, "active": False, "transform": {"position": position, "rotation": [0, facing, 0]},
             "children": parts}
    if components:
        chair["components"] = components
    return chair


CONFETTI_PIECES = 80
CONFETTI_COLOURS = ["#F2C14E", "#E05A47", "#4A90D9", "#5DBB63", "#B36AE2", "#F4F1E8", "#F08A3C"]
CONFETTI_FALL = 3.0  # seconds from the top to the mat
CONFETTI_TOP, CONFETTI_BOTTOM = 6.0, 0.05


def confetti_pieces():
    """(x, z, colour) of each piece, the same for the template and its animation."""
    rng = random.Random("confetti")
    return [(round(rng.uniform(-3.2, 3.2), 3), round(rng.uniform(-2.5, 3.0), 3), rng.choice(CONFETTI_COLOURS))
            for _ in range(CONFETTI_PIECES)]


def confetti():
    pieces = [{"name": "P%d" % i, "transform": {"position": [x, CONFETTI_TOP, z]},
               "children": [box("Paper", [0, 0, 0], [0.17, 0.015, 0.11], colour, unlit=True)]}
              for i, (x, z, colour) in enumerate(confetti_pieces())]
    # Shown with the player's win: the pieces fall and flutter over the ring until the level ends.
    return {"name": "Confetti", "active": False,
            "components": [{"type": "Engine.Animator", "fields": {"controller": "arena/Confetti.json"}}],
            "children": pieces}


def fall_keys(x, z, phase, sway):
    """A steady fall from the top to the mat, starting over at the top at the piece's own moment."""
    wrap = (1.0 - phase) * CONFETTI_FALL if phase > 0 else None
    times = {round(CONFETTI_FALL * k / 12, 4) for k in range(13)}
    if wrap is not None:
        times |= {round(wrap - 0.001, 4), round(wrap, 4)}
    keys = []
    for t in sorted(times):
        u = t / CONFETTI_FALL + phase
        if wrap is not None and t >= round(wrap, 4):
            u -= 1.0
        u = min(max(u, 0.0), 1.0)
        y = CONFETTI_TOP + (CONFETTI_BOTTOM - CONFETTI_TOP) * u
        dx = sway * math.sin(2 * math.pi * (2 * u + phase))
        keys.append({"time": t, "value": [round(x + dx, 4), round(y, 4), z]})
    return keys


def confetti_controller():
    motion = random.Random("confetti motion")
    curves = []
    for i, (x, z, _) in enumerate(confetti_pieces()):
        phase = i / CONFETTI_PIECES
        sway = motion.uniform(0.15, 0.4)
        spin = motion.choice([-2, -1, 1, 2])
        curves.append({"path": "P%d" % i, "property": "localPosition", "keys": fall_keys(x, z, phase, sway)})
        # Euler keys are interpolated as numbers, so whole turns are written out.
        turns = [{"time": round(CONFETTI_FALL * k / 8, 4),
                  "value": [round(360.0 * spin * k / 8, 2), round(180.0 * spin * k / 8, 2), 25.0]}
                 for k in range(9)]
        curves.append({"path": "P%d/Paper" % i, "property": "localRotation", "keys": turns})
    return {"name": "Confetti", "parameters": [],
            "clips": [{"name": "Fall", "length": CONFETTI_FALL, "loop": True, "curves": curves}],
            "layers": [{"name": "Base", "defaultState": "Fall", "states": [{"name": "Fall", "clip": "Fall"}],
                        "transitions": []}]}


def spawn_zone(name, position, fighters):
    zone = {"name": name, "transform": {"position": position}}
    if FIGHT_TYPES:
        zone["components"] = [{"type": INFOS + "SpawnZoneInfo", "fields": {"prefabNamesLow": fighters}}]
    return zone


def opponents(names):
    # The opponent's draw never takes the last name of its list (once the player's template is
    # out of it); the first name repeated at the end lets every listed opponent come up.
    assert len(names) >= 2, "an opponent list needs two templates, so one differs from the player's"
    return list(names) + [names[0]]


def opponent_draws(player, zone):
    """The templates the opponent's draw can give once the player's is taken: the player's
    first occurrence comes out of the list, then an index from 0 to count - 2 (0 for one name)."""
    rest = list(zone)
    if player in rest:
        rest.remove(player)
    return set(rest[:max(1, len(rest) - 1)])


def check_rosters(venue):
    zone = opponents(venue["opponents"])
    for player in venue["players"]:
        expected = set(venue["opponents"]) - {player}
        if opponent_draws(player, zone) != expected:
            raise SystemExit("make_levels: %s: with %s as the player the opponent's draw gives %s, not %s"
                             % (venue["name"], player, sorted(opponent_draws(player, zone)), sorted(expected)))


def click_target(name, position):
    target = {"name": name, "transform": {"position": position}}
    if FIGHT_TYPES:
        # The camera's ray finds it by its collider.
        target["components"] = [{"type": "Engine.BoxCollider", "fields": {"size": [1.2, 1.2, 0.3]}},
                                {"type": INFOS + "Clickable"}]
    return target


def pool_templates():
    """Root names of the game pool's templates (scenes/Game.json), which the spawn zones name."""
    names = set()
    for root in read("scenes/Game.json")["roots"]:
        for component in root.get("components", []):
            fields = component.get("fields", {})
            if component["type"] == "Engine.SpawnPool" and fields.get("poolName") == "GamePool":
                for entry in fields.get("templates", []):
                    path = entry["template"] if isinstance(entry, dict) else entry
                    names.add(read(path)["name"])
    return names


# ---- the arena, dressed ----------------------------------------------------------------------

def scheme_meshes(node, path=""):
    """(path, materials) of every scheme-switched mesh of the arena, paths from its root."""
    found = []
    for component in node.get("components", []):
        if component["type"].endswith("ColorSchemeMaterialInfo"):
            found.append((path, component["fields"]["materials"]))
    for child in node.get("children", []):
        found += scheme_meshes(child, child["name"] if not path else path + "/" + child["name"])
    return found


def renderer_override(path, material):
    return {"path": path, "component": "Engine.MeshRenderer", "fields": {"material": material}}


def arena_instance(venue, scheme, base):
    overrides = [renderer_override(path, materials[scheme]) for path, materials in scheme_meshes(base)]
    posts = venue["posts"]
    for i in range(4):
        overrides.append({"path": "Ring/Post%d" % i, "component": "Engine.MeshRenderer",
                          "fields": {"mesh": {"shape": "Cylinder", "radius": posts["radius"], "height": 1.8},
                                     "material": arena.material("Post", posts["colour"], shine=posts.get("shine", 0.5))}})
        pad = venue["pads"][i]
        overrides.append({"path": "Ring/Pad%d" % i, "component": "Engine.MeshRenderer",
                          "fields": {"material": arena.material("Pad", pad)}})
    key, fill = venue["key"], venue["fill"]
    overrides.append({"path": "Lights/Key", "transform": {"rotation": key["rotation"]}})
    overrides.append({"path": "Lights/Key", "component": "Engine.Light",
                      "fields": {"color": [round(c, 3) for c in arena.hex_rgb(key["colour"])],
                                 "intensity": key["intensity"]}})
    overrides.append({"path": "Lights/Fill", "component": "Engine.Light",
                      "fields": {"color": [round(c, 3) for c in arena.hex_rgb(fill["colour"])],
                                 "intensity": fill["intensity"]}})
    for stand, place in venue.get("stands", {}).items():
        overrides.append({"path": "Crowd/" + stand,
                          "transform": {"position": place[0], "rotation": [0, place[1], 0]}})
    return {"template": "arena/Arena.json", "name": "Arena", "overrides": overrides}


def apron_skirt(venue):
    # The apron's face toward the camera: the venue's band and its two corner colours.
    front = -(arena.SIDE / 2 + 0.31)
    colour, trim = venue["skirt"]
    return {"name": "Skirt", "children": [
        box("Band", [0, -0.55, front], [arena.SIDE + 0.6, 0.5, 0.02], colour),
        box("TrimTop", [0, -0.27, front - 0.005], [arena.SIDE + 0.6, 0.06, 0.02], trim, unlit=True),
        box("TrimLow", [0, -0.83, front - 0.005], [arena.SIDE + 0.6, 0.06, 0.02], trim, unlit=True),
        box("RedCorner", [-2.4, -0.55, front - 0.01], [0.8, 0.3, 0.02], venue["pads"][2]),
        box("BlueCorner", [2.4, -0.55, front - 0.01], [0.8, 0.3, 0.02], venue["pads"][3]),
    ]}


def level(index, venue, base, scheme_count):
    scheme = index % scheme_count
    name = "Level%02d" % (index + 1)
    info = {"showTutorial": index == 0,
            "tutorFingerPos": {"ref": "TutorFinger"},
            "pointPosition1": {"ref": "Mark1"},
            "pointPosition2": {"ref": "Mark2"},
            "chair1": {"ref": "Chair1"},
            "chair2": {"ref": "Chair2"},
            "CanvasConfetti": {"ref": "Confetti"}}
    if FIGHT_TYPES:
        info = dict({"winObj": {"ref": "Win", "component": INFOS + "Clickable"},
                     "loseObj": {"ref": "Lose", "component": INFOS + "Clickable"},
                     "spawnPoint1": {"ref": "Spawn1", "component": INFOS + "SpawnZoneInfo"},
                     "spawnPoint2": {"ref": "Spawn2", "component": INFOS + "SpawnZoneInfo"}}, **info)
    dressing = {"name": "Dressing", "children": [apron_skirt(venue)] + venue["dress"]()}
    return name, {
        "name": name,
        "components": [{"type": INFOS + "LevelInfo", "fields": info}],
        "children": [
            arena_instance(venue, scheme, base),
            dressing,
            spawn_zone("Spawn1", SPAWN1, venue["players"]),
            spawn_zone("Spawn2", SPAWN2, opponents(venue["opponents"])),
            {"name": "Mark1", "transform": {"position": MARK1}},
            {"name": "Mark2", "transform": {"position": MARK2}},
            chair("Chair1", CHAIR1, venue["chair"]),
            chair("Chair2", CHAIR2, venue["chair"]),
            confetti(),
            click_target("Win", WIN_OBJ),
            click_target("Lose", LOSE_OBJ),
            {"name": "TutorFinger", "transform": {"position": TUTOR_FINGER}},
        ],
    }


# ---- configs -------------------------------------------------------------------------------

def read(path):
    with open(os.path.join(arena.ROOT, path)) as f:
        return json.load(f)


def text(document):
    return json.dumps(document, indent=1) + "\n"


def outputs():
    assert len(VENUES) == len(REWARDS) and 0 < CYCLING_LEVEL < len(VENUES)
    assert all(a < b for a, b in zip(REWARDS, REWARDS[1:])), "rewards rise with the level"
    for venue in VENUES:
        check_rosters(venue)
    base = arena.build_arena(FIGHT_TYPES)
    if FIGHT_TYPES:
        pool = pool_templates()
        for venue in VENUES:
            missing = set(venue["players"] + venue["opponents"]) - pool
            if missing:
                raise SystemExit("make_levels: %s names fighters the game pool (scenes/Game.json) lacks: %s"
                                 % (venue["name"], ", ".join(sorted(missing))))
    files = {}
    names = []
    for index, venue in enumerate(VENUES):
        name, document = level(index, venue, base, arena.SCHEMES)
        files["levels/%s.json" % name] = text(document)
        names.append("levels/%s.json" % name)
    files["arena/Confetti.json"] = text(confetti_controller())
    # The arena the levels place, so that --check covers it too.
    files["arena/Arena.json"] = text(base)
    files["animation/Crowd.json"] = text(arena.crowd_controller())
    core = read("configs/CoreConfig.json")
    core["fields"]["cyclingLevel"] = CYCLING_LEVEL
    core["fields"]["levels"] = names
    core["fields"]["levelRewards"] = REWARDS
    files["configs/CoreConfig.json"] = json.dumps(core, indent=4) + "\n"
    color = {"config": "Vellum.HyperCasualTemplate.Configs.ColorConfig",
             "fields": {"colorSchemes": [{"id": i} for i in range(arena.SCHEMES)]}}
    files["configs/ColorConfig.json"] = json.dumps(color, indent=4) + "\n"
    return files


def main():
    global FIGHT_TYPES
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fight", action="store_true", help="write the fight's own types too")
    parser.add_argument("--check", action="store_true", help="compare with the committed files")
    args = parser.parse_args()
    FIGHT_TYPES = FIGHT_TYPES or args.fight
    files = outputs()
    stale = []
    for path, content in sorted(files.items()):
        full = os.path.join(arena.ROOT, path)
        if args.check:
            try:
                with open(full) as f:
                    if f.read() != content:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(content)
    if stale:
        print("make_levels: out of date (run python3 tools/make_levels.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
