#!/usr/bin/env python3
"""Draws the play screens' round UI sprites into assets/sprites/ui/ (committed with this script):

  coin.png  the money icon: a gold disc with a darker rim and a raised inner ring
  tap.png   the tutorial's tap marker: a white ring around a gold dot, transparent between

Plain Python (zlib only). Edges are anti-aliased by 4x4 supersampling. Run from anywhere:
  python3 tools/ui_sprites/make_ui_sprites.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from png_file import encode_png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'sprites', 'ui')
SS = 4


def hex_rgba(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4, 6))


def render(size, shade):
    """shade(r, x, y) -> (r, g, b, a) in 0..255 for a sample at distance r from the centre
    (in units of the radius, 0 centre, 1 edge) and position x, y in -1..1."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / size) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SS) / size) * 2
                    c = shade(math.hypot(x, y), x, y)
                    a = c[3] / 255.0
                    for i in range(3):
                        acc[i] += c[i] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                rgb = [round(acc[i] / acc[3]) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 4
    raw = b''.join(b'\x00' + r for r in rows)
    with open(path, 'wb') as f:
        f.write(encode_png(width, height, raw))


GOLD = hex_rgba('#F2C14EFF')
GOLD_LIGHT = hex_rgba('#FFE08AFF')
GOLD_RIM = hex_rgba('#B8862AFF')
WHITE = hex_rgba('#FFFFFFFF')
CLEAR = (0, 0, 0, 0)


def coin(r, x, y):
    if r > 0.98:
        return CLEAR
    if r > 0.84:
        return GOLD_RIM
    if 0.60 < r < 0.68:
        return GOLD_RIM
    # a soft highlight toward the upper left
    t = max(0.0, min(1.0, 0.5 - 0.5 * (x - y) / 1.4))
    return tuple(round(GOLD[i] + (GOLD_LIGHT[i] - GOLD[i]) * t * 0.6) for i in range(3)) + (255,)


def tap(r, x, y):
    if 0.80 < r < 0.97:
        return WHITE
    if r < 0.42:
        return GOLD
    if r < 0.50:
        return GOLD_RIM
    return CLEAR


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, 'coin.png'), render(64, coin))
    write_png(os.path.join(OUT, 'tap.png'), render(128, tap))


if __name__ == '__main__':
    main()
