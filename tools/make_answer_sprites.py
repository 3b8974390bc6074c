#!/usr/bin/env python3
"""Draws the three answer-button sprites of the quiz panel into assets/sprites/.

  block_default.png  neutral: off-white
  block_win.png      the right answer: green, with a tick
  block_fail.png     a wrong pick: red, with a cross

Rounded panels with a darker rim, anti-aliased by distance, written as RGBA PNGs with the
standard library only. Run from the repository root: python3 tools/make_answer_sprites.py
"""

import math
import os
import sys

from png_file import encode_png

WIDTH, HEIGHT = 340, 120
RADIUS = 28.0
RIM = 4.0

# (fill, rim, mark colour), RGB 0-255
STYLES = {
    "block_default": ((246, 242, 232), (196, 188, 170), None),
    "block_win": ((88, 196, 104), (44, 128, 60), (255, 255, 255)),
    "block_fail": ((222, 78, 72), (150, 40, 38), (255, 255, 255)),
}


def rounded_box_distance(x, y):
    """Signed distance to the rounded rectangle filling the sprite (negative inside)."""
    hx, hy = WIDTH / 2.0, HEIGHT / 2.0
    qx = abs(x - hx) - (hx - RADIUS)
    qy = abs(y - hy) - (hy - RADIUS)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - RADIUS


def segment_distance(px, py, ax, ay, bx, by):
    abx, aby = bx - ax, by - ay
    t = ((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * abx), py - (ay + t * aby))


def mark_distance(name, x, y):
    """Distance to the tick or cross drawn at the left end of the button (inf for none)."""
    cx, cy, s = 44.0, HEIGHT / 2.0, 18.0
    if name == "block_win":
        return min(segment_distance(x, y, cx - s, cy, cx - s * 0.3, cy + s * 0.7),
                   segment_distance(x, y, cx - s * 0.3, cy + s * 0.7, cx + s, cy - s * 0.8))
    if name == "block_fail":
        return min(segment_distance(x, y, cx - s * 0.8, cy - s * 0.8, cx + s * 0.8, cy + s * 0.8),
                   segment_distance(x, y, cx - s * 0.8, cy + s * 0.8, cx + s * 0.8, cy - s * 0.8))
    return math.inf


def coverage(distance):
    """How much of a pixel a shape covers, from its signed distance at the pixel's centre."""
    return max(0.0, min(1.0, 0.5 - distance))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def draw(name):
    fill, rim, mark = STYLES[name]
    rows = []
    for j in range(HEIGHT):
        row = bytearray([0])  # filter: none
        for i in range(WIDTH):
            x, y = i + 0.5, j + 0.5
            d = rounded_box_distance(x, y)
            alpha = coverage(d)
            colour = mix(rim, fill, coverage(d + RIM))
            # A soft lower band gives the panel a little depth.
            if y > HEIGHT * 0.62:
                colour = mix(colour, rim, 0.18 * coverage(d + RIM))
            if mark is not None:
                colour = mix(colour, mark, coverage(mark_distance(name, x, y) - 5.0))
            row += bytes(int(round(c)) for c in colour) + bytes([int(round(alpha * 255))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    return encode_png(WIDTH, HEIGHT, pixels)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
    out = sys.argv[1] if len(sys.argv) > 1 else root
    os.makedirs(out, exist_ok=True)
    for name in STYLES:
        path = os.path.join(out, name + ".png")
        with open(path, "wb") as f:
            f.write(png(draw(name)))
        print(path)


if __name__ == "__main__":
    main()
