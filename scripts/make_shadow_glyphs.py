#!/usr/bin/env python3
"""Draws the shadow dialog's strip of direction glyphs (four 21 x 21 cells: the shadow left and
up, right and up, left and down, right and down of its object) into res/images, with the shapes
of make_glyphs.py. Run it from the source tree's root."""
import make_glyphs as g

SIZE = 21


def direction(right, down):
    c = g.Cell(SIZE)
    sx, ox = (5, 2) if right else (2, 5)
    sy, oy = (5, 2) if down else (2, 5)
    c.box(sx, sy, sx + 8, sy + 8, g.GR, g.GR)
    c.box(ox, oy, ox + 8, oy + 8, g.W, g.K)
    return c.px


def main():
    cells = [direction(False, False), direction(True, False), direction(False, True),
             direction(True, True)]
    w = SIZE * len(cells)
    pix = [[g.LG] * w for _ in range(SIZE)]
    for i, px in enumerate(cells):
        for y in range(SIZE):
            for x in range(SIZE):
                pix[y][i * SIZE + x] = px[y][x]
    g.write_bmp4('res/images/shadow_directions.bmp', w, SIZE, pix)


if __name__ == '__main__':
    main()
