"""Key poses and clips of the fighters, and the animator controller that plays them.

A pose gives euler angles (degrees, the engine's X-then-Y-then-Z order) per bone and an
offset of the hips from where they stand in the authored pose. Poses that stand are grounded:
the hips are raised or lowered so the lower sole touches the floor, which keeps the feet on
the mat whatever the knees do. Rotation signs, for a bone hanging along -Y: -X swings it
forward, +X back; a +Z turn lifts a limb toward +X (the right arm outward, the left arm inward).
"""

import math

from rig import BONE_NAMES, PARENT, bone_path, r5
from vec import IDENTITY, add, apply, euler, matmul

# How far the walk-in moves a fighter each second: one frame's time (1/60 s) per physics
# step, fifty steps a second.
WALK_SPEED = 50.0 / 60.0


def mirror_lr(pose):
    """The same pose with left and right swapped (a walk's second half)."""
    out = {}
    for bone, value in pose.items():
        if bone == "hips":
            out[bone] = (-value[0], value[1], value[2])
            continue
        if bone in ("ground",):
            out[bone] = value
            continue
        other = bone[:-1] + ("R" if bone[-1] == "L" else "L") if bone[-1] in "LR" else bone
        x, y, z = value
        out[other] = (x, -y, -z)
    return out


class Poser:
    """Forward kinematics over the skeleton, for grounding poses and measuring them."""

    def __init__(self, sk):
        self.sk = sk

    def world(self, pose):
        rot, pos = {}, {}
        for bone in BONE_NAMES:
            local = euler(pose.get(bone, (0, 0, 0)))
            offset = self.sk.offsets[bone]
            parent = PARENT[bone]
            if parent is None:
                pos[bone] = add(offset, pose.get("hips", (0, 0, 0)))
                rot[bone] = local
            else:
                pos[bone] = add(pos[parent], apply(rot[parent], offset))
                rot[bone] = matmul(rot[parent], local)
        return rot, pos

    def point(self, pose, bone, local_point):
        rot, pos = self.world(pose)
        return add(pos[bone], apply(rot[bone], local_point))

    def lowest_sole(self, pose):
        rot, pos = self.world(pose)
        ys = [add(pos[f], apply(rot[f], p))[1] for f in ("FootL", "FootR") for p in self.sk.sole_points(f)]
        return min(ys)

    def grounded(self, pose):
        """The pose with its hips moved up or down so the lowest sole is on the floor."""
        if not pose.get("ground", True):
            return pose
        out = dict(pose)
        hx, hy, hz = pose.get("hips", (0, 0, 0))
        out["hips"] = (hx, hy, hz)
        drop = self.lowest_sole(out)
        out["hips"] = (hx, hy - drop, hz)
        return out


def clip(name, poser, keys, length, loop=False, events=(), sk=None):
    """A clip keyed on every bone at every key time: rotations of all parts, the hips' position,
    and the other parts' authored offsets, so the animator holds the whole body in each frame."""
    keys = [(t, poser.grounded(p)) for t, p in keys]
    curves = []
    hips_rest = poser.sk.offsets["Hips"]
    curves.append({"path": "Hips", "property": "localPosition",
                   "keys": [{"time": r5(t), "value": r5(add(hips_rest, p.get("hips", (0, 0, 0))))} for t, p in keys]})
    for bone in BONE_NAMES:
        curves.append({"path": bone_path(bone), "property": "localRotation",
                       "keys": [{"time": r5(t), "value": r5(p.get(bone, (0, 0, 0)))} for t, p in keys]})
    for bone in BONE_NAMES[1:]:
        curves.append({"path": bone_path(bone), "property": "localPosition",
                       "keys": [{"time": 0, "value": r5(poser.sk.offsets[bone])}]})
    out = {"name": name, "length": r5(length), "loop": loop, "frameRate": 30, "curves": curves}
    if events:
        out["events"] = [{"time": r5(t), "function": f} for t, f in sorted(events, key=lambda e: e[0])]
    return out


# ---- poses ------------------------------------------------------------------------------------

