"""The fighter's skeleton: bones with their authored offsets, the meshes that dress them, the
ragdoll body on each, and the fight components that make the object a fighter.

Axes as the engine draws them: +Y up, +Z the way the fighter faces, +X its right. Each bone's
origin sits at the joint it turns about, so a joint's anchor is its own origin and the limb
hangs from it along -Y (the arms and legs) or rises from it (the torso, the head).
"""

from vec import add

# The body parts, each with its parent; every one of them is a ragdoll body.
BONES = [
    ("Hips", None),
    ("Torso", "Hips"),
    ("Head", "Torso"),
    ("UpperArmL", "Torso"), ("LowerArmL", "UpperArmL"), ("HandL", "LowerArmL"),
    ("UpperArmR", "Torso"), ("LowerArmR", "UpperArmR"), ("HandR", "LowerArmR"),
    ("UpperLegL", "Hips"), ("LowerLegL", "UpperLegL"), ("FootL", "LowerLegL"),
    ("UpperLegR", "Hips"), ("LowerLegR", "UpperLegR"), ("FootR", "LowerLegR"),
]
PARENT = dict(BONES)
BONE_NAMES = [b for b, _ in BONES]

FIGHT = {
    "info": "Vellum.HyperCasualTemplate.Infos.CharactersInfo",
    "controller": "Vellum.HyperCasualTemplate.Infos.CharacterController",
    "animation": "Vellum.HyperCasualTemplate.Infos.AnimationInfo",
    "effects": "Vellum.HyperCasualTemplate.Infos.CharacterEffects",
    "ragdoll": "Vellum.HyperCasualTemplate.Infos.RagdollStarter",
    "chairStarter": "Vellum.HyperCasualTemplate.Infos.ChairStarter",
    "chairs": "Vellum.HyperCasualTemplate.Infos.MigiChairController",
    "skin": "Vellum.HyperCasualTemplate.Infos.FighterSkin",
}

BALL, LIMB, CHEST, BLOCK, STAR = ("meshes/fighters/Ball.json", "meshes/fighters/Limb.json",
                                  "meshes/fighters/Chest.json", "meshes/fighters/Block.json",
                                  "meshes/fighters/Star.json")


def r5(v):
    if isinstance(v, (list, tuple)):
        return [r5(x) for x in v]
    return round(float(v), 5) + 0.0


def bone_path(bone):
    chain = []
    while bone:
        chain.append(bone)
        bone = PARENT[bone]
    return "/".join(reversed(chain))


class Skeleton:
    """Bone offsets (local positions in the authored pose) derived from the proportions."""

    def __init__(self, p):
        self.p = p
        foot_h = p["foot"][1]
        hip_drop = p["hips"][1] * 0.35
        leg_x = p["hips"][0] * 0.5 - p["upperLeg"][1] * 0.5 + 0.02
        shoulder_x = p["chest"][0] * 0.5 + p["upperArm"][1] * 0.12
        shoulder_y = p["chest"][1] - p["upperArm"][1] * 0.55
        self.hips_height = p["upperLeg"][0] + p["lowerLeg"][0] + foot_h + hip_drop
        self.offsets = {
            "Hips": (0.0, self.hips_height, 0.0),
            "Torso": (0.0, p["hips"][1] * 0.45, 0.0),
            "Head": (0.0, p["chest"][1], 0.0),
            "UpperArmL": (-shoulder_x, shoulder_y, 0.0), "UpperArmR": (shoulder_x, shoulder_y, 0.0),
            "LowerArmL": (0.0, -p["upperArm"][0], 0.0), "LowerArmR": (0.0, -p["upperArm"][0], 0.0),
            "HandL": (0.0, -p["lowerArm"][0], 0.0), "HandR": (0.0, -p["lowerArm"][0], 0.0),
            "UpperLegL": (-leg_x, -hip_drop, 0.0), "UpperLegR": (leg_x, -hip_drop, 0.0),
            "LowerLegL": (0.0, -p["upperLeg"][0], 0.0), "LowerLegR": (0.0, -p["upperLeg"][0], 0.0),
            "FootL": (0.0, -p["lowerLeg"][0], 0.0), "FootR": (0.0, -p["lowerLeg"][0], 0.0),
        }

    def sole_points(self, side):
        """Heel and toe of a foot's sole, in the foot bone's space."""
        length, height = self.p["foot"][0], self.p["foot"][1]
        return [(0.0, -height, -length * 0.28), (0.0, -height, length * 0.72)]

    def fist_point(self):
        return (0.0, -self.p["hand"] * 0.45, 0.0)


