"""Low-poly, flat-shaded meshes for the fighters, written as the engine's mesh JSON.

Every shape is convex and built around its own centre, so each triangle's corner order can be
fixed by one rule: its normal cross(b - a, c - a) must point away from the centre (the engine's
front faces run clockwise seen from outside, which is this same cross product pointing out).
"""

import math

from vec import add, cross, dot, normalize, scale, sub


def _face_normal(a, b, c):
    return normalize(cross(sub(b, a), sub(c, a)))


class FlatMesh:
    """Triangles with a vertex triple each, so every face keeps its own flat normal."""

    def __init__(self, name, centre):
        self.name = name
        self.centre = centre
        self.positions = []
        self.normals = []
        self.indices = []

    def triangle(self, a, b, c):
        n = cross(sub(b, a), sub(c, a))
        if math.sqrt(dot(n, n)) < 1e-9:
            return  # degenerate (a pole of a sphere)
        mid = scale(add(add(a, b), c), 1.0 / 3.0)
        if dot(n, sub(mid, self.centre)) < 0:
            b, c = c, b
        normal = _face_normal(a, b, c)
        base = len(self.positions)
        for p in (a, b, c):
            self.positions.append(p)
            self.normals.append(normal)
        self.indices.extend([base, base + 1, base + 2])

    def quad(self, a, b, c, d):
        self.triangle(a, b, c)
        self.triangle(a, c, d)

    def polygon(self, points):
        for i in range(1, len(points) - 1):
            self.triangle(points[0], points[i], points[i + 1])

    def to_json(self):
        flat = lambda vs: [round(x, 5) + 0.0 for v in vs for x in v]
        return {
            "name": self.name,
            "positions": flat(self.positions),
            "normals": flat(self.normals),
            "indices": self.indices,
        }


def ball(segments=10, rings=7):
    """A faceted sphere of radius 0.5 around the origin."""
    m = FlatMesh("FighterBall", (0.0, 0.0, 0.0))
    grid = []
    for r in range(rings + 1):
        phi = math.pi * r / rings
        row = []
        for s in range(segments):
            theta = 2.0 * math.pi * (s + 0.5 * (r % 2)) / segments
            row.append((0.5 * math.sin(phi) * math.cos(theta), 0.5 * math.cos(phi),
                        0.5 * math.sin(phi) * math.sin(theta)))
        grid.append(row)
    for r in range(rings):
        for s in range(segments):
            a, b = grid[r][s], grid[r][(s + 1) % segments]
            c, d = grid[r + 1][(s + 1) % segments], grid[r + 1][s]
            m.quad(a, b, c, d)
    return m


def frustum(name, sides, top, bottom, top_y, bottom_y, bevel=0.0):
    """A prism along Y from bottom_y to top_y; `top`/`bottom` are (x radius, z radius).
    `bevel` pulls in a ring at each end (fraction of the height) so the ends look rounded."""
    m = FlatMesh(name, (0.0, 0.5 * (top_y + bottom_y), 0.0))

    def ring(radii, y):
        return [(radii[0] * math.cos(2 * math.pi * (i + 0.5) / sides), y,
                 radii[1] * math.sin(2 * math.pi * (i + 0.5) / sides)) for i in range(sides)]

    h = top_y - bottom_y
    if bevel > 0:
        rings = [ring((top[0] * 0.72, top[1] * 0.72), top_y), ring(top, top_y - bevel * h),
                 ring(bottom, bottom_y + bevel * h), ring((bottom[0] * 0.72, bottom[1] * 0.72), bottom_y)]
    else:
        rings = [ring(top, top_y), ring(bottom, bottom_y)]
    for upper, lower in zip(rings, rings[1:]):
        for i in range(sides):
            j = (i + 1) % sides
            m.quad(upper[i], upper[j], lower[j], lower[i])
    m.polygon(rings[0])
    m.polygon(rings[-1])
    return m