def guard(style):
    """The fighting stance every style idles in, fists (or open hands) up, left foot forward."""
    s = {
        "heavy": dict(arm=-30, out=14, elbow=-105, lean=6, crouch=16, stance=14, head=-4),
        "lanky": dict(arm=-44, out=10, elbow=-118, lean=4, crouch=10, stance=16, head=-2),
        "masked": dict(arm=-50, out=22, elbow=-85, lean=14, crouch=24, stance=18, head=-10),
        "veteran": dict(arm=-26, out=12, elbow=-100, lean=16, crouch=18, stance=12, head=-14),
    }[style]
    return {
        "Torso": (s["lean"], 8, 0), "Head": (s["head"], -8, 0),
        "UpperArmL": (s["arm"] - 8, 0, -s["out"]), "LowerArmL": (s["elbow"], 0, 0), "HandL": (-10, 0, 0),
        "UpperArmR": (s["arm"], 0, s["out"]), "LowerArmR": (s["elbow"] + 6, 0, 0), "HandR": (-10, 0, 0),
        "UpperLegL": (-s["stance"] - s["crouch"] * 0.5, 0, -4), "LowerLegL": (s["crouch"], 0, 0),
        "FootL": (s["stance"] * 0.5 - s["crouch"] * 0.5, 0, 4),
        "UpperLegR": (s["stance"] - s["crouch"] * 0.5, 0, 4), "LowerLegR": (s["crouch"], 0, 0),
        "FootR": (-s["stance"] * 0.5 - s["crouch"] * 0.5, 0, -4),
        "hips": (0, 0, 0),
    }


def tweak(pose, **changes):
    """A copy of `pose` with some bones set (or, for a value prefixed with '+', added to)."""
    out = dict(pose)
    for bone, value in changes.items():
        if isinstance(value, tuple) and len(value) == 4 and value[0] == "+":
            base = out.get(bone, (0, 0, 0))
            out[bone] = (base[0] + value[1], base[1] + value[2], base[2] + value[3])
        else:
            out[bone] = value
    return out


def plus(x=0.0, y=0.0, z=0.0):
    return ("+", x, y, z)


def relaxed():
    return {"Torso": (2, 0, 0), "Head": (-2, 0, 0),
            "UpperArmL": (4, 0, -10), "LowerArmL": (-16, 0, 0), "UpperArmR": (4, 0, 10), "LowerArmR": (-16, 0, 0),
            "UpperLegL": (-3, 0, -3), "UpperLegR": (3, 0, 3), "LowerLegL": (4, 0, 0), "LowerLegR": (4, 0, 0),
            "FootL": (0, 0, 3), "FootR": (-6, 0, -3)}


def arms_up(pose):
    return tweak(pose, Torso=(-10, 0, 0), Head=(-16, 0, 0),
                 UpperArmL=(-165, 0, -22), LowerArmL=(-22, 0, 0), HandL=(0, 0, 0),
                 UpperArmR=(-165, 0, 22), LowerArmR=(-22, 0, 0), HandR=(0, 0, 0))


def flex(pose):
    return tweak(pose, Torso=(-6, 0, 0), Head=(-6, 0, 0),
                 UpperArmL=(-90, -88, 0), LowerArmL=(-125, 0, 0), HandL=(-20, 0, 0),
                 UpperArmR=(-90, 88, 0), LowerArmR=(-125, 0, 0), HandR=(-20, 0, 0))


def walk_keys(style):
    """Contact, passing and the mirrored half; the arms swing against the legs."""
    stride = {"heavy": 15, "lanky": 19, "masked": 17, "veteran": 13}[style]
    hunch = 14 if style == "veteran" else 6
    contact = {
        "Hips": (0, 6, 3), "Torso": (hunch, -9, -2), "Head": (-4, 3, 0),
        "UpperLegL": (-stride, 0, -2), "LowerLegL": (6, 0, 0), "FootL": (stride * 0.5, 0, 0),
        "UpperLegR": (stride, 0, 2), "LowerLegR": (14, 0, 0), "FootR": (-stride * 0.4, 0, 0),
        "UpperArmL": (stride + 6, 0, -10), "LowerArmL": (-30, 0, 0),
        "UpperArmR": (-stride - 6, 0, 10), "LowerArmR": (-50, 0, 0),
    }
    passing = {
        "Hips": (0, 0, -3), "Torso": (hunch, 0, 2), "Head": (-4, 0, 0),
        "UpperLegL": (2, 0, -2), "LowerLegL": (4, 0, 0), "FootL": (-3, 0, 0),
        "UpperLegR": (-stride * 1.1, 0, 2), "LowerLegR": (48, 0, 0), "FootR": (-6, 0, 0),
        "UpperArmL": (2, 0, -10), "LowerArmL": (-36, 0, 0), "UpperArmR": (-2, 0, 10), "LowerArmR": (-40, 0, 0),
    }
    if style == "veteran":  # the right hand keeps hold of the chair on his back
        for p in (contact, passing):
            p["UpperArmR"], p["LowerArmR"], p["HandR"] = (-150, 0, 24), (-120, 0, 0), (-20, 0, 0)
    return contact, passing


