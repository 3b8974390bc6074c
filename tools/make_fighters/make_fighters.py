#!/usr/bin/env python3
"""Writes the fighters: their templates (assets/fighters/), animator controllers with every
clip (assets/animation/) and the low-poly meshes they are built from (assets/meshes/fighters/),
all from the short descriptions in fighters.py. The output is deterministic and committed:

    python3 tools/make_fighters/make_fighters.py            # rewrite the files
    python3 tools/make_fighters/make_fighters.py --check    # exit 1 if a file differs
    python3 tools/make_fighters/make_fighters.py --measure  # reach and height of each fighter

The fight's components (the fighter info, the receivers of the clips' events, the ragdoll and
chair starters, the effects) are written only while FIGHT_LAYER is on; without them a template
is a complete animated figure with its ragdoll bodies, which is what the engine alone can load.
"""

import argparse
import json
import os
import re
import sys

sys.dont_write_bytecode = True  # the tool leaves nothing behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import meshes  # noqa: E402
import motion  # noqa: E402
import rig  # noqa: E402
from fighters import FIGHTERS  # noqa: E402

# The fight layer: on once the game registers the fight's components.
FIGHT_LAYER = True

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


def ref(path, component=None):
    out = {"ref": path}
    if component:
        out["component"] = component
    return out


def stars(sk, colours):
    """The dizzy stars: a ring of stars over the head, spun by their own animator."""
    r, neck = sk.p["head"], sk.p["neck"]
    ring = []
    for i in range(5):
        import math
        a = 2 * math.pi * i / 5
        ring.append(rig.piece("Star%d" % i, rig.STAR, "star", colours,
                              (r * 1.25 * math.cos(a), 0.03 * (i % 2), r * 1.25 * math.sin(a)), (0.13, 0.13, 0.13),
                              rotation=(0, -math.degrees(a) + 90, 0)))
    for s in ring:
        s["components"][0]["fields"]["material"]["vectors"] = {"_Emission": [0.5, 0.38, 0.05, 1]}
    return {"name": "Stars", "active": False,
            "transform": {"position": rig.r5((0, neck + 2.05 * r + 0.08, 0))},
            "components": [{"type": "Engine.Animator", "fields": {"controller": "animation/DizzyStars.json"}}],
            "children": ring}


def splashes(sk, colours):
    """Two hit splashes in front of the chest; each hides itself again shortly after it shows."""
    w, h, d = sk.p["chest"]
    out = []
    for n, (tone, count) in enumerate((("spark", 6), ("flash", 5))):
        rays = []
        for i in range(count):
            import math
            a = 360.0 * i / count + 15 * n
            rays.append(rig.piece("Ray%d" % i, rig.BALL, tone, colours, (0, 0, 0), (0.05, 0.26, 0.05),
                                  rotation=(0, 0, a)))
        for ray in rays:
            ray["components"][0]["fields"]["material"]["vectors"] = {"_Emission": [0.6, 0.55, 0.4, 1]}
        out.append({"name": "Splash%d" % n, "active": False,
                    "transform": {"position": rig.r5((0.05 * (n * 2 - 1), h * 0.7, d * 0.6))},
                    "components": [{"type": "Disabler", "fields": {"delay": 0.3}}],
                    "children": rays})
    return out


