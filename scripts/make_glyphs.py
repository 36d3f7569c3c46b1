#!/usr/bin/env python3
"""Draws the button glyph strips, the image strip, the item-drag cursors and the colour-ramp
thumbs of res/images.

Every glyph is drawn from a few shapes in 16-unit coordinates, at 16 x 16 and at 24 x 24, in
the 16 colours of the strips; black, light grey (the button face), dark grey and white are the
colours the program maps to the system button colours. Run it from the source tree's root."""
import math
import struct

K, DR, DG, OL, NV, PU, TE, LG, GR, R, G, Y, B, M, C, W = range(16)
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


class Cell:
    def __init__(self, size):
        self.n = size
        self.s = size / 16.0
        self.px = [[LG] * size for _ in range(size)]

    def p(self, v):
        return int(round(v * self.s))

    def put(self, x, y, c):
        if 0 <= x < self.n and 0 <= y < self.n:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, thick=1):
        x0, y0, x1, y1 = self.p(x0), self.p(y0), self.p(x1), self.p(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        t = max(1, int(round(thick * self.s)))
        while True:
            for i in range(t):
                for j in range(t):
                    self.put(x0 + i, y0 + j, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def poly(self, pts, c, closed=True, thick=1):
        for i in range(len(pts) - (0 if closed else 1)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            self.line(a[0], a[1], b[0], b[1], c, thick)

    def box(self, x0, y0, x1, y1, fill=None, edge=None, dashed=False):
        a, b = self.p(x0), self.p(y0)
        e, f = self.p(x1 + 1) - 1, self.p(y1 + 1) - 1
        if fill is not None:
            for y in range(b, f + 1):
                for x in range(a, e + 1):
                    self.put(x, y, fill)
        if edge is not None:
            ring = [(x, b) for x in range(a, e + 1)] + [(e, y) for y in range(b, f + 1)]
            ring += [(x, f) for x in range(e, a - 1, -1)] + [(a, y) for y in range(f, b - 1, -1)]
            for i, (x, y) in enumerate(ring):
                if not dashed or (i // 2) % 2 == 0:
                    self.put(x, y, edge)

    def inside_fn(self, fn, fill=None, edge=None, dashed=False):
        inside = [[fn(x + 0.5, y + 0.5) for x in range(self.n)] for y in range(self.n)]
        k = 0
        for y in range(self.n):
            for x in range(self.n):
                if not inside[y][x]:
                    continue
                border = any(not (0 <= x + dx < self.n and 0 <= y + dy < self.n) or
                             not inside[y + dy][x + dx] for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if border and edge is not None:
                    k += 1
                    if not dashed or ((x + y) // 2) % 2 == 0:
                        self.put(x, y, edge)
                elif fill is not None:
                    self.put(x, y, fill)

    def oval(self, x0, y0, x1, y1, fill=None, edge=None, dashed=False):
        cx, cy = (x0 + x1 + 1) / 2 * self.s, (y0 + y1 + 1) / 2 * self.s
        rx, ry = (x1 - x0 + 1) / 2 * self.s, (y1 - y0 + 1) / 2 * self.s
        self.inside_fn(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                       fill, edge, dashed)

    def shape(self, pts, fill=None, edge=None, dashed=False):
        sp = [(x * self.s + 0.5 * self.s, y * self.s + 0.5 * self.s) for x, y in pts]

        def inside(x, y):
            hit = False
            for i in range(len(sp)):
                (ax, ay), (bx, by) = sp[i], sp[i - 1]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    hit = not hit
            return hit
        self.inside_fn(inside, fill, edge, dashed)

    def text(self, s, c, y=5, small=False):
        font = {'0': '111101101101111', '1': '010110010010111', '2': '111001111100111',
                '3': '111001111001111', '4': '101101111001001', '5': '111100111001111',
                '6': '111100111101111', '7': '111001010010010', '8': '111101111101111', '9': '111101111001111', ':': '000010000010000', '%': '101001010100101',
                'x': '000101010101000', 'A': '010101111101101', 'B': '110101110101110',
                'L': '100100100100111'}
        scale = 1 if self.n == 16 or small else 2 if len(s) <= 2 else 1
        w = len(s) * 4 * scale - scale
        x0 = (self.n - w) // 2
        y0 = int(round(y * self.s)) if scale == 1 else (self.n - 5 * scale) // 2
        for i, ch in enumerate(s):
            bits = font[ch]
            for r in range(5):
                for q in range(3):
                    if bits[r * 3 + q] == '1':
                        for a in range(scale):
                            for b in range(scale):
                                self.put(x0 + (i * 4 + q) * scale + a, y0 + r * scale + b, c)


# Reusable pieces.
def magnifier(c, sign=None):
    c.oval(1, 1, 10, 10, C, K)
    c.line(9, 9, 14, 14, K, 2)
    if sign in ('+', '-', '1'):
        if sign == '1':
            c.line(6, 3, 6, 8, K)
            c.line(5, 4, 6, 3, K)
        else:
            c.line(3, 5.5, 8, 5.5, K)
        if sign == '+':
            c.line(5.5, 3, 5.5, 8, K)


def floppy(c):
    c.box(2, 2, 13, 13, NV, K)
    c.box(4, 2, 11, 7, W, K)
    c.box(5, 10, 10, 13, GR, K)
    c.line(9, 11, 9, 12, K)


def curved_arrow(c, mirror):
    f = (lambda x: 15 - x) if mirror else (lambda x: x)
    c.poly([(f(5), 5), (f(9), 5), (f(12), 7), (f(12), 10), (f(9), 12), (f(6), 12)], B, False, 1)
    c.shape([(f(1), 5), (f(5), 1), (f(5), 9)], B, K)


def brush(c, tip):
    c.line(13, 1, 7, 8, DR, 2)
    c.shape([(7, 7), (9, 9), (6, 13), (2, 14), (3, 10)], tip, K)


def arrow(c, x=3, y=1):
    c.shape([(x, y), (x, y + 12), (x + 3, y + 9), (x + 6, y + 14), (x + 8, y + 13), (x + 5, y + 8),
             (x + 9, y + 8)], W, K)


def node(c, x, y, fill=W):
    c.box(x - 1, y - 1, x + 1, y + 1, fill, K)


def path_curve(c, colour=K):
    c.poly([(1, 12), (3, 8), (6, 6), (9, 7), (12, 5), (14, 2)], colour, False)


def handles(c, x, y, ends):
    # A node's control handles: a line to each end, the end a black square.
    for hx, hy in ends:
        c.line(x, y, hx, hy, K)
        c.box(hx - 0.5, hy - 0.5, hx + 0.5, hy + 0.5, K)


COMMANDS = [
    lambda c: (c.shape([(3, 1), (10, 1), (12, 3), (12, 14), (3, 14)], W, K), c.poly([(10, 1), (10, 3), (12, 3)], K)),
    lambda c: (c.shape([(1, 4), (5, 4), (6, 5), (12, 5), (12, 13), (1, 13)], Y, K),
               c.shape([(3, 8), (15, 8), (12, 13), (1, 13)], OL, K)),
    floppy,
    lambda c: (floppy(c), c.box(11, 11, 15, 15, W, K), c.line(12, 13, 14, 13, K)),
    lambda c: curved_arrow(c, False),
    lambda c: curved_arrow(c, True),
] + [(lambda t: (lambda c: c.text(t, K)))(t) for t in
     ('25%', '33%', '50%', '1:1', '200', '300', '400', '600', '16x')] + [
    lambda c: (c.box(1, 1, 14, 14, None, K), c.box(5, 5, 10, 10, C, K),
               c.line(2, 2, 4, 4, K), c.line(13, 2, 11, 4, K), c.line(2, 13, 4, 11, K),
               c.line(13, 13, 11, 11, K)),
    lambda c: magnifier(c, '1'),
    lambda c: magnifier(c, '+'),
    lambda c: magnifier(c, '-'),
    lambda c: (c.box(1, 1, 14, 14, W, K), c.line(5.5, 1, 5.5, 14, GR), c.line(10, 1, 10, 14, GR),
               c.line(1, 5.5, 14, 5.5, GR), c.line(1, 10, 14, 10, GR)),
    # The effects.
    lambda c: (c.box(1, 1, 9, 9, R, K), c.box(6, 6, 14, 14, B, K)),
    lambda c: (c.box(1, 2, 7, 13, R, K), c.box(8, 2, 14, 13, GR, K)),
    lambda c: [c.shape([(7.5, 7.5), p, q], col, None) for p, q, col in
               (((7.5, 0), (14, 4), R), ((14, 4), (14, 11), Y), ((14, 11), (7.5, 15), G),
                ((7.5, 15), (1, 11), C), ((1, 11), (1, 4), B), ((1, 4), (7.5, 0), M))],
    lambda c: (c.oval(1, 1, 14, 14, W, K), c.shape([(7.5, 1), (14, 4), (14, 11), (7.5, 14)], K, K)),
    lambda c: (c.box(2, 6, 4, 14, R, K), c.box(6, 2, 8, 14, G, K), c.box(10, 9, 12, 14, B, K)),
    lambda c: (c.oval(1, 1, 9, 9, R, K), c.oval(6, 1, 14, 9, G, K), c.oval(3, 6, 11, 14, B, K)),
    lambda c: c.shape([(1, 14), (1, 10), (5, 10), (5, 6), (9, 6), (9, 2), (14, 2), (14, 14)], GR, K),
    lambda c: (c.line(7.5, 2, 7.5, 13, K), c.line(2, 4, 13, 4, K), c.line(4, 13, 11, 13, K, 1),
               c.shape([(0, 9), (2, 4), (4, 9)], R, K), c.shape([(11, 9), (13, 4), (15, 9)], B, K)),
    lambda c: (c.box(1, 1, 6, 6, R, K), c.box(9, 1, 14, 6, G, K), c.box(1, 9, 6, 14, B, K),
               c.box(9, 9, 14, 14, Y, K)),
    lambda c: c.shape([(7.5, 0), (15, 7.5), (7.5, 15), (0, 7.5)], TE, K),
    lambda c: (c.shape([(4, 1), (14, 1), (11, 5), (1, 5)], W, K), c.shape([(4, 5), (14, 5), (11, 9), (1, 9)], GR, K),
               c.shape([(4, 9), (14, 9), (11, 13), (1, 13)], K, K)),
    lambda c: (c.box(1, 1, 14, 14, W, K), c.poly([(2, 13), (4, 8), (7, 5), (13, 2)], R, False)),
    lambda c: (c.oval(4, 4, 11, 11, Y, K), [c.line(*l, OL) for l in
               ((7.5, 0, 7.5, 2), (7.5, 13, 7.5, 15), (0, 7.5, 2, 7.5), (13, 7.5, 15, 7.5),
                (2, 2, 3, 3), (12, 12, 13, 13), (2, 13, 3, 12), (12, 3, 13, 2))]),
    lambda c: c.shape([(7.5, 0), (9.5, 5), (15, 5.5), (10.5, 9), (12, 14.5), (7.5, 11.5),
                       (3, 14.5), (4.5, 9), (0, 5.5), (5.5, 5)], Y, K),
]

TOOLS = [
    lambda c: arrow(c, 4, 1),
    lambda c: c.box(2, 3, 13, 12, None, K, True),
    lambda c: c.oval(1, 3, 14, 12, None, K, True),
    lambda c: c.shape([(2, 12), (4, 2), (13, 5), (10, 13)], None, K, True),
    lambda c: c.oval(1, 2, 14, 10, None, K, True) or c.line(5, 10, 4, 14, K),
    lambda c: (c.line(2, 13, 10, 5, K, 2), c.line(11, 1, 11, 4, Y), c.line(13, 3, 14, 2, Y),
               c.line(12, 5, 14, 5, Y), c.put(c.p(11), c.p(4.5), W)),
    lambda c: (c.box(1, 1, 14, 14, None, K, True), brush(c, R)),
    lambda c: (c.poly([(2, 13), (4, 6), (9, 9), (13, 2)], K, False), c.box(1, 12, 3, 14, W, K),
               c.box(8, 8, 10, 10, W, K), c.box(12, 1, 14, 3, W, K)),
    lambda c: (c.box(1, 1, 14, 14, None, K, True), arrow(c, 5, 3)),
    lambda c: (c.line(4, 0, 4, 11, K, 2), c.line(0, 4, 11, 4, K, 2), c.line(11, 4, 11, 15, K, 2),
               c.line(4, 11, 15, 11, K, 2)),
    lambda c: magnifier(c),
    lambda c: None,
    lambda c: c.shape([(3, 6), (5, 6), (5, 1), (7, 1), (7, 6), (8, 1), (10, 1), (10, 6), (11, 2), (13, 2),
                       (13, 10), (10, 14), (6, 14), (1, 9), (2, 7)], W, K),
    lambda c: (c.line(3, 12, 10, 5, K, 2), c.shape([(9, 2), (12, 1), (14, 3), (13, 6)], GR, K),
               c.put(c.p(2), c.p(13), B)),
    lambda c: (c.shape([(1, 10), (7, 4), (13, 10), (7, 15)], W, K), c.shape([(4, 7), (7, 4), (10, 7), (7, 10)], M, K)),
    lambda c: (c.shape([(5, 6), (9, 2), (14, 7), (10, 11)], W, K),
               c.shape([(1, 10), (5, 6), (10, 11), (6, 15)], M, K), c.line(9, 14, 15, 14, GR)),
    lambda c: (brush(c, B), c.box(10, 10, 14, 14, R, K)),
    lambda c: c.line(2, 13, 13, 2, K, 1),
    lambda c: c.poly([(1, 12), (3, 6), (6, 4), (9, 8), (12, 9), (14, 3)], K, False),
    lambda c: None,
    lambda c: c.box(2, 3, 13, 12, B, K),
    lambda c: c.oval(1, 3, 14, 12, B, K),
    lambda c: c.shape([(7.5, 1), (14, 6), (12, 14), (3, 14), (1, 6)], B, K),
    lambda c: (c.poly([(2, 14), (7.5, 1), (13, 14)], K, False, 2), c.line(5, 9, 10, 9, K, 1)),
    lambda c: (c.shape([(2, 7), (8, 1), (14, 7), (8, 13)], W, K), c.shape([(11, 8), (14, 11), (14, 14), (12, 14)], B, None)),
    lambda c: brush(c, R),
    lambda c: (brush(c, M), c.line(11, 11, 15, 11, Y), c.line(13, 9, 13, 13, Y)),
    lambda c: (c.box(4, 1, 11, 6, DR, K), c.box(6, 6, 9, 9, DR, K), c.box(1, 10, 14, 13, GR, K)),
    lambda c: (c.poly([(1, 13), (4, 4), (9, 10), (14, 2)], GR, False),
               [c.box(x, y, x + 1, y + 1, R) for x, y in ((1, 12), (4, 4), (8, 9), (13, 2))]),
    lambda c: [c.box(x, y, x + 3, y + 3, W if (x + y) % 8 else GR) for x in (0, 4, 8, 12) for y in (0, 4, 8, 12)],
    lambda c: (c.box(4, 1, 11, 6, B, K), c.box(6, 6, 9, 9, B, K), c.box(1, 10, 14, 13, Y, K)),
    lambda c: [c.box(x, 2, x + 1, 13, col) for x, col in ((1, K), (3, NV), (5, B), (7, TE), (9, C), (11, W), (13, W))],
    lambda c: (c.box(8, 8, 14, 14, W, K), brush(c, G)),
    lambda c: c.shape([(2, 9), (4, 2), (9, 4), (13, 1), (14, 8), (9, 13), (4, 14)], None, K, True),
]


# The commands of the menus' bars, in the order of their cells: the view's aids, the image's
# modes, turns, sizes and crops, the objects' commands and the mask's.
def crop_marks(c):
    c.line(4, 0, 4, 11, K)
    c.line(0, 4, 11, 4, K)
    c.line(11, 4, 11, 15, K)
    c.line(4, 11, 15, 11, K)


def side_arrow(c, right, y=11):
    if right:
        c.line(2, y, 10, y, B, 1)
        c.shape([(14, y), (10, y - 3), (10, y + 3)], B, None)
    else:
        c.line(5, y, 13, y, B, 1)
        c.shape([(1, y), (5, y - 3), (5, y + 3)], B, None)


def guides(c, colour=B):
    c.box(1, 1, 14, 14, W, K)
    c.line(5, 1, 5, 14, colour)
    c.line(1, 9, 14, 9, colour)


def grid(c):
    c.box(1, 1, 14, 14, W, K)
    for v in (5.5, 10):
        c.line(v, 1, v, 14, GR)
        c.line(1, v, 14, v, GR)


def mirror_pair(c, vertical):
    f = (lambda x, y: (y, x)) if vertical else (lambda x, y: (x, y))
    c.shape([f(1, 13), f(6, 3), f(6, 13)], B, K)
    c.shape([f(14, 13), f(9, 3), f(9, 13)], W, K)
    for i in range(1, 15, 3):
        a, b = f(7.5, i), f(7.5, i + 1)
        c.line(a[0], a[1], b[0], b[1], K)


def squares(c, back, front, back_colour=GR, front_colour=B):
    c.box(*back, back_colour, K)
    c.box(*front, front_colour, K)


def red_x(c, x0=8, y0=8, x1=14, y1=14):
    c.line(x0, y0, x1, y1, R, 2)
    c.line(x0, y1, x1, y0, R, 2)


def mask_box(c, fill=None):
    c.box(1, 1, 14, 14, fill, K, True)


def sign(c, plus):
    c.box(8, 8, 15, 15, W, K)
    c.line(9.5, 11.5, 13.5, 11.5, K)
    if plus:
        c.line(11.5, 9.5, 11.5, 13.5, K)


MENU_COMMANDS = [
    # Rulers, snap to grid, guides, snap to guides, the guide lines dialog.
    lambda c: (c.box(0, 0, 15, 3, Y, K), c.box(0, 0, 3, 15, Y, K),
               [c.line(x, 2, x, 3, K) for x in (6, 9, 12)], [c.line(2, y, 3, y, K) for y in (6, 9, 12)]),
    lambda c: (grid(c), c.box(9, 9, 11, 11, R, K)),
    lambda c: guides(c),
    lambda c: (guides(c), c.box(4, 8, 6, 10, R, K)),
    lambda c: (guides(c), [c.box(x, 12, x, 12, K) for x in (8, 10, 12)]),
    # Black and white, grey, grey with ink curves, paletted, RGB, Lab, CMYK.
    lambda c: (c.box(1, 1, 14, 14, W, K), c.shape([(1, 14), (14, 1), (14, 14)], K, K)),
    lambda c: [c.box(x, 1, x + 3, 14, col, K) for x, col in ((1, K), (4, GR), (8, LG), (11, W))],
    lambda c: (c.box(1, 1, 14, 14, GR, K), c.poly([(2, 13), (5, 9), (9, 7), (13, 2)], R, False)),
    lambda c: [c.box(1 + 5 * (i % 3), 1 + 5 * (i // 3), 4 + 5 * (i % 3), 4 + 5 * (i // 3), col, K)
               for i, col in enumerate((R, G, B, Y, M, C, DR, NV, OL))],
    lambda c: [c.box(x, 2, x + 3, 13, col, K) for x, col in ((2, R), (6, G), (10, B))],
    lambda c: (c.box(0, 3, 15, 12, W, K), c.text('LAB', K, 6)),
    lambda c: [c.box(x, 2, x + 2, 13, col, K) for x, col in ((1, C), (4.5, M), (8, Y), (11.5, K))],
    # Rotate 90 counter-clockwise, 180, 90 clockwise, by an angle; mirror, flip.
    lambda c: (c.text('90', K, 1, True), side_arrow(c, False)),
    lambda c: (c.text('180', K, 1), c.oval(3, 7, 12, 15, None, B)),
    lambda c: (c.text('90', K, 1, True), side_arrow(c, True)),
    lambda c: (c.line(2, 13, 14, 13, K), c.line(2, 13, 11, 2, K), c.poly([(8, 13), (8, 10), (6, 8)], R, False)),
    lambda c: mirror_pair(c, False),
    lambda c: mirror_pair(c, True),
    # Canvas size, resample.
    lambda c: (c.box(0, 0, 15, 15, None, K, True), c.box(4, 4, 11, 11, C, K)),
    lambda c: (c.box(6, 1, 14, 9, W, K), c.box(1, 8, 6, 14, C, K), c.line(5, 10, 11, 4, R)),
    # Crop to the mask, to the border colour, to the content, to the crop tool's rectangle.
    lambda c: (crop_marks(c), c.box(6, 6, 9, 9, None, R, True)),
    lambda c: (crop_marks(c), c.box(5, 5, 10, 10, M, None), c.box(7, 7, 8, 8, W, None)),
    lambda c: (crop_marks(c), c.shape([(7.5, 5), (10, 7.5), (7.5, 10), (5, 7.5)], C, None)),
    lambda c: (crop_marks(c), c.box(5, 5, 10, 10, B, None)),
    # Objects: float, group, ungroup, duplicate, delete, flip both ways, to the front, to the
    # back, forward and back one, align.
    lambda c: (c.box(1, 5, 10, 14, None, K, True), c.box(5, 1, 14, 10, B, K)),
    lambda c: (c.box(0, 0, 15, 15, None, K, True), squares(c, (2, 2, 8, 8), (7, 7, 13, 13))),
    lambda c: squares(c, (1, 1, 6, 6), (9, 9, 14, 14)),
    lambda c: squares(c, (1, 1, 9, 9), (6, 6, 14, 14), B),
    lambda c: (c.box(1, 1, 9, 9, B, K), red_x(c)),
    lambda c: mirror_pair(c, False),
    lambda c: mirror_pair(c, True),
    lambda c: squares(c, (1, 1, 9, 9), (6, 6, 14, 14)),
    lambda c: squares(c, (6, 6, 14, 14), (1, 1, 9, 9), B, GR),
    lambda c: (squares(c, (1, 5, 9, 13), (6, 2, 14, 10)), c.shape([(10, 15), (13, 12), (15, 15)], R, None)),
    lambda c: (squares(c, (6, 2, 14, 10), (1, 5, 9, 13), B, GR), c.shape([(1, 15), (3, 12), (6, 15)], R, None)),
    lambda c: (c.line(1, 0, 1, 15, K), [c.box(2, y, 2 + w, y + 2, B, K) for y, w in ((1, 11), (6, 7), (11, 9))]),
    # Mask: all, invert, remove, new, add, subtract, exclusive, float, overlay.
    lambda c: mask_box(c, W),
    lambda c: (mask_box(c, W), c.box(2, 2, 7, 13, K, None)),
    lambda c: (mask_box(c, W), red_x(c, 4, 4, 11, 11)),
    lambda c: c.box(1, 1, 12, 12, C, K, True),
    lambda c: (c.box(1, 1, 12, 12, C, K, True), sign(c, True)),
    lambda c: (c.box(1, 1, 12, 12, C, K, True), sign(c, False)),
    lambda c: (c.oval(0, 2, 9, 11, None, K, True), c.oval(6, 4, 15, 13, None, K, True),
               c.oval(6, 5, 9, 10, C, None)),
    lambda c: (c.box(1, 5, 10, 14, None, K, True), c.box(5, 1, 14, 10, C, K)),
    lambda c: (c.box(1, 1, 14, 14, W, K), c.box(4, 4, 14, 14, M, K, True)),
]


def second_set(row, column):
    # Small arrows and marks, one look a cell, for the items of the shared set.
    def draw(c):
        k = (row * 4 + column) % 6
        col = (R, G, B, M, TE, OL)[(row + column) % 6]
        if k == 0:
            c.shape([(2, 7.5), (9, 1), (9, 14)], col, K)
        elif k == 1:
            c.shape([(13, 7.5), (6, 1), (6, 14)], col, K)
        elif k == 2:
            c.shape([(7.5, 2), (1, 9), (14, 9)], col, K)
        elif k == 3:
            c.shape([(7.5, 13), (1, 6), (14, 6)], col, K)
        elif k == 4:
            c.oval(3, 3, 12, 12, col, K)
        else:
            c.box(3, 3, 12, 12, col, K)
        c.text(str(row % 10), W if k < 4 else K, 6)
    return draw


# The path edit page's node actions, in the order of their cells (x 0 to 144 of row 13 of the
# shared set): add, delete, join, break, reduce, to lines, to curves, cusp, symmetric, smooth.
def add_node(c):
    path_curve(c, NV)
    node(c, 6, 6)
    c.line(9, 11, 14, 11, R, 2)
    c.line(11, 9, 11, 14, R, 2)


def delete_node(c):
    path_curve(c, NV)
    node(c, 6, 6)
    c.line(9, 11, 14, 11, R, 2)


def join_nodes(c):
    c.poly([(1, 13), (4, 8), (7.5, 4)], NV, False)
    c.poly([(14, 13), (11, 8), (7.5, 4)], NV, False)
    node(c, 7.5, 4, R)


def break_node(c):
    c.poly([(1, 12), (3, 8), (6, 6)], NV, False)
    c.poly([(10, 7), (12, 5), (14, 2)], NV, False)
    node(c, 6, 6)
    node(c, 10, 7)


def reduce_nodes(c):
    path_curve(c, NV)
    for x, y in ((5, 6.5), (10, 6.5)):
        c.line(x - 1.5, y - 1.5, x + 1.5, y + 1.5, R)
        c.line(x - 1.5, y + 1.5, x + 1.5, y - 1.5, R)
    node(c, 1, 12)
    node(c, 14, 2)


def nodes_to_lines(c):
    c.poly([(1, 13), (5, 3), (10, 11), (14, 2)], NV, False)
    node(c, 5, 3)
    node(c, 10, 11)


def nodes_to_curves(c):
    c.poly([(1, 12), (2, 8), (4, 5), (6, 4), (8, 5), (9, 8), (11, 11), (13, 11), (14, 9)], NV, False)
    node(c, 6, 4)
    node(c, 11, 11)


def cusp_node(c):
    c.poly([(1, 7), (4, 11), (7.5, 12)], NV, False)
    c.poly([(7.5, 12), (11, 9), (14, 3)], NV, False)
    handles(c, 7.5, 12, ((4, 3), (13, 11)))
    node(c, 7.5, 12)


def symmetric_node(c):
    c.poly([(1, 14), (3, 10), (7.5, 8), (12, 10), (14, 14)], NV, False)
    handles(c, 7.5, 8, ((2, 8), (13, 8)))
    node(c, 7.5, 8)


def smooth_node(c):
    c.poly([(1, 13), (4, 12), (8, 8), (11, 4), (14, 3)], NV, False)
    handles(c, 8, 8, ((5, 10), (14, 5)))
    node(c, 8, 8)


NODE_ACTIONS = [add_node, delete_node, join_nodes, break_node, reduce_nodes, nodes_to_lines,
                nodes_to_curves, cusp_node, symmetric_node, smooth_node]
NODE_ROW = 13


# The forty script glyphs, rows 22 to 25 of the shared set: a script page with a badge, its
# shape by row (disc, square, triangle, diamond) and its colour by column.
SCRIPT_ROWS = range(22, 26)
SCRIPT_COLOURS = (R, G, B, M, Y, C, DR, DG, NV, PU)


def script_glyph(row, column):
    def draw(c):
        c.shape([(1, 1), (9, 1), (12, 4), (12, 14), (1, 14)], W, K)
        c.line(9, 1, 9, 4, K)
        c.line(9, 4, 12, 4, K)
        for y in (5, 8, 11):
            c.line(3, y, 7 if y == 5 else 9, y, GR)
        col = SCRIPT_COLOURS[column]
        k = row - SCRIPT_ROWS[0]
        if k == 0:
            c.oval(8, 8, 15, 15, col, K)
        elif k == 1:
            c.box(8, 8, 15, 15, col, K)
        elif k == 2:
            c.shape([(11.5, 7), (15, 15), (8, 15)], col, K)
        else:
            c.shape([(11.5, 7), (15, 11.5), (11.5, 15), (8, 11.5)], col, K)
    return draw


def shared_set():
    def row(r):
        if r == NODE_ROW:
            return NODE_ACTIONS
        if r in SCRIPT_ROWS:
            return [script_glyph(r, q) for q in range(len(SCRIPT_COLOURS))]
        return [second_set(r, q) for q in range(4)]
    return [row(r) for r in range(SCRIPT_ROWS[-1] + 1)]


def strip(cells_by_row, size, make_cell=Cell):
    rows = len(cells_by_row)
    cols = max(len(r) for r in cells_by_row)
    w, h = cols * size, rows * size
    pix = [[LG] * w for _ in range(h)]
    for ry, row in enumerate(cells_by_row):
        for cx, fn in enumerate(row):
            cell = make_cell(size)
            fn(cell)
            for y in range(size):
                for x in range(size):
                    pix[ry * size + y][cx * size + x] = cell.px[y][x]
    return w, h, pix


def write_bmp4(path, w, h, pix):
    stride = ((w + 1) // 2 + 3) // 4 * 4
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            row[x // 2] |= pix[y][x] << (4 if x % 2 == 0 else 0)
        rows.append(bytes(row))
    data = b''.join(rows)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    offset = 14 + len(header) + len(table)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + header + table + data)


def write_cursor(path, art, hot):
    # 32 x 32, one bit: '#' black, '.' white, ' ' transparent.
    xor = bytearray(128)
    andm = bytearray(b'\xff' * 128)
    for y, line in enumerate(art):
        for x, ch in enumerate(line):
            bit = 0x80 >> (x % 8)
            i = (31 - y) * 4 + x // 8
            if ch in '#.':
                andm[i] &= ~bit & 0xFF
            if ch == '.':
                xor[i] |= bit
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 0)
    table = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    body = header + table + bytes(xor) + bytes(andm)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, hot[0], hot[1], len(body), 22) + body)


ARROW = ['#', '##', '#.#', '#..#', '#...#', '#....#', '#.....#', '#......#', '#.......#',
         '#........#', '#.....#####', '#..#..#', '#.# #..#', '##  #..#', '#    #..#', '      #..#', '       ##']


def cursor_art(mark):
    art = [row.ljust(32) for row in ARROW] + [' ' * 32] * (32 - len(ARROW))
    box = ['##########', '#........#', '#........#', '#........#', '#........#', '#........#', '##########']
    marks = {'move': box,
             'copy': box[:2] + ['#...##...#', '#.######.#', '#...##...#'] + box[5:],
             'delete': box[:2] + ['#..#..#..#', '#...##...#', '#..#..#..#'] + box[5:],
             'size': ['   #  #   ', '  ##  ##  ', ' #.####.# ', '#........#', ' #.####.# ', '  ##  ##  ', '   #  #   ']}
    for i, line in enumerate(marks[mark]):
        y = 18 + i
        art[y] = art[y][:10] + line + art[y][20:]
    return art


def ramp_thumbs():
    # Four rows of 16-pixel cells: horizontal thumbs 10 x 10 and 15 x 14, then the vertical
    # ones; in each row the picture, the mask of its edges and the mask of the whole thumb.
    w, h = 48, 64
    pix = [[K] * 16 + [W] * 32 for _ in range(h)]
    for row, (along, across, vertical) in enumerate(
            ((10, 10, False), (15, 14, False), (10, 10, True), (15, 14, True))):
        def inside(x, y):
            return 0 <= x < along and 0 <= y < across and abs(x - (along - 1) / 2.0) <= min(y + 0.5, along / 2.0)
        for y in range(across):
            for x in range(along):
                if not inside(x, y):
                    continue
                edge = not all(inside(x + dx, y + dy) for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
                light = edge and (not inside(x - 1, y) or not inside(x, y - 1)) and x <= (along - 1) / 2.0
                px, py = (y, x) if vertical else (x, y)
                top = row * 16 + py
                pix[top][32 + px] = K
                if edge:
                    pix[top][16 + px] = K
                    pix[top][px] = W if light else K
    return w, h, pix


# The property bar's icons: 13 x 13 cells of the image strip, addressed by (row, column) and
# drawn in pixel coordinates left of a field or slider. Cells that no field or slider asks for
# stay empty.
ICON_CELL = 13


class IconCell(Cell):
    def __init__(self, size):
        Cell.__init__(self, size)
        self.s = 1.0


def checker(c, x0, y0, x1, y1):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            c.put(x, y, W if (x // 2 + y // 2) % 2 else GR)


def arc(c, cx, cy, r, a0, a1, colour):
    # Counter-clockwise from a0 to a1 degrees, y up.
    for i in range(int(abs(a1 - a0) * r / 20) + 2):
        a = math.radians(a0 + (a1 - a0) * i / (int(abs(a1 - a0) * r / 20) + 1))
        c.put(int(round(cx + r * math.cos(a))), int(round(cy - r * math.sin(a))), colour)


def double_arrow(c, vertical):
    # A size across: an arrow between two bars.
    f = (lambda x, y: (y, x)) if vertical else (lambda x, y: (x, y))

    def line(x0, y0, x1, y1):
        a, b = f(x0, y0), f(x1, y1)
        c.line(a[0], a[1], b[0], b[1], K)
    line(0, 2, 0, 10)
    line(12, 2, 12, 10)
    line(2, 6, 10, 6)
    for tip, back in ((2, 4), (10, 8)):
        line(tip, 6, back, 4)
        line(tip, 6, back, 8)


def position(c, vertical):
    # A place from the image's edge: an arrow from the edge to a box.
    f = (lambda x, y: (y, x)) if vertical else (lambda x, y: (x, y))

    def line(x0, y0, x1, y1):
        a, b = f(x0, y0), f(x1, y1)
        c.line(a[0], a[1], b[0], b[1], K)
    (x0, y0), (x1, y1) = f(8, 3), f(12, 9)
    c.box(min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1), W, K)
    line(0, 1, 0, 11)
    line(1, 6, 6, 6)
    line(6, 6, 4, 4)
    line(6, 6, 4, 8)


def angle(c):
    c.line(1, 11, 12, 11, K)
    c.line(1, 11, 8, 1, K)
    arc(c, 1, 11, 6, 0, 55, K)


def softness(c):
    for y in range(ICON_CELL):
        for x in range(ICON_CELL):
            d = math.hypot(x - 6, y - 6)
            if d <= 2.5:
                c.put(x, y, K)
            elif d <= 4.2:
                c.put(x, y, GR)
            elif d <= 6.2 and (x + y) % 2 == 0:
                c.put(x, y, GR)


def transparency(c):
    c.box(0, 0, 12, 12, None, K)
    checker(c, 1, 1, 11, 11)
    c.box(1, 1, 5, 11, K)


def ramp_end(c, end):
    # A graded transparency from solid to clear, its start or end marked below.
    c.box(0, 0, 12, 7, None, K)
    checker(c, 7, 1, 11, 6)
    c.box(1, 1, 3, 6, K)
    c.box(4, 1, 6, 6, GR)
    x = 10 if end else 2
    for dy in range(3):
        c.line(x - dy, 9 + dy, x + dy, 9 + dy, K)


def corner(c):
    for i in range(1, 5, 2):
        c.put(i, 1, GR)
        c.put(1, i, GR)
    c.line(1, 12, 1, 7, K)
    arc(c, 7, 7, 6, 90, 180, K)
    c.line(7, 1, 12, 1, K)


def size(c):
    c.oval(0, 0, 3, 3, K, K)
    c.oval(4, 4, 12, 12, K, K)


def roundness(c):
    c.oval(0, 0, 12, 12, None, GR)
    c.oval(0, 4, 12, 8, K, K)


def bristles(c):
    c.box(3, 0, 9, 3, GR, K)
    for x0, x1 in ((4, 1), (5, 4), (6, 6), (7, 8), (8, 11)):
        c.line(x0, 4, x1, 12, K)


def spacing(c):
    for x in (0, 5, 10):
        c.box(x, 1, x + 2, 3, K)
    c.line(1, 6, 1, 11, K)
    c.line(6, 6, 6, 11, K)
    c.line(2, 8.5, 5, 8.5, K)


def scatter(c):
    for x, y, col in ((1, 1, K), (7, 0, GR), (4, 5, K), (10, 4, K), (0, 9, GR), (7, 9, K),
                      (11, 11, GR)):
        c.box(x, y, x + 1, y + 1, col)


def fade(c):
    c.box(0, 3, 3, 9, K)
    c.box(4, 4, 7, 8, GR)
    for y in range(5, 8):
        for x in range(8, 13):
            if (x + y) % 2 == 0 and (x < 11 or y == 6):
                c.put(x, y, GR)


def amount(c):
    for x in range(8):
        c.line(x, 11, x, 11 - round(x * 10 / 12), K)
    c.poly([(0, 11), (12, 1), (12, 11)], K)


def variation(c):
    c.poly([(0, 8), (2, 3), (4, 10), (6, 5), (8, 9), (10, 2), (12, 7)], K, False)


def copies(c):
    for x in (0, 3, 6):
        c.box(x, x, x + 6, x + 6, W, K)


def opacity(c):
    c.box(0, 0, 12, 12, None, K)
    checker(c, 1, 1, 11, 11)
    for y in range(1, 12):
        c.line(12 - y, y, 11, y, K)


def rotation(c):
    # Turning anticlockwise from the top round to the right, the head pointing up.
    arc(c, 5, 7, 5, 90, 378, K)
    for dy in range(3):
        c.line(10 - dy, 3 + dy, 10 + dy, 3 + dy, K)


def path_value(c):
    c.poly([(0, 12), (1, 9), (3, 6), (6, 5), (9, 6), (11, 9), (12, 12)], K, False)
    handles(c, 6, 5, ((1, 5), (11, 5)))
    node(c, 6, 5)


def angle_step(c):
    # Rays a step apart, the steps marked on an arc outside them.
    for a in (0, 30, 60):
        r = math.radians(a)
        c.line(1, 11, 1 + round(8 * math.cos(r)), 11 - round(8 * math.sin(r)), K)
    arc(c, 1, 11, 11, 0, 60, GR)


def level(c):
    c.box(5, 0, 11, 12, None, K)
    c.box(6, 1, 10, 5, K)
    checker(c, 6, 6, 10, 11)
    for dx in range(3):
        c.line(2 + dx, 6 - dx, 2 + dx, 6 + dx, K)


def film(c):
    c.box(0, 1, 12, 11, K)
    for x in range(1, 12, 3):
        c.box(x, 2, x + 1, 2, W)
        c.box(x, 10, x + 1, 10, W)
    c.box(1, 4, 5, 8, W)
    c.box(7, 4, 11, 8, GR)


BAR_ICONS = {
    # Row 0: widths, heights, spacing across and down; the nib's angle; a soft edge; a position
    # across and down.
    (0, 1): lambda c: double_arrow(c, False), (0, 2): lambda c: double_arrow(c, True),
    (0, 3): angle, (0, 4): softness,
    (0, 5): lambda c: position(c, False), (0, 6): lambda c: position(c, True),
    # Row 1: transparency, the graded transparency's start and end, a rectangle's corners, the
    # nib's size, roundness, bristles, spacing, scatter and fade.
    (1, 0): transparency, (1, 1): lambda c: ramp_end(c, False), (1, 2): lambda c: ramp_end(c, True),
    (1, 3): corner, (1, 4): size, (1, 5): roundness, (1, 6): bristles, (1, 7): spacing,
    (1, 8): scatter, (1, 9): fade,
    # Row 2: the brush's amount, a variation, the number of copies, the object's opacity, the
    # rotation angle.
    (2, 0): amount, (2, 1): variation, (2, 2): copies, (2, 5): opacity, (2, 7): rotation,
    # Row 3: the path's node value, the angle step, the object brush's level, the frame.
    (3, 1): path_value, (3, 2): angle_step, (3, 3): level, (3, 4): film,
}


def bar_icons():
    rows = max(r for r, _ in BAR_ICONS) + 1
    cols = max(q for _, q in BAR_ICONS) + 1
    return [[BAR_ICONS.get((r, q), lambda c: None) for q in range(cols)] for r in range(rows)]


def main():
    for size, name in ((16, 'glyphs_16'), (24, 'glyphs_24')):
        write_bmp4('res/images/%s.bmp' % name, *strip([COMMANDS, TOOLS, MENU_COMMANDS], size))
        write_bmp4('res/images/%s_shared.bmp' % name, *strip(shared_set(), size))
    write_bmp4('res/images/image_strip.bmp', *strip(bar_icons(), ICON_CELL, IconCell))
    for i, mark in enumerate(('move', 'copy', 'delete', 'size')):
        write_cursor('res/images/bar_drag_%s.cur' % mark, cursor_art(mark), (0, 0))
    write_bmp4('res/images/color_ramp_thumb.bmp', *ramp_thumbs())


if __name__ == '__main__':
    main()