# ---- strikes ----------------------------------------------------------------------------------

def strikes(style, g):
    """Two different strikes per style: (keys, length, impact time) each. Every strike winds up
    for 0.15-0.25 s, lands in 0.05-0.1 s on its impact key, follows through and recovers."""
    if style == "veteran":
        return chair_strikes(g)
    if style == "masked":
        # A running lariat: the arm swung out wide, then whipped across at chest height.
        lariat = [
            (0.0, g),
            (0.2, tweak(g, Torso=(4, 40, 0), UpperArmR=(-10, 0, 85), LowerArmR=(-20, 0, 0), HandR=(0, 0, 0),
                        UpperLegL=plus(-6), LowerLegL=(34, 0, 0), UpperLegR=plus(-8), LowerLegR=(36, 0, 0), hips=(0, 0, -0.06))),
            (0.28, tweak(g, Torso=(16, -36, 0), Head=(-6, -10, 0), UpperArmR=(-82, -30, 10), LowerArmR=(-8, 0, 0), HandR=(0, 0, 0),
                         UpperArmL=plus(20, 0, -20), UpperLegL=plus(-16), LowerLegL=(34, 0, 0), UpperLegR=plus(14), hips=(0, 0, 0.48))),
            (0.46, tweak(g, Torso=(14, -44, 0), UpperArmR=(-84, -44, 10), LowerArmR=(-14, 0, 0),
                         UpperLegL=plus(-16), LowerLegL=(34, 0, 0), UpperLegR=plus(14), hips=(0, 0, 0.44))),
            (0.82, g),
        ]
        dropkick = [
            (0.0, g),
            (0.18, tweak(g, Torso=(30, 0, 0), UpperLegL=(-50, 0, -4), LowerLegL=(80, 0, 0), UpperLegR=(-40, 0, 4),
                         LowerLegR=(84, 0, 0), UpperArmL=(30, 0, -30), UpperArmR=(30, 0, 30), hips=(0, 0, -0.05))),
            (0.34, dict(tweak(g, Hips=(-72, 0, 0), Torso=(-6, 0, 0), Head=(34, 0, 0),
                              UpperLegL=(-20, 0, -6), LowerLegL=(6, 0, 0), FootL=(-40, 0, 0),
                              UpperLegR=(-22, 0, 6), LowerLegR=(4, 0, 0), FootR=(-40, 0, 0),
                              UpperArmL=(60, 0, -60), LowerArmL=(-20, 0, 0), UpperArmR=(60, 0, 60), LowerArmR=(-20, 0, 0),
                              hips=(0, 0.05, 0.45)), ground=False)),
            (0.52, dict(tweak(g, Hips=(-40, 0, 0), UpperLegL=(-70, 0, -4), LowerLegL=(60, 0, 0),
                              UpperLegR=(-70, 0, 4), LowerLegR=(60, 0, 0), hips=(0, -0.1, 0.3)), ground=False)),
            (0.7, tweak(g, UpperLegL=plus(-20), LowerLegL=(60, 0, 0), UpperLegR=plus(-20), LowerLegR=(62, 0, 0), hips=(0, 0, 0.12))),
            (1.05, g),
        ]
        return [(lariat, 0.82, 0.28), (dropkick, 1.05, 0.34)]
    reach = {"heavy": 0.24, "lanky": 0.34}[style]
    punch = [
        (0.0, g),
        (0.2, tweak(g, Torso=(8, 32, 0), UpperArmR=(24, 0, 40), LowerArmR=(-110, 0, 0),
                    UpperLegR=plus(6), LowerLegR=(30, 0, 0), hips=(0, 0, -0.08))),
        (0.28, tweak(g, Torso=(18, -34, 0), Head=(-2, -10, 0), UpperArmR=(-88, -10, 6), LowerArmR=(-6, 0, 0), HandR=(0, 0, 0),
                     UpperArmL=plus(10), UpperLegL=plus(-10), LowerLegL=(26, 0, 0), UpperLegR=plus(10), hips=(0, 0, reach))),
        (0.46, tweak(g, Torso=(16, -30, 0), UpperArmR=(-84, -10, 8), LowerArmR=(-14, 0, 0),
                     UpperLegL=plus(-10), LowerLegL=(26, 0, 0), UpperLegR=plus(10), hips=(0, 0, reach - 0.03))),
        (0.85, g),
    ]
    if style == "heavy":
        # A stomping front kick: knee up, a push out with the sole, set down with weight.
        kick = [
            (0.0, g),
            (0.22, tweak(g, Torso=(-6, 0, 0), UpperLegR=(-82, 0, 4), LowerLegR=(100, 0, 0), FootR=(0, 0, 0),
                         UpperArmL=plus(-10, 0, -14), UpperArmR=plus(14, 0, 20), hips=(0, 0, -0.06))),
            (0.3, tweak(g, Torso=(-18, 0, 0), Head=(8, 0, 0), UpperLegR=(-86, 0, 4), LowerLegR=(8, 0, 0), FootR=(-26, 0, 0),
                        UpperLegL=(-6, 0, -4), LowerLegL=(20, 0, 0), UpperArmL=plus(0, 0, -24), UpperArmR=plus(20, 0, 30), hips=(0, 0, 0.26))),
            (0.5, tweak(g, Torso=(-14, 0, 0), UpperLegR=(-80, 0, 4), LowerLegR=(30, 0, 0), FootR=(-16, 0, 0),
                        UpperLegL=(-6, 0, -4), LowerLegL=(20, 0, 0), hips=(0, 0, 0.12))),
            (0.68, tweak(g, UpperLegR=(-40, 0, 4), LowerLegR=(70, 0, 0), hips=(0, 0, 0.06))),
            (1.0, g),
        ]
        return [(punch, 0.85, 0.28), (kick, 1.0, 0.3)]
    # Lanky: a long push kick with the rear leg, the arms thrown back for balance.
    kick = [
        (0.0, g),
        (0.18, tweak(g, Torso=(-4, 10, 0), UpperLegR=(-70, 0, 4), LowerLegR=(110, 0, 0),
                     UpperArmL=plus(16, 0, -10), UpperArmR=plus(30, 0, 30), hips=(0, 0, -0.05))),
        (0.27, tweak(g, Torso=(-26, 4, 0), Head=(14, 0, 0), UpperLegR=(-96, 0, 2), LowerLegR=(4, 0, 0), FootR=(-30, 0, 0),
                     UpperLegL=(-2, 0, -4), LowerLegL=(10, 0, 0), UpperArmL=(30, 0, -40), LowerArmL=(-40, 0, 0),
                     UpperArmR=(40, 0, 40), LowerArmR=(-40, 0, 0), hips=(0, 0, 0.2))),
        (0.46, tweak(g, Torso=(-20, 4, 0), UpperLegR=(-92, 0, 2), LowerLegR=(24, 0, 0), FootR=(-20, 0, 0),
                     UpperLegL=(-2, 0, -4), LowerLegL=(10, 0, 0), hips=(0, 0, 0.16))),
        (0.66, tweak(g, UpperLegR=(-44, 0, 4), LowerLegR=(80, 0, 0), hips=(0, 0, 0.06))),
        (0.95, g),
    ]
    return [(punch, 0.85, 0.28), (kick, 0.95, 0.27)]


