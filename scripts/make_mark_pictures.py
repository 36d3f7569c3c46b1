#!/usr/bin/env python3
"""Draws the pictures of the preview's marks dialog in res/images: the five registration mark
kinds side by side, 64 x 32 each, black on white (the default, the target, the square, the
centre mark and the star), and the sheet's four pictures, a page with a letter F as it prints
plain, mirrored, negative and both. Run it from the source tree's root."""
import math
import struct

import make_glyphs as g

K, W, LG, GR = g.K, g.W, g.LG, g.GR


def canvas(w, h, colour=W):
    return [[colour] * w for _ in range(h)]


def put(pix, x, y, c):
    if 0 <= y < len(pix) and 0 <= x < len(pix[0]):
        pix[y][x] = c


def circle(pix, cx, cy, r, c, fill=False):
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            d = math.hypot(x - cx, y - cy)
            if (fill and d <= r) or (not fill and abs(d - r) < 0.6):
                put(pix, x, y, c)


def cross(pix, cx, cy, r, c):
    for d in range(-r, r + 1):
        put(pix, cx + d, cy, c)
        put(pix, cx, cy + d, c)


def kind_default(pix, cx, cy):
    circle(pix, cx, cy, 9, K)
    cross(pix, cx, cy, 13, K)


def kind_target(pix, cx, cy):
    circle(pix, cx, cy, 11, K)
    circle(pix, cx, cy, 7, K)
    circle(pix, cx, cy, 3, K, fill=True)
    cross(pix, cx, cy, 14, K)


def kind_square(pix, cx, cy):
    for d in range(-9, 10):
        for e in (-9, 9):
            put(pix, cx + d, cy + e, K)
            put(pix, cx + e, cy + d, K)
    cross(pix, cx, cy, 13, K)


def kind_centre(pix, cx, cy):
    circle(pix, cx, cy, 9, K)
    for y in range(cy - 9, cy + 10):
        for x in range(cx - 9, cx + 10):
            if math.hypot(x - cx, y - cy) <= 9 and (x - cx) * (y - cy) > 0:
                put(pix, x, y, K)
    cross(pix, cx, cy, 13, K)


def kind_star(pix, cx, cy):
    for a in range(0, 360, 30):
        for r in range(0, 13):
            t = math.radians(a)
            put(pix, cx + round(r * math.cos(t)), cy + round(r * math.sin(t)), K)
    circle(pix, cx, cy, 12, K)


def kinds():
    pix = canvas(64 * 5, 32)
    for i, draw in enumerate([kind_default, kind_target, kind_square, kind_centre, kind_star]):
        draw(pix, 64 * i + 32, 16)
    return pix


F = ['#######', '#######', '##', '##', '######', '######', '##', '##', '##', '##']


def sheet(mirror, negative):
    paper, ink = (K, W) if negative else (W, K)
    pix = canvas(32, 32, LG)
    for y in range(3, 29):
        for x in range(6, 26):
            pix[y][x] = paper
    for y in range(3, 29):
        pix[y][6] = pix[y][25] = GR
    for x in range(6, 26):
        pix[3][x] = pix[28][x] = GR
    for y, row in enumerate(F):
        for x, ch in enumerate(row):
            if ch == '#':
                for dy in (0, 1):
                    px = 11 + 2 * x
                    put(pix, 31 - px if mirror else px, 6 + 2 * y + dy, ink)
                    put(pix, 31 - (px + 1) if mirror else px + 1, 6 + 2 * y + dy, ink)
    return pix


def write_ico4(path, pix):
    # 32 x 32, 16 colours, every pixel opaque.
    stride = 16
    rows = []
    for y in range(31, -1, -1):
        row = bytearray(stride)
        for x in range(32):
            row[x // 2] |= pix[y][x] << (4 if x % 2 == 0 else 0)
        rows.append(bytes(row))
    mask = bytes(4 * 32)
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, len(rows) * stride + len(mask), 0, 0, 16, 0)
    table = b''.join(struct.pack('<BBBB', b, gr, r, 0) for r, gr, b in g.PALETTE)
    body = header + table + b''.join(rows) + mask
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(body), 22) + body)


def main():
    g.write_bmp4('res/images/mark_kinds.bmp', 64 * 5, 32, kinds())
    write_ico4('res/images/sheet_plain.ico', sheet(False, False))
    write_ico4('res/images/sheet_mirror.ico', sheet(True, False))
    write_ico4('res/images/sheet_negative.ico', sheet(False, True))
    write_ico4('res/images/sheet_mirror_negative.ico', sheet(True, True))


if __name__ == '__main__':
    main()
