#!/usr/bin/env python3
"""Draws the print preview's bar images in res/images with the shapes of make_glyphs.py: the
28 command images (16 x 15) of its tool bars, the four 24 x 22 pictures of its option bar's
state window (a letter on a sheet as it prints: plain, mirrored, negative, mirrored negative),
and the five 16 x 12 icons of its status bar (the driver extension, a black and a colour
printer, PostScript and raster output). Teal (0, 128, 128) is transparent. Run it from the source tree's root."""
import make_glyphs as g
from make_glyphs import K, DR, DG, NV, TE, LG, GR, R, G, Y, B, M, C, W


def sheet(c, fill=W):
    c.shape([(3, 1), (10, 1), (12, 3), (12, 14), (3, 14)], fill, K)


def printer(c):
    c.box(4, 1, 11, 6, W, K)
    c.box(1, 6, 14, 11, GR, K)
    c.box(4, 10, 11, 14, W, K)
    c.line(11, 8, 12, 8, G)


def plate(c, x, y, colour):
    c.box(x, y, x + 6, y + 6, colour, K)


def triangle(c, left):
    if left:
        c.shape([(10, 2), (10, 12), (4, 7)], K, K)
    else:
        c.shape([(5, 2), (5, 12), (11, 7)], K, K)


def eye(c):
    c.oval(1, 4, 14, 10, W, K)
    c.oval(5, 5, 9, 9, K, K)


COMMANDS = [
    # 0 print, 1 print sheet, 2 printer setup
    printer,
    lambda c: (sheet(c), c.box(5, 5, 10, 10, NV)),
    lambda c: (printer(c), c.line(9, 12, 14, 7, DR, 2)),
    # 3 previous, 4 next, 5 zoom tool, 6 pick
    lambda c: triangle(c, True),
    lambda c: triangle(c, False),
    lambda c: g.magnifier(c, '+'),
    lambda c: g.arrow(c, 4, 1),
    # 7 full screen, 8 rulers, 9 images, 10 marks, 11 bleed, 12 outlines, 13 margins
    lambda c: (c.box(1, 2, 14, 12, W, K), c.box(1, 2, 14, 3, NV)),
    lambda c: (c.box(1, 1, 14, 4, Y, K), c.box(1, 1, 4, 14, Y, K),
               [c.line(x, 1, x, 2, K) for x in (7, 10, 13)], [c.line(1, y, 2, y, K) for y in (7, 10, 13)]),
    lambda c: (c.box(1, 2, 14, 13, C, K), c.shape([(2, 12), (6, 6), (9, 10), (11, 8), (13, 12)], DG, DG)),
    lambda c: (c.line(4, 0, 4, 3, K), c.line(0, 4, 3, 4, K), c.line(11, 0, 11, 3, K), c.line(12, 4, 15, 4, K),
               c.line(4, 12, 4, 15, K), c.line(0, 11, 3, 11, K), c.line(11, 12, 11, 15, K), c.line(12, 11, 15, 11, K),
               c.oval(5, 5, 10, 10, None, K), c.line(7.5, 4, 7.5, 11, K), c.line(4, 7.5, 11, 7.5, K)),
    lambda c: (c.box(1, 1, 14, 14, R), c.box(3, 3, 12, 12, W, K)),
    lambda c: c.box(2, 2, 13, 13, None, K, dashed=True),
    lambda c: (c.box(1, 1, 14, 14, W, K), c.box(4, 4, 11, 11, None, B, dashed=True)),
    # 14 fit, 15 centre
    lambda c: (c.box(1, 1, 14, 14, W, K), c.box(3, 3, 12, 12, C, K)),
    lambda c: (c.box(1, 1, 14, 14, W, K), c.box(5, 5, 10, 10, C, K), c.line(7.5, 1, 7.5, 4, K), c.line(7.5, 11, 7.5, 14, K)),
    # 16 composite, 17 all plates, 18 separate, 19 together, 20 no plates
    lambda c: (c.oval(1, 1, 9, 9, C), c.oval(6, 1, 14, 9, M), c.oval(3, 6, 11, 14, Y)),
    lambda c: (plate(c, 1, 1, C), plate(c, 8, 1, M), plate(c, 1, 8, Y), plate(c, 8, 8, K)),
    lambda c: (plate(c, 1, 4, C), plate(c, 8, 4, M)),
    lambda c: (plate(c, 2, 2, C), plate(c, 5, 5, M), plate(c, 8, 8, Y)),
    lambda c: (plate(c, 4, 4, W), c.line(2, 2, 13, 13, R, 2)),
    # 21 automatic display, 22 manual display, 23 plates chosen automatically
    lambda c: (eye(c), c.text('A', K, 11)),
    lambda c: (eye(c), c.line(8, 11, 13, 15, DR, 2)),
    lambda c: (plate(c, 1, 1, C), plate(c, 8, 1, M), c.text('A', K, 10)),
    # 24 mirror, 25 negative
    lambda c: (c.shape([(1, 3), (6, 7), (1, 11)], B, K), c.shape([(14, 3), (9, 7), (14, 11)], None, K),
               c.line(7.5, 1, 7.5, 14, K, 1)),
    lambda c: (c.box(1, 1, 14, 14, K, K), c.box(4, 4, 11, 11, W)),
    # 26 go to sheet, 27 help
    lambda c: (sheet(c), c.line(5, 8, 10, 8, K), c.shape([(8, 5), (11, 8), (8, 11)], K, K)),
    lambda c: (c.oval(1, 1, 14, 14, Y, K), c.line(6, 5, 9, 5, K), c.line(9, 5, 9, 8, K), c.line(7, 8, 9, 8, K),
               c.line(7, 8, 7, 9, K), c.box(7, 11, 8, 12, K)),
]