def box(name, size, centre=(0.0, 0.0, 0.0), bevel=0.0):
    """A box; with `bevel` its edges and corners are cut (a chunky toy block)."""
    hx, hy, hz = (s * 0.5 for s in size)
    cx, cy, cz = centre
    m = FlatMesh(name, centre)
    if bevel <= 0:
        corners = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        faces = [(0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5)]
        for f in faces:
            m.quad(*(corners[i] for i in f))
        return m
    b = bevel
    # The cut box is the convex hull of three boxes, each shrunk along two axes.
    pts = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                pts.append((cx + sx * hx, cy + sy * (hy - b), cz + sz * (hz - b)))
                pts.append((cx + sx * (hx - b), cy + sy * hy, cz + sz * (hz - b)))
                pts.append((cx + sx * (hx - b), cy + sy * (hy - b), cz + sz * hz))
    for tri in _hull(pts):
        m.triangle(*tri)
    return m


def _hull(points):
    """Faces of the convex hull of a small point set, as triangles (brute force, exact enough
    for the few dozen points of a cut box). A face with more corners comes out as a fan."""
    planes = {}
    n = len(points)
    for i in range(n):
        for j in range(i + 1, n):
            for k in range(j + 1, n):
                a, b, c = points[i], points[j], points[k]
                normal = cross(sub(b, a), sub(c, a))
                length = math.sqrt(dot(normal, normal))
                if length < 1e-9:
                    continue
                normal = scale(normal, 1.0 / length)
                side = [dot(normal, sub(p, a)) for p in points]
                if all(s <= 1e-7 for s in side):
                    outward = normal
                elif all(s >= -1e-7 for s in side):
                    outward = scale(normal, -1.0)
                else:
                    continue
                key = tuple(round(x, 5) + 0.0 for x in outward) + (round(dot(outward, a), 5) + 0.0,)
                if key not in planes:
                    planes[key] = (outward, [p for p, s in zip(points, side) if abs(s) <= 1e-7])
    return [t for key in sorted(planes) for t in _fan(*reversed(planes[key]))]


def _fan(on_plane, normal):
    """Orders the points of one hull face around their centre and fans them into triangles."""
    unique = sorted(set(on_plane))
    centre = scale(tuple(map(sum, zip(*unique))), 1.0 / len(unique))
    u = normalize(sub(unique[0], centre))
    v = cross(normal, u)
    unique.sort(key=lambda p: math.atan2(dot(sub(p, centre), v), dot(sub(p, centre), u)))
    return [(unique[0], unique[i], unique[i + 1]) for i in range(1, len(unique) - 1)]


def star(points=5, outer=0.5, inner=0.22, thickness=0.16):
    """A fat five-pointed star in the XY plane, for the dizzy effect."""
    m = FlatMesh("FighterStar", (0.0, 0.0, 0.0))
    rim = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + math.pi * i / points
        rim.append((r * math.cos(a), r * math.sin(a)))
    front, back = (0.0, 0.0, thickness), (0.0, 0.0, -thickness)
    for i in range(len(rim)):
        p = (rim[i][0], rim[i][1], 0.0)
        q = (rim[(i + 1) % len(rim)][0], rim[(i + 1) % len(rim)][1], 0.0)
        # Each half is a fan around its apex; the centre test would misjudge the star's
        # concave notches, so these triangles get their order from the apex instead.
        for apex in (front, back):
            n = cross(sub(p, apex), sub(q, apex))
            if dot(n, apex) < 0:
                tri = (apex, q, p)
            else:
                tri = (apex, p, q)
            base = len(m.positions)
            normal = _face_normal(*tri)
            for v in tri:
                m.positions.append(v)
                m.normals.append(normal)
            m.indices.extend([base, base + 1, base + 2])
    return m


def all_meshes():
    """Resource path (under assets/) -> mesh. Sizes are unit sizes; templates scale them."""
    return {
        "meshes/fighters/Ball.json": ball(),
        # Limb: top at the joint (y 0) down to y -1, slightly tapered, ends rounded.
        "meshes/fighters/Limb.json": frustum("FighterLimb", 8, (0.5, 0.5), (0.4, 0.4), 0.0, -1.0, bevel=0.08),
        # Chest: from the waist (y 0) up to the shoulders (y 1), wider at the top.
        "meshes/fighters/Chest.json": frustum("FighterChest", 8, (0.5, 0.5), (0.36, 0.4), 1.0, 0.0, bevel=0.1),
        "meshes/fighters/Block.json": box("FighterBlock", (1.0, 1.0, 1.0), bevel=0.14),
        "meshes/fighters/Star.json": star(),
    }