def chair_strikes(g):
    """The veteran pulls the chair off his back and brings it down: an overhead slam and a
    sideways swing. Each takes the chair into the hand during the wind-up, drops it after the
    impact and hides it once it has fallen."""
    reach_back = tweak(g, Torso=(4, 14, 0), UpperArmR=(-165, 0, 20), LowerArmR=(-110, 0, 0), HandR=(-10, 0, 0),
                       UpperArmL=(-150, 0, -20), LowerArmL=(-100, 0, 0))
    slam = [
        (0.0, g),
        (0.12, reach_back),
        (0.3, tweak(g, Torso=(-16, 0, 0), Head=(-12, 0, 0), UpperArmR=(-170, 0, 12), LowerArmR=(-70, 0, 0),
                    UpperArmL=(-170, 0, -12), LowerArmL=(-70, 0, 0), UpperLegL=plus(4), hips=(0, 0, -0.06))),
        (0.38, tweak(g, Torso=(24, 0, 0), Head=(-20, 0, 0), UpperArmR=(-128, 0, 6), LowerArmR=(-12, 0, 0), HandR=(-10, 0, 0),
                     UpperArmL=(-128, 0, -6), LowerArmL=(-16, 0, 0), UpperLegL=plus(-16), LowerLegL=(34, 0, 0),
                     UpperLegR=plus(10), LowerLegR=(20, 0, 0), hips=(0, 0, 0.3))),
        (0.48, tweak(g, Torso=(38, 0, 0), Head=(-20, 0, 0), UpperArmR=(-78, 0, 6), LowerArmR=(-10, 0, 0), HandR=(-10, 0, 0),
                     UpperArmL=(-80, 0, -6), LowerArmL=(-14, 0, 0), UpperLegL=plus(-16), LowerLegL=(34, 0, 0),
                     UpperLegR=plus(10), LowerLegR=(20, 0, 0), hips=(0, 0, 0.28))),
        (0.78, tweak(g, Torso=(34, 0, 0), Head=(-20, 0, 0), UpperArmR=(-70, 0, 8), LowerArmR=(-18, 0, 0),
                     UpperArmL=(-70, 0, -8), LowerArmL=(-20, 0, 0), UpperLegL=plus(-16), LowerLegL=(34, 0, 0),
                     UpperLegR=plus(10), LowerLegR=(20, 0, 0), hips=(0, 0, 0.26))),
        (1.2, g),
    ]
    swing = [
        (0.0, g),
        (0.12, reach_back),
        (0.32, tweak(g, Torso=(8, 48, 0), Head=(-6, -20, 0), UpperArmR=(-80, 60, 40), LowerArmR=(-40, 0, 0),
                     UpperArmL=(-60, 0, -20), LowerArmL=(-80, 0, 0), hips=(0, 0, -0.06))),
        (0.4, tweak(g, Torso=(16, -40, 0), Head=(-6, 10, 0), UpperArmR=(-90, -16, 8), LowerArmR=(-6, 0, 0),
                    UpperArmL=(-40, 0, -30), LowerArmL=(-60, 0, 0), UpperLegL=plus(-14), LowerLegL=(32, 0, 0), hips=(0, 0, 0.36))),
        (0.8, tweak(g, Torso=(14, -40, 0), UpperArmR=(-84, -34, 10), LowerArmR=(-16, 0, 0),
                    UpperArmL=(-40, 0, -30), LowerArmL=(-60, 0, 0), UpperLegL=plus(-12), LowerLegL=(30, 0, 0), hips=(0, 0, 0.24))),
        (1.2, g),
    ]
    return [(slam, 1.2, 0.38), (swing, 1.2, 0.4)]