# ---- dressing -------------------------------------------------------------------------------

def material(name, colour, specular=0.0):
    m = {"name": name, "color": colour}
    if specular > 0:
        m["floats"] = {"_Specular": specular, "_Shininess": 20.0}
    return m


def piece(name, mesh, colour_name, colours, position, size, rotation=None, specular=0.0):
    """A drawn part: a child object with a mesh scaled to `size`."""
    obj = {"name": name,
           "transform": {"position": r5(position), "scale": r5(size)},
           "components": [{"type": "Engine.MeshRenderer",
                           "fields": {"mesh": mesh,
                                      "material": material(colour_name, colours[colour_name], specular)}}]}
    if rotation:
        obj["transform"]["rotation"] = r5(rotation)
    return obj


def dress(bone, sk, d):
    """The meshes of one bone, from the proportions and the look."""
    p, c, extras = sk.p, d["colors"], set(d.get("extras", []))
    side = bone[-1] if bone[-1] in "LR" else ""
    sx = -1.0 if side == "L" else 1.0
    out = []
    if bone == "Hips":
        w, h, dd = p["hips"]
        out.append(piece("Trunks", BLOCK, "trunks", c, (0, -h * 0.1, 0), (w, h * 1.05, dd)))
        if "belt" in extras:
            out.append(piece("Belt", BLOCK, "accent", c, (0, h * 0.38, 0), (w * 1.06, h * 0.3, dd * 1.06), specular=0.6))
            out.append(piece("Buckle", BLOCK, "gold", c, (0, h * 0.38, dd * 0.53), (w * 0.36, h * 0.36, 0.06), specular=0.8))
    elif bone == "Torso":
        w, h, dd = p["chest"]
        top = "shirt" if "singlet" in extras else "skin"
        out.append(piece("Chest", CHEST, top, c, (0, 0, 0), (w, h, dd)))
        if p.get("belly", 0) > 0:
            b = p["belly"]
            out.append(piece("Belly", BALL, top, c, (0, h * 0.3, dd * 0.12), (w * 0.92, h * 0.62 * (1 + b), dd * (1.0 + b))))
        if "singlet" in extras:
            for s in (-1, 1):
                out.append(piece("Strap" + ("L" if s < 0 else "R"), BLOCK, "shirt", c,
                                 (s * w * 0.28, h * 0.98, 0), (w * 0.16, h * 0.12, dd * 0.9)))
        else:
            for s in (-1, 1):  # pecs: two flattened balls give the chest its shape
                out.append(piece("Pec" + ("L" if s < 0 else "R"), BALL, "skin", c,
                                 (s * w * 0.22, h * 0.72, dd * 0.3), (w * 0.46, h * 0.34, dd * 0.42)))
        if "cape" in extras:
            # A short cape from the shoulders to the seat, flared back a little.
            out.append(piece("Cape", BLOCK, "cape", c, (0, h * 0.2, -dd * 0.56), (w * 1.0, h * 1.6, 0.035),
                             rotation=(-10, 0, 0)))
            out.append(piece("CapeStar", STAR, "gold", c, (0, h * 0.35, -dd * 0.6 - 0.035), (w * 0.45, w * 0.45, 0.15),
                             rotation=(-10, 0, 0)))
    elif bone == "Head":
        r, neck = p["head"], p["neck"]
        out.append(piece("Neck", LIMB, "skin", c, (0, neck + 0.02, 0), (r * 0.9, neck + 0.06, r * 0.85)))
        centre = (0, neck + r * 0.92, 0.02)
        skull = "mask" if "mask" in extras else "skin"
        out.append(piece("Skull", BALL, skull, c, centre, (r * 2.0, r * 2.1, r * 2.0)))
        if "mask" in extras:
            for s in (-1, 1):  # the eye patches of a wrestling mask
                out.append(piece("EyePatch" + ("L" if s < 0 else "R"), BALL, "accent", c,
                                 add(centre, (s * r * 0.38, r * 0.12, r * 0.78)), (r * 0.62, r * 0.44, r * 0.36),
                                 rotation=(0, 0, -s * 18)))
            out.append(piece("MaskCrest", BLOCK, "accent", c, add(centre, (0, r * 0.55, 0)), (r * 0.22, r * 0.9, r * 2.08)))
            out.append(piece("Mouth", BALL, "skin", c, add(centre, (0, -r * 0.48, r * 0.72)), (r * 0.7, r * 0.36, r * 0.4)))
        for s in (-1, 1):
            out.append(piece("Eye" + ("L" if s < 0 else "R"), BALL, "eyes", c,
                             add(centre, (s * r * 0.36, r * 0.1, r * 0.88)), (r * 0.26, r * 0.32, r * 0.18)))
        out.append(piece("Nose", BALL, skull, c, add(centre, (0, -r * 0.14, r * 0.98)), (r * 0.28, r * 0.3, r * 0.3)))
        if "brow" in extras:
            out.append(piece("Brow", BLOCK, "hair", c, add(centre, (0, r * 0.38, r * 0.86)), (r * 1.3, r * 0.18, r * 0.2),
                             rotation=(10, 0, 0)))
        if "beard" in extras:
            out.append(piece("Beard", BALL, "hair", c, add(centre, (0, -r * 0.55, r * 0.45)), (r * 1.5, r * 1.0, r * 1.1)))
        if "mohawk" in extras:
            out.append(piece("Mohawk", BLOCK, "hair", c, add(centre, (0, r * 0.95, -r * 0.1)), (r * 0.32, r * 0.7, r * 1.9)))
        if "bandana" in extras:
            out.append(piece("Bandana", LIMB, "accent", c, add(centre, (0, r * 0.62, 0)), (r * 2.08, r * 0.34, r * 2.08),
                             rotation=(-6, 0, 0)))
            out.append(piece("BandanaKnot", BALL, "accent", c, add(centre, (0, r * 0.5, -r * 1.02)), (r * 0.45, r * 0.3, r * 0.3)))
        if "hair" in extras:
            out.append(piece("Hair", BALL, "hair", c, add(centre, (0, r * 0.32, -r * 0.12)), (r * 2.08, r * 1.7, r * 2.0)))
    elif bone.startswith("UpperArm"):
        length, t = p["upperArm"]
        out.append(piece("Shoulder", BALL, "skin", c, (0, 0, 0), (t * 1.3, t * 1.25, t * 1.25)))
        out.append(piece("Arm", LIMB, "skin", c, (0, 0, 0), (t, length, t)))
    elif bone.startswith("LowerArm"):
        length, t = p["lowerArm"]
        out.append(piece("Elbow", BALL, "skin", c, (0, 0, 0), (t * 1.15, t * 1.15, t * 1.15)))
        out.append(piece("Forearm", LIMB, "skin", c, (0, 0, 0), (t, length, t)))
        if "wristbands" in extras:
            out.append(piece("Band", LIMB, "accent", c, (0, -length * 0.72, 0), (t * 0.98, length * 0.24, t * 0.98)))
    elif bone.startswith("Hand"):
        s = p["hand"]
        glove = "gloves" if "gloves" in c else "skin"
        out.append(piece("Fist", BALL, glove, c, (0, -s * 0.45, 0.01), (s * 0.95, s * 1.05, s * 1.0)))
        out.append(piece("Thumb", BALL, glove, c, (-sx * s * 0.32, -s * 0.32, s * 0.32), (s * 0.4, s * 0.5, s * 0.4)))
    elif bone.startswith("UpperLeg"):
        length, t = p["upperLeg"]
        out.append(piece("HipBall", BALL, "trunks", c, (0, 0, 0), (t * 1.05, t * 1.0, t * 1.02)))
        out.append(piece("Thigh", LIMB, "skin", c, (0, 0, 0), (t, length, t)))
        out.append(piece("TrunkLeg", LIMB, "trunks", c, (0, 0.02, 0), (t * 1.1, length * (0.45 if "long_trunks" in extras else 0.28), t * 1.1)))
    elif bone.startswith("LowerLeg"):
        length, t = p["lowerLeg"]
        knee = "accent" if "kneepads" in extras else "skin"
        out.append(piece("Knee", BALL, knee, c, (0, 0, 0.01), (t * 1.18, t * 1.18, t * 1.22)))
        out.append(piece("Shin", LIMB, "skin", c, (0, 0, 0), (t, length, t)))
        out.append(piece("Boot", LIMB, "boots", c, (0, -length * 0.48, 0), (t * 1.1, length * 0.56, t * 1.1)))
    elif bone.startswith("Foot"):
        length, height, width = p["foot"]
        out.append(piece("Sole", BLOCK, "boots", c, (0, -height * 0.5, length * 0.22), (width, height, length)))
        out.append(piece("Ankle", BALL, "boots", c, (0, -height * 0.1, 0), (width * 1.0, height * 1.3, width * 1.05)))
    return out


