#!/usr/bin/env python3
"""Draws the tool settings roll-up's tab images (bitmap 200: 51 cells of 23 x 23 in a row) with
the shapes of make_glyphs.py: cells 0 and 1 the round and the square nib (the nib buttons' faces;
cell 0 is also the tab of the tools without settings of their own), cell 9 the hand, cell 34 no
fill (the shape tools' outline only), cells 36 to 39 the four fill kinds (uniform, fountain,
full-colour pattern, texture); the cells of pages still to come show a settings mark. Run it
from the source tree's root."""
import make_glyphs as g

CELLS = 51
SIZE = 23


def settings_mark(c):
    # Two sliders on their rails.
    for y, x in ((5, 10), (10, 5)):
        c.line(2, y, 13, y, g.GR, 1)
        c.box(x - 1, y - 2, x + 1, y + 2, g.W, g.K)


def round_nib(c):
    c.oval(3, 3, 12, 12, g.K, g.K)


def square_nib(c):
    c.box(3, 3, 12, 12, g.K, g.K)


def no_fill_face(c):
    # An empty square crossed out.
    c.box(2, 2, 13, 13, g.W, g.K)
    c.line(3, 12, 12, 3, g.R)


def uniform_face(c):
    c.box(2, 2, 13, 13, g.R, g.K)


def fountain_face(c):
    # Bands from dark to light.
    for i, colour in enumerate((g.NV, g.B, g.C, g.W)):
        c.box(2 + 3 * i, 2, 4 + 3 * i, 13, colour)
    c.box(2, 2, 13, 13, None, g.K)


def pattern_face(c):
    # A checkerboard of tiles.
    for ty in range(4):
        for tx in range(4):
            colour = g.Y if (tx + ty) % 2 == 0 else g.DR
            c.box(2 + 3 * tx, 2 + 3 * ty, 4 + 3 * tx, 4 + 3 * ty, colour)
    c.box(2, 2, 13, 13, None, g.K)


def texture_face(c):
    # Scattered grains on a ground.
    c.box(2, 2, 13, 13, g.OL, g.K)
    for x, y in ((4, 4), (9, 3), (6, 7), (11, 8), (3, 10), (8, 11), (12, 12), (5, 12)):
        c.box(x, y, x, y, g.Y)


def main():
    cells = [settings_mark] * CELLS
    cells[0] = round_nib
    cells[1] = square_nib
    cells[9] = g.TOOLS[12]
    cells[34] = no_fill_face
    cells[36:40] = [uniform_face, fountain_face, pattern_face, texture_face]
    g.write_bmp4('res/images/tool_tabs.bmp', *g.strip([cells], SIZE))


if __name__ == '__main__':
    main()