# ---- the whole set --------------------------------------------------------------------------------

def walk_clip(poser, style):
    contact, passing = walk_keys(style)
    contact2, passing2 = mirror_lr(contact), mirror_lr(passing)
    if style == "veteran":
        for p in (contact2, passing2):
            for b in ("UpperArmR", "LowerArmR", "HandR", "UpperArmL", "LowerArmL", "HandL"):
                p[b] = (contact if b.endswith("R") else contact2).get(b, (0, 0, 0))
    # The stance foot travels back under the body from one contact to the next; the cycle is
    # timed so it moves at the walk-in's speed and does not slide on the mat.
    a, b = poser.grounded(contact), poser.grounded(contact2)
    heel = poser.sk.sole_points("FootL")[0]
    travel = poser.point(a, "FootL", heel)[2] - poser.point(b, "FootL", heel)[2]
    half = max(0.3, travel / WALK_SPEED)
    length = 2 * half
    keys = [(0.0, contact), (half * 0.5, passing), (half, contact2), (half * 1.5, passing2), (length, contact)]
    return keys, length


def dying_keys(g):
    """The knockout: the head snaps back, the arms fly out and the knees give; the death event
    hands the body to physics while it already leans back, so it topples rather than slides.
    The later keys finish the fall for a fighter that has no ragdoll."""
    hit = tweak(g, Torso=(-28, 10, 6), Head=(-40, 16, 0), UpperArmL=(-40, 0, -70), LowerArmL=(-30, 0, 0),
                UpperArmR=(-50, 0, 76), LowerArmR=(-24, 0, 0), UpperLegL=plus(6), LowerLegL=(30, 0, 0),
                UpperLegR=plus(-4), LowerLegR=(34, 0, 0), hips=(0, 0, -0.16))
    buckle = tweak(hit, Hips=(-16, 0, 0), Torso=(-30, 10, 6), Head=(-36, 20, 0), UpperArmL=(-44, 0, -56),
                   UpperArmR=(-50, 0, 60), UpperLegL=(-34, 0, -6), LowerLegL=(62, 0, 0), FootL=(-10, 0, 0),
                   UpperLegR=(-26, 0, 6), LowerLegR=(56, 0, 0), FootR=(-10, 0, 0), hips=(0, 0, -0.3))
    falling = dict(tweak(buckle, Hips=(-55, 0, 0), Torso=(-20, 0, 0), hips=(0, -0.45, -0.55)), ground=False)
    down = dict(tweak(buckle, Hips=(-86, 0, 0), Torso=(-4, 0, 0), Head=(-10, 20, 0), UpperLegL=(-10, 0, -6),
                      LowerLegL=(10, 0, 0), UpperLegR=(-14, 0, 6), LowerLegR=(12, 0, 0), hips=(0, -0.8, -0.8)),
                ground=False)
    return [(0.0, g), (0.12, hit), (0.3, buckle), (0.65, falling), (1.0, down)]