# ---- ragdoll ----------------------------------------------------------------------------------

MASS = {"Hips": 3.0, "Torso": 4.0, "Head": 1.2, "UpperArm": 0.9, "LowerArm": 0.7, "Hand": 0.45,
        "UpperLeg": 1.6, "LowerLeg": 1.1, "Foot": 0.7}


def kind_of(bone):
    return bone[:-1] if bone[-1] in "LR" and bone not in ("Head",) else bone


def body(bone, sk, d, fight):
    """Rigid body, collider and joint of one bone. Colliders sit a little inside the drawn
    shapes, so parts that touch in a pose do not start the fall wedged into each other."""
    p = sk.p
    kind = kind_of(bone)
    comps = [{"type": "Engine.Rigidbody",
              "fields": {"mass": r5(MASS[kind] * d.get("mass", 1.0)), "drag": 0.8, "angularDrag": 2.0,
                         # Kinematic as authored: it follows the animation until the fight's
                         # enable step makes the parts dynamic sleepers.
                         "isKinematic": True}}]
    if kind == "Hips":
        w, h, dd = p["hips"]
        comps.append({"type": "Engine.BoxCollider", "fields": {"size": r5((w * 0.8, h * 0.8, dd * 0.75))}})
    elif kind == "Torso":
        w, h, dd = p["chest"]
        comps.append({"type": "Engine.BoxCollider",
                      "fields": {"center": r5((0, h * 0.55, 0)), "size": r5((w * 0.78, h * 0.8, dd * 0.72))}})
    elif kind == "Head":
        r = p["head"]
        comps.append({"type": "Engine.SphereCollider",
                      "fields": {"center": r5((0, p["neck"] + r * 0.92, 0)), "radius": r5(r * 0.92)}})
    elif kind in ("UpperArm", "LowerArm", "UpperLeg", "LowerLeg"):
        length, t = p[kind[0].lower() + kind[1:]]
        radius = t * (0.34 if kind.endswith("Leg") else 0.4)
        height = max(length * 0.78, 2 * radius)
        comps.append({"type": "Engine.CapsuleCollider",
                      "fields": {"center": r5((0, -length * 0.5, 0)), "radius": r5(radius),
                                 "height": r5(height), "direction": 1}})
    elif kind == "Hand":
        s = p["hand"]
        comps.append({"type": "Engine.SphereCollider",
                      "fields": {"center": r5((0, -s * 0.45, 0)), "radius": r5(s * 0.4)}})
    elif kind == "Foot":
        length, height, width = p["foot"]
        comps.append({"type": "Engine.BoxCollider",
                      "fields": {"center": r5((0, -height * 0.5, length * 0.22)),
                                 "size": r5((width * 0.85, height * 0.85, length * 0.9))}})
    parent = PARENT[bone]
    if parent:
        comps.append(joint(bone, kind))
    if bone == "Hips" and fight:
        comps.insert(0, {"type": FIGHT["ragdoll"]})
    return comps


