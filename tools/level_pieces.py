"""Small builders of scene objects for the levels' set dressing (tools/make_levels.py)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_arena as arena  # noqa: E402


def _transform(position, rotation=None, scale=None):
    transform = {"position": [round(v, 3) for v in position]}
    if rotation:
        transform["rotation"] = [round(v, 3) for v in rotation]
    if scale:
        transform["scale"] = [round(v, 3) for v in scale]
    return transform


def box(name, position, size, colour, rotation=None, unlit=False, shine=0.0):
    return {"name": name, "transform": _transform(position, rotation),
            "components": arena.mesh({"shape": "Box", "size": [round(v, 3) for v in size]}, name, colour,
                                     unlit=unlit, shine=shine)}


def cylinder(name, position, radius, height, colour, rotation=None, unlit=False, shine=0.0):
    return {"name": name, "transform": _transform(position, rotation),
            "components": arena.mesh({"shape": "Cylinder", "radius": radius, "height": height}, name, colour,
                                     unlit=unlit, shine=shine)}


def sphere(name, position, radius, colour, scale=None, unlit=False, shine=0.0):
    return {"name": name, "transform": _transform(position, scale=scale),
            "components": arena.mesh({"shape": "Sphere", "radius": radius}, name, colour, unlit=unlit, shine=shine)}


def group(name, children, position=(0, 0, 0), rotation=None):
    node = {"name": name, "children": children}
    if any(position) or rotation:
        node["transform"] = _transform(position, rotation)
    return node


def numbered(name, items):
    """Names the objects of a row name0, name1, ... (siblings need their own names)."""
    for i, item in enumerate(items):
        item["name"] = "%s%d" % (name, i)
    return items
