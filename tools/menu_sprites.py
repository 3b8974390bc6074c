#!/usr/bin/env python3
"""Draws the menu screens' sprites: the coin and the skins' mask previews.

Run from the repository root: python3 tools/menu_sprites.py
Writes assets/sprites/menu/*.png (committed, so a fresh clone needs no generation step).
"""
import math
from pathlib import Path

from png_file import encode_png

OUT = Path("assets/sprites/menu")


def write_png(path, size, pixel):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row += bytes(pixel(x + 0.5, y + 0.5))
        rows.append(bytes(row))
    path.write_bytes(encode_png(size, size, b"".join(rows)))


def coverage(d, edge=1.0):
    """Antialiased inside-ness for a signed distance (negative inside)."""
    return max(0.0, min(1.0, 0.5 - d / edge))


def blend(under, over, a):
    return tuple(round(u + (o - u) * a) for u, o in zip(under, over))


def coin(x, y, size=64):
    c = size / 2
    r = math.hypot(x - c, y - c)
    outer = coverage(r - (c - 1.5))
    if outer <= 0:
        return (0, 0, 0, 0)
    rim, face, ring, mark = (178, 122, 24), (242, 193, 78), (214, 156, 40), (255, 226, 140)
    col = blend(rim, face, coverage(r - (c - 6)))
    col = blend(col, ring, coverage(abs(r - (c - 13)) - 1.5))
    # A raised star-like glint: a plus shape in the middle.
    dx, dy = abs(x - c), abs(y - c)
    plus = min(max(dx - 3, dy - 11), max(dx - 11, dy - 3))
    col = blend(col, mark, coverage(plus))
    return col + (round(255 * outer),)


def mask(base, trim, size=128):
    def pixel(x, y):
        c = size / 2
        # Head: a slightly tall ellipse.
        ex, ey = (x - c) / (c - 6), (y - c - 2) / (c - 2)
        d = (math.hypot(ex, ey) - 1) * (c - 6)
        a = coverage(d)
        if a <= 0:
            return (0, 0, 0, 0)
        col = blend(tuple(v // 2 for v in base), base, coverage(d + 4))
        # A stripe down the middle of the mask.
        col = blend(col, trim, coverage(abs(x - c) - 7))
        # Eye holes: two slanted almonds with trim round them.
        for side in (-1, 1):
            hx, hy = (x - (c + side * 24)) / 17, (y - (c - 6) + side * 0.25 * (x - c - side * 24)) / 10
            eye = (math.hypot(hx, hy) - 1) * 10
            col = blend(col, trim, coverage(eye - 3))
            col = blend(col, (250, 246, 236), coverage(eye))
            pupil = math.hypot(x - (c + side * 22), y - (c - 6)) - 5
            col = blend(col, (27, 33, 64), coverage(pupil))
        # Mouth opening.
        mouth = (math.hypot((x - c) / 16, (y - (c + 34)) / 8) - 1) * 8
        col = blend(col, trim, coverage(mouth - 3))
        col = blend(col, (60, 20, 30), coverage(mouth))
        return col + (round(255 * a),)

    return pixel


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "coin.png", 64, coin)
    skins = [
        ((200, 50, 60), (242, 193, 78)),   # red corner, gold trim
        ((50, 90, 200), (240, 240, 240)),  # blue corner, white trim
        ((40, 150, 90), (20, 30, 40)),     # green, black trim
        ((130, 60, 170), (242, 193, 78)),  # purple, gold trim
    ]
    for i, (base, trim) in enumerate(skins):
        write_png(OUT / f"skin_{i}.png", 128, mask(base, trim))


if __name__ == "__main__":
    main()