def chair(name, colours, position, rotation, physical, fight):
    """A folding chair: seat, back and four legs. The one in the hand is a rigid body that can
    drop; its colliders keep clear of the hand holding the top of the back."""
    parts = [rig.piece("Seat", rig.BLOCK, "seat", colours, (0, 0, 0), (0.42, 0.05, 0.4)),
             rig.piece("Back", rig.BLOCK, "chair", colours, (0, 0.25, -0.19), (0.42, 0.4, 0.04), specular=0.5),
             rig.piece("Rail", rig.BLOCK, "chair", colours, (0, 0.46, -0.19), (0.42, 0.05, 0.05), specular=0.5)]
    for i, (x, z) in enumerate(((-0.18, -0.17), (0.18, -0.17), (-0.18, 0.17), (0.18, 0.17))):
        parts.append(rig.piece("Leg%d" % i, rig.BLOCK, "chair", colours, (x, -0.22, z), (0.035, 0.44, 0.035), specular=0.5))
    obj = {"name": name, "transform": {"position": rig.r5(position), "rotation": rig.r5(rotation)}, "children": parts}
    if physical:
        obj["active"] = False
        obj["components"] = [
            {"type": "Engine.Rigidbody", "fields": {"mass": 2.0, "isKinematic": True, "angularDrag": 0.5}},
            {"type": "Engine.BoxCollider", "fields": {"size": [0.42, 0.06, 0.4]}},
            {"type": "Engine.BoxCollider", "fields": {"center": [0, 0.2, -0.19], "size": [0.42, 0.3, 0.05]}},
            {"type": "Engine.BoxCollider", "fields": {"center": [0, -0.22, 0], "size": [0.4, 0.42, 0.38]}},
        ]
        if fight:
            obj["components"].append({"type": rig.FIGHT["chairStarter"], "fields": {"BasePos": rig.r5(position)}})
    return obj


def skin_mask(sk, colours):
    """The hood a collection skin puts on: hidden until the player's fighter wears it. Its
    materials ("skinMask", "skinMaskTrim") are the ones a skin's look recolours."""
    r, neck = sk.p["head"], sk.p["neck"]
    centre = (0, neck + r * 0.92, 0.02)
    parts = [rig.piece("Hood", rig.BALL, "skinMask", colours, centre, (r * 2.12, r * 2.18, r * 2.12)),
             rig.piece("HoodNose", rig.BALL, "skinMask", colours, rig.add(centre, (0, -r * 0.14, r * 1.0)),
                       (r * 0.34, r * 0.36, r * 0.36)),
             rig.piece("HoodCrest", rig.BLOCK, "skinMaskTrim", colours, rig.add(centre, (0, r * 0.6, 0)),
                       (r * 0.24, r * 0.9, r * 2.16)),
             rig.piece("HoodMouth", rig.BALL, "skinMaskTrim", colours, rig.add(centre, (0, -r * 0.5, r * 0.8)),
                       (r * 0.7, r * 0.34, r * 0.4))]
    for s in (-1, 1):
        side = "L" if s < 0 else "R"
        parts.append(rig.piece("HoodPatch" + side, rig.BALL, "skinMaskTrim", colours,
                               rig.add(centre, (s * r * 0.38, r * 0.12, r * 0.84)), (r * 0.64, r * 0.46, r * 0.4),
                               rotation=(0, 0, -s * 18)))
        parts.append(rig.piece("HoodEye" + side, rig.BALL, "maskEye", colours,
                               rig.add(centre, (s * r * 0.36, r * 0.1, r * 0.97)), (r * 0.26, r * 0.3, r * 0.16)))
    return {"name": "SkinMask", "active": False, "children": parts}