def letter(c, mirrored, ink):
    """An R whose bowl faces right, or left when mirrored."""
    f = (lambda x: 14 - x) if mirrored else (lambda x: x)
    c.line(f(4), 4, f(4), 12, ink, 2)
    c.poly([(f(4), 4), (f(8), 4), (f(9), 6), (f(8), 8), (f(4), 8)], ink, False, 2)
    c.line(f(6), 8, f(9), 12, ink, 2)


def state(mirrored, negative):
    def draw(c):
        c.shape([(1, 1), (10, 1), (12, 3), (12, 15), (1, 15)], K if negative else W, K)
        letter(c, mirrored, W if negative else K)
    return draw


def small_printer(c, ink):
    c.box(4, 0, 11, 3, W, K)
    c.box(1, 3, 14, 8, GR, K)
    c.box(4, 8, 11, 11, W, K)
    for x, colour in zip((9, 11, 13), ink):
        c.box(x - 1, 5, x - 1, 5, colour)


STATUS = [
    # 0 the driver extension, 1 a black printer, 2 a colour printer, 3 PostScript, 4 raster
    lambda c: (small_printer(c, (K, K, K)), c.shape([(12, 0), (15, 0), (13, 3)], Y, K)),
    lambda c: small_printer(c, (K, K, K)),
    lambda c: small_printer(c, (C, M, Y)),
    lambda c: (c.box(2, 0, 13, 11, W, K), c.line(4, 3, 11, 3, K), c.line(4, 5, 9, 5, K), c.line(4, 7, 11, 7, K),
               c.line(4, 9, 8, 9, K)),
    lambda c: (c.box(2, 0, 13, 11, W, K), [c.box(x, y, x, y, K) for x in (4, 7, 10) for y in (2, 5, 8)]),
]


def strip(draws, size, height):
    w, h, pix = g.strip([draws], size)
    for row in pix:
        for x, colour in enumerate(row):
            if colour == LG:
                row[x] = TE
    return w, height, pix[:height]


def main():
    # Each glyph's light grey outside its shapes is the transparent teal.
    for path, draws, size, height in (
            ('res/images/preview_buttons.bmp', COMMANDS, 16, 15),
            ('res/images/preview_state.bmp', [state(m, n) for n in (False, True) for m in (False, True)], 24, 22),
            ('res/images/preview_status.bmp', STATUS, 16, 12)):
        w, h, pix = strip(draws, size, height)
        g.write_bmp4(path, w, h, pix)


if __name__ == '__main__':
    main()