def clips_for(desc, sk):
    """Every clip of a fighter, and the moments its events fire."""
    style, poser = desc["style"], Poser(sk)
    g = guard(style)
    migi = desc.get("migi", False)
    clips = {}
    if migi:
        # The chair-carrying idle: hunched, the right hand over the shoulder on the chair.
        hold = tweak(g, UpperArmR=(-150, 0, 24), LowerArmR=(-120, 0, 0), HandR=(-20, 0, 0))
        idle_pose = hold
    else:
        idle_pose = g
    breathe = tweak(idle_pose, Torso=plus(4), Head=plus(-3), UpperArmL=plus(-6), hips=(0, -0.02, 0))
    clips["Idle"] = clip("Idle", poser, [(0, idle_pose), (0.8, breathe), (1.6, idle_pose)], 1.6, loop=True,
                         events=[(0.0, "IsWalkingFalse")])
    r = relaxed()
    look = tweak(r, Head=(-2, 28, 0), Torso=(2, 8, 0))
    look2 = tweak(r, Head=(0, -24, 0), Torso=(2, -6, 0))
    clips["Stay1"] = clip("Stay1", poser, [(0, r), (0.9, look), (1.5, look), (2.4, look2), (3.0, look2), (3.6, r)], 3.6,
                          loop=True, events=[(0.0, "IsWalkingFalse")])
    # Warming up: a bounce on the toes while the arms shake loose.
    bounce_lo = tweak(r, UpperLegL=plus(-8), LowerLegL=(18, 0, 0), UpperLegR=plus(-6), LowerLegR=(16, 0, 0),
                      FootL=(-8, 0, 3), FootR=(-10, 0, -3), UpperArmL=(-10, 0, -24), UpperArmR=(-10, 0, 24),
                      LowerArmL=(-40, 0, 0), LowerArmR=(-40, 0, 0))
    bounce_hi = dict(tweak(r, UpperArmL=(0, 0, -30), UpperArmR=(0, 0, 30), FootL=(24, 0, 3), FootR=(24, 0, -3)))
    clips["Stay2"] = clip("Stay2", poser, [(0, bounce_lo), (0.25, bounce_hi), (0.5, bounce_lo), (0.75, bounce_hi), (1.0, bounce_lo)],
                          1.0, loop=True, events=[(0.0, "IsWalkingFalse")])
    keys, length = walk_clip(poser, style)
    clips["Walk"] = clip("Walk", poser, keys, length, loop=True, events=[(0.0, "IsWalkingTrue"), (0.0, "TPosYZero")])
    # Arrival: a shout to the crowd, then the fighting pose.
    if migi:
        shout = tweak(hold, Torso=(-12, 0, 0), Head=(-24, 0, 0), UpperArmL=(-170, 0, -20), LowerArmL=(-30, 0, 0))
    else:
        shout = tweak(g, Torso=(-10, 0, 0), Head=(-20, 0, 0), UpperArmR=(-165, 0, 20), LowerArmR=(-30, 0, 0))
    clips["Up"] = clip("Up", poser, [(0, idle_pose), (0.35, shout), (0.8, shout), (1.2, idle_pose)], 1.2,
                       events=[(0.0, "IsWalkingFalse")])
    for index, (keys, length, impact) in enumerate(strikes(style, g), start=1):
        if migi:
            keys = [(0.0, idle_pose)] + keys[1:-1] + [(keys[-1][0], idle_pose)]
        events = [(impact, "AttackEvent"), (impact + 0.2, "IdleEvent")]
        if migi:
            # Taken from the back at the top of the reach, dropped just after the blow and
            # hidden once it has hit the mat (before the arm swings back through it).
            events += [(0.12, "ChairOnHand"), (impact + 0.08, "HideColliderChairHand"), (impact + 0.38, "ChairHide")]
        clips["Kik%d" % index] = clip("Kik%d" % index, poser, keys, length, events=events)
    hurt = tweak(idle_pose, Torso=(-22, -10, 4), Head=(-34, 10, 0), UpperArmL=plus(20, 0, -16), UpperArmR=plus(20, 0, 16),
                 LowerArmL=plus(30), LowerArmR=plus(30), hips=(0, 0, -0.14))
    settle = tweak(idle_pose, Torso=plus(-6), Head=plus(-10), hips=(0, 0, -0.1))
    clips["Damaged"] = clip("Damaged", poser, [(0, idle_pose), (0.08, hurt), (0.28, settle), (0.7, idle_pose)], 0.7,
                            events=[(0.0, "ShowSplashes")])
    clips["Dying"] = clip("Dying", poser, dying_keys(idle_pose), 1.0, events=[(0.28, "RagdollEvent")])
    up, fl = arms_up(r), flex(r)
    up_high = tweak(up, hips=(0, 0.05, 0), Head=(-22, 0, 0))
    clips["Victory"] = clip("Victory", poser, [(0, up), (0.45, up_high), (0.9, up), (1.25, fl), (2.1, fl), (2.4, up)],
                            2.4, loop=True, events=[(0.0, "IsWalkingFalse")])
    return clips


