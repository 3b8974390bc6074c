#!/usr/bin/env python3
"""Draws the game's icon into assets/sprites/icon.png (and, with --size N, at other sizes).

A round navy badge with a gold rim; on it a red and a blue glove meeting under a gold
question mark: the ring's two corners and the quiz. Shapes are signed-distance fields,
anti-aliased by coverage, written as an RGBA PNG with the standard library only, so the
output is the same bytes on every run.

  python3 tools/make_icon.py                 writes assets/sprites/icon.png (256 x 256)
  python3 tools/make_icon.py --size 48 OUT   writes OUT at 48 x 48
  python3 tools/make_icon.py --check         compares the committed icon with a fresh one
"""

import math
import os
import sys

from png_file import encode_png

NAVY = (27, 33, 64)
RIM = (232, 180, 64)
RED = (212, 58, 52)
BLUE = (52, 104, 212)
GOLD = (246, 196, 72)
CUFF = (245, 241, 230)


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def capsule(x, y, ax, ay, bx, by, r):
    abx, aby = bx - ax, by - ay
    t = ((x - ax) * abx + (y - ay) * aby) / (abx * abx + aby * aby)
    t = max(0.0, min(1.0, t))
    return math.hypot(x - (ax + t * abx), y - (ay + t * aby)) - r


def glove(x, y, side):
    """A boxing glove seen from the front, on the left (side -1) or right (side 1), in unit space."""
    cx = 0.5 + side * 0.17
    fist = circle(x, y, cx, 0.64, 0.15)
    thumb = circle(x, y, cx - side * 0.12, 0.58, 0.065)
    body = min(fist, thumb)
    cuff = capsule(x, y, cx - 0.09, 0.83, cx + 0.09, 0.83, 0.055)
    return body, cuff


def question_mark(x, y):
    """A question mark: an open arc, a stem and a dot, in unit space."""
    cx, cy, r, w = 0.5, 0.27, 0.1, 0.035
    angle = math.atan2(y - cy, x - cx)
    ring = abs(math.hypot(x - cx, y - cy) - r) - w
    # Leave the arc open at the lower left (angles between 100 and 200 degrees).
    if 1.75 < angle < 3.5 or -math.pi < angle < -2.8:
        ring = math.inf
    stem = capsule(x, y, cx + r * 0.2, cy + r * 0.98, cx, cy + r * 1.6, w)
    dot = circle(x, y, cx, cy + r * 2.35, w * 1.15)
    return min(ring, stem, dot)


def cover(distance, pixel):
    """Coverage of a pixel by a shape whose distance (in unit space) is given at its centre."""
    return max(0.0, min(1.0, 0.5 - distance / pixel))


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def render(size):
    pixel = 1.0 / size
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            x, y = (i + 0.5) * pixel, (j + 0.5) * pixel
            badge = circle(x, y, 0.5, 0.5, 0.48)
            alpha = cover(badge, pixel)
            colour = mix(RIM, NAVY, cover(badge + 0.045, pixel))
            for side, tone in ((-1, RED), (1, BLUE)):
                body, cuff = glove(x, y, side)
                colour = mix(colour, tone, cover(body, pixel))
                colour = mix(colour, CUFF, cover(cuff, pixel))
            colour = mix(colour, GOLD, cover(question_mark(x, y), pixel))
            row += bytes(int(round(c)) for c in colour) + bytes([int(round(alpha * 255))])
        rows.append(bytes(row))
    return encode_png(size, size, b"".join(rows))


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    default = os.path.join(root, "assets", "sprites", "icon.png")
    if argv[:1] == ["--check"]:
        with open(default, "rb") as f:
            if f.read() != render(256):
                print(f"{default}: differs from what tools/make_icon.py draws; run it again", file=sys.stderr)
                return 1
        return 0
    size, out = 256, default
    if argv[:1] == ["--size"] and len(argv) == 3:
        size, out = int(argv[1]), argv[2]
    elif argv:
        print(__doc__, file=sys.stderr)
        return 2
    with open(out, "wb") as f:
        f.write(render(size))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