# Limits in degrees from the authored pose (arms hanging, legs straight). Elbows bend the
# forearm forward (a turn about -X), knees the shin backward (about +X); both hinges are about
# the bone's X axis with limits signed to match.
JOINTS = {
    "Torso": ("Engine.CharacterJoint", {"axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                                        "swingLimits": [35, 20], "twistLimit": 25}),
    "Head": ("Engine.CharacterJoint", {"axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                                       "swingLimits": [40, 25], "twistLimit": 40}),
    "UpperArm": ("Engine.CharacterJoint", {"axis": [0, -1, 0], "swingAxis": [1, 0, 0],
                                           "swingLimits": [80, 70], "twistLimit": 35}),
    "LowerArm": ("Engine.HingeJoint", {"axis": [1, 0, 0], "limits": [-140, 0], "useLimits": True}),
    "Hand": ("Engine.HingeJoint", {"axis": [1, 0, 0], "limits": [-45, 45], "useLimits": True}),
    "UpperLeg": ("Engine.CharacterJoint", {"axis": [0, -1, 0], "swingAxis": [1, 0, 0],
                                           "swingLimits": [70, 45], "twistLimit": 25}),
    "LowerLeg": ("Engine.HingeJoint", {"axis": [1, 0, 0], "limits": [0, 140], "useLimits": True}),
    "Foot": ("Engine.HingeJoint", {"axis": [1, 0, 0], "limits": [-30, 30], "useLimits": True}),
}


def joint(bone, kind):
    type_name, fields = JOINTS[kind]
    f = {"connectedBody": {"ref": ".."}, "anchor": [0, 0, 0]}
    f.update(fields)
    return {"type": type_name, "fields": f}