def template(desc, fight):
    sk = rig.Skeleton(desc["proportions"])
    colours = dict(desc["colors"])
    colours.setdefault("star", "#FFD54F")
    colours.setdefault("spark", "#FFF3C4")
    colours.setdefault("flash", "#FFFFFF")
    colours.setdefault("skinMask", colours["trunks"])
    colours.setdefault("skinMaskTrim", colours["accent"])
    colours.setdefault("maskEye", "#FAF6EC")
    migi = desc.get("migi", False)
    objects = {}
    for bone, parent in rig.BONES:
        objects[bone] = {"name": bone, "transform": {"position": rig.r5(sk.offsets[bone])},
                         "components": rig.body(bone, sk, desc, fight),
                         "children": rig.dress(bone, sk, desc)}
    for bone, parent in rig.BONES:
        if parent:
            objects[parent]["children"].append(objects[bone])
    objects["Head"]["children"].append(stars(sk, colours))
    objects["Torso"]["children"].extend(splashes(sk, colours))
    if fight:
        objects["Head"]["children"].append(skin_mask(sk, colours))
    if migi:
        w, h, d = sk.p["chest"]
        objects["Torso"]["children"].append(
            chair("ChairBack", colours, (0, h * 0.58, -d * 0.5 - 0.16), (-100, 0, 0), False, fight))
        s = sk.p["hand"]
        objects["HandR"]["children"].append(
            chair("ChairHand", colours, (0, -s * 0.45 - 0.46, 0.19), (0, 0, 0), True, fight))

    body_components = [{"type": "Engine.Animator", "fields": {"controller": "animation/%s.json" % desc["name"]}}]
    root_components = []
    if fight:
        head = rig.bone_path("Head")
        body_components.append({"type": rig.FIGHT["animation"],
                                "fields": {"rb": [ref("Body/" + rig.bone_path(b)) for b in rig.BONE_NAMES],
                                           "tPos": ref("Body")}})
        body_components.append({"type": rig.FIGHT["effects"],
                                "fields": {"starts": ref("Body/%s/Stars" % head),
                                           "splashes": [ref("Body/%s/Splash%d" % (rig.bone_path("Torso"), n))
                                                        for n in range(2)]}})
        if migi:
            body_components.append({"type": rig.FIGHT["chairs"],
                                    "fields": {"chairHand": ref("Body/%s/ChairHand" % rig.bone_path("HandR")),
                                               "chairBack": ref("Body/%s/ChairBack" % rig.bone_path("Torso"))}})
        root_components = [
            {"type": rig.FIGHT["info"], "fields": {"anim": ref("Body", "Engine.Animator"), "isMigi": migi}},
            {"type": rig.FIGHT["controller"], "fields": {"anim": ref("Body", "Engine.Animator")}},
            {"type": rig.FIGHT["skin"]},
        ]
    out = {"name": desc["name"]}
    if root_components:
        out["components"] = root_components
    out["children"] = [{"name": "Body", "components": body_components, "children": [objects["Hips"]]}]
    return out


def dizzy_stars():
    return {"name": "DizzyStars",
            "clips": [{"name": "Spin", "length": 1.2, "loop": True, "frameRate": 30,
                       "curves": [{"path": "", "property": "localRotation",
                                   "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.2, "value": [0, 360, 0]}]},
                                  {"path": "", "property": "localScale",
                                   "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.6, "value": [1.12, 1, 1.12]},
                                            {"time": 1.2, "value": [1, 1, 1]}]}]}],
            "layers": [{"name": "Base", "states": [{"name": "Spin", "clip": "Spin"}]}]}


def dump(document):
    """Two-space JSON with short number lists kept on one line, so the files read and diff."""
    text = json.dumps(document, indent=2, sort_keys=False)
    text = re.sub(r"\[\s+(-?[\d.e+-]+(?:,\s+-?[\d.e+-]+){0,3})\s+\]",
                  lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
    return text + "\n"


def dump_mesh(mesh):
    d = mesh.to_json()
    lines = ['{', '  "name": %s,' % json.dumps(d["name"])]
    for key, width in (("positions", 3), ("normals", 3), ("indices", 3)):
        values = d[key]
        rows = [", ".join(json.dumps(v) for v in values[i:i + width]) for i in range(0, len(values), width)]
        lines.append('  "%s": [' % key)
        lines.append(",\n".join("    " + r for r in rows))
        lines.append("  ]" + ("," if key != "indices" else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


def outputs(fight):
    files = {}
    for path, mesh in meshes.all_meshes().items():
        files[path] = dump_mesh(mesh)
    files["animation/DizzyStars.json"] = dump(dizzy_stars())
    for desc in FIGHTERS:
        sk = rig.Skeleton(desc["proportions"])
        files["fighters/%s.json" % desc["name"]] = dump(template(desc, fight))
        files["animation/%s.json" % desc["name"]] = dump(motion.controller(desc, sk))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    parser.add_argument("--measure", action="store_true", help="print each fighter's reach and height")
    parser.add_argument("--out", default=ROOT, help="the asset folder (default: the repository's)")
    args = parser.parse_args()
    if args.measure:
        for desc in FIGHTERS:
            print(desc["name"], motion.measure(desc, rig.Skeleton(desc["proportions"])))
        return 0
    stale = []
    for path, text in sorted(outputs(FIGHT_LAYER).items()):
        target = os.path.join(args.out, path)
        if args.check:
            try:
                with open(target, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    if stale:
        print("make_fighters: out of date (run tools/make_fighters/make_fighters.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
