"""The game's fighters, in a few lines each: proportions (metres), colours and style.

Silhouette first: a heavy bruiser, a lanky striker, a masked high-flyer and the chair-carrying
veteran; colours second. Heads and hands are big and legs short, about five heads tall.
Every length is [length, thickness]; "chest" and "hips" are [width, height, depth]; "foot" is
[length, height, width]; "head" is the head's radius.
"""

FIGHTERS = [
    {
        "name": "Bruiser",
        "style": "heavy",
        "mass": 1.35,
        "proportions": {
            "head": 0.2, "neck": 0.05, "chest": [0.78, 0.58, 0.5], "belly": 0.25, "hips": [0.56, 0.28, 0.42],
            "upperArm": [0.3, 0.2], "lowerArm": [0.28, 0.18], "hand": 0.2,
            "upperLeg": [0.34, 0.24], "lowerLeg": [0.3, 0.2], "foot": [0.3, 0.1, 0.17],
        },
        "colors": {"skin": "#C98A5E", "trunks": "#C62828", "boots": "#2B2B33", "accent": "#F2C14E",
                   "gold": "#F2C14E", "hair": "#2A1B12", "eyes": "#1B1B24", "shirt": "#C62828"},
        "extras": ["beard", "brow", "belt", "kneepads"],
    },
    {
        "name": "Stretch",
        "style": "lanky",
        "mass": 0.9,
        "proportions": {
            "head": 0.175, "neck": 0.08, "chest": [0.56, 0.56, 0.34], "hips": [0.42, 0.24, 0.3],
            "upperArm": [0.38, 0.13], "lowerArm": [0.36, 0.12], "hand": 0.17,
            "upperLeg": [0.44, 0.17], "lowerLeg": [0.42, 0.14], "foot": [0.28, 0.09, 0.13],
        },
        "colors": {"skin": "#8D5A3B", "trunks": "#1E88E5", "boots": "#F5F5F0", "accent": "#F5F5F0",
                   "gold": "#F2C14E", "hair": "#151515", "eyes": "#101018", "shirt": "#1565C0"},
        "extras": ["mohawk", "singlet", "wristbands", "long_trunks"],
    },
    {
        "name": "Luchador",
        "style": "masked",
        "mass": 1.0,
        "proportions": {
            "head": 0.2, "neck": 0.06, "chest": [0.66, 0.52, 0.4], "hips": [0.46, 0.24, 0.34],
            "upperArm": [0.3, 0.16], "lowerArm": [0.28, 0.15], "hand": 0.18,
            "upperLeg": [0.34, 0.2], "lowerLeg": [0.32, 0.17], "foot": [0.27, 0.1, 0.15],
        },
        "colors": {"skin": "#E0A97E", "trunks": "#2E7D32", "boots": "#2E7D32", "accent": "#F2C14E",
                   "gold": "#F2C14E", "mask": "#2E7D32", "hair": "#2E7D32", "eyes": "#FFFFFF", "cape": "#C62828",
                   "shirt": "#2E7D32"},
        "extras": ["mask", "cape", "wristbands", "kneepads"],
    },
    {
        "name": "Veteran",
        "style": "veteran",
        "migi": True,
        "mass": 1.15,
        "proportions": {
            "head": 0.19, "neck": 0.05, "chest": [0.7, 0.54, 0.46], "belly": 0.12, "hips": [0.5, 0.26, 0.38],
            "upperArm": [0.31, 0.18], "lowerArm": [0.29, 0.16], "hand": 0.19,
            "upperLeg": [0.33, 0.21], "lowerLeg": [0.3, 0.18], "foot": [0.29, 0.1, 0.16],
        },
        "colors": {"skin": "#D9A07A", "trunks": "#5E35B1", "boots": "#3E2723", "accent": "#E53935",
                   "gold": "#F2C14E", "hair": "#CFCFCF", "eyes": "#1B1B24", "shirt": "#5E35B1",
                   "chair": "#9AA3AD", "seat": "#6D4C41"},
        "extras": ["beard", "bandana", "brow", "chair"],
    },
]