STATES = ["Stay1", "Stay2", "Idle", "IdleUp", "Walk", "Up", "Kik1", "Kik2", "Damaged", "Dying", "Victory"]


def controller(desc, sk):
    clips = clips_for(desc, sk)
    rest = "IdleUp" if desc.get("migi", False) else "Idle"
    states = []
    for name in STATES:
        clip_name = "Idle" if name == "IdleUp" else name
        states.append({"name": name, "clip": clip_name})
    transitions = [{"from": s, "to": rest, "hasExitTime": True, "exitTime": 1, "duration": 0.15}
                   for s in ("Up", "Kik1", "Kik2", "Damaged")]
    return {"name": desc["name"],
            "clips": [clips[n] for n in sorted(clips)],
            "layers": [{"name": "Base", "defaultState": "Stay1", "states": states, "transitions": transitions}]}


def measure(desc, sk):
    """Numbers worth knowing about a fighter's motion, printed by the tool: how far ahead of
    the body's origin the front hand or foot is on each impact, how much it gained over the
    idle pose, and at what height."""
    poser = Poser(sk)
    style = desc["style"]
    idle = poser.grounded(guard(style))

    def front(pose):
        rot, pos = poser.world(pose)
        return max((pos[b][2], pos[b][1]) for b in ("HandL", "HandR", "FootL", "FootR"))

    out = {}
    for index, (keys, length, impact) in enumerate(strikes(style, guard(style)), start=1):
        reach, height = front(poser.grounded(dict(keys)[impact]))
        out["Kik%d" % index] = "reach %.2f (+%.2f) at %.2f" % (reach, reach - front(idle)[0], height)
    top = poser.point(idle, "Head", (0, sk.p["neck"] + 2 * sk.p["head"], 0))[1]
    out["height"] = round(top, 3)
    return out
