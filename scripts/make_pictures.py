#!/usr/bin/env python3
"""Draws the sample pictures of the installation's picture folders: three textures
(install/textures) and three displacement maps (install/maps), 256 x 256 PNGs made from plain
formulas and a fixed seed. Run it from the source tree's root."""
import math
import random
import struct
import zlib

SIZE = 256


def write_png(path, rows):
    """Writes rows of (r, g, b) tuples, top row first, as an 8-bit RGB PNG."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def grey(v):
    v = max(0, min(255, int(v)))
    return (v, v, v)


def smooth_noise(seed, cells):
    """Value noise on a wrapping grid of `cells` x `cells`, bilinear between the knots."""
    rng = random.Random(seed)
    knots = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / SIZE, y * cells / SIZE
        i, j = int(fx), int(fy)
        u, v = fx - i, fy - j
        u, v = u * u * (3 - 2 * u), v * v * (3 - 2 * v)
        a = knots[j % cells][i % cells]
        b = knots[j % cells][(i + 1) % cells]
        c = knots[(j + 1) % cells][i % cells]
        d = knots[(j + 1) % cells][(i + 1) % cells]
        return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v

    return at


def bricks():
    noise = smooth_noise(11, 32)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            course = y // 32
            bx = (x + (16 if course % 2 else 0)) % 64
            mortar = y % 32 < 3 or bx < 3
            v = 95 if mortar else 170 + 60 * noise(x, y)
            row.append(grey(v))
        rows.append(row)
    return rows


def canvas():
    noise = smooth_noise(23, 64)
    return [[grey(150 + 40 * math.sin(x * math.pi / 2) * math.sin(y * math.pi / 2) +
                  50 * noise(x, y)) for x in range(SIZE)] for y in range(SIZE)]


def stone():
    coarse, fine = smooth_noise(5, 8), smooth_noise(6, 32)
    return [[grey(60 + 140 * coarse(x, y) + 55 * fine(x, y)) for x in range(SIZE)]
            for y in range(SIZE)]


def map_rows(red, green):
    return [[(max(0, min(255, int(red(x, y)))), max(0, min(255, int(green(x, y)))), 128)
             for x in range(SIZE)] for y in range(SIZE)]


def waves():
    k = 2 * math.pi / SIZE
    return map_rows(lambda x, y: 128 + 127 * math.sin(3 * k * y),
                    lambda x, y: 128 + 127 * math.sin(2 * k * x))


def ripples():
    def radial(x, y, part):
        dx, dy = x - SIZE / 2 + 0.5, y - SIZE / 2 + 0.5
        r = math.hypot(dx, dy) or 1
        s = math.sin(r * 2 * math.pi / 32)
        return 128 + 127 * s * (dx if part == 0 else dy) / r

    return map_rows(lambda x, y: radial(x, y, 0), lambda x, y: radial(x, y, 1))


def cloud():
    a, b = smooth_noise(31, 16), smooth_noise(32, 16)
    return map_rows(lambda x, y: 255 * a(x, y), lambda x, y: 255 * b(x, y))


if __name__ == "__main__":
    for name, draw in (("bricks", bricks), ("canvas", canvas), ("stone", stone)):
        write_png(f"install/textures/{name}.png", draw())
    for name, draw in (("cloud", cloud), ("ripples", ripples), ("waves", waves)):
        write_png(f"install/maps/{name}.png", draw())
