#!/usr/bin/env python3
"""Draws the two check boxes of the Toolbars dialog's list in res/images: 15 x 15 each, side by
side, unticked then ticked: a white box with a sunken grey and black edge, the second with a
black tick. Blue outside the box is the mask colour. Run it from the source tree's root."""
from make_glyphs import write_bmp4, K, GR, W, B, LG

SIDE = 15
TICK = [(3, 7), (4, 8), (5, 9), (6, 8), (7, 7), (8, 6), (9, 5), (10, 4), (11, 3)]


def box(ticked):
    pix = [[B] * SIDE for _ in range(SIDE)]
    for y in range(1, 14):
        for x in range(1, 14):
            pix[y][x] = W
    for i in range(1, 14):
        pix[1][i] = pix[i][1] = GR
        pix[13][i] = pix[i][13] = LG
    for i in range(2, 13):
        pix[2][i] = pix[i][2] = K
    if ticked:
        for x, y in TICK:
            for dy in range(3):
                pix[y + dy][x] = K
    return pix


def main():
    glyphs = [box(False), box(True)]
    pix = [[B] * (SIDE * 2) for _ in range(SIDE)]
    for n, g in enumerate(glyphs):
        for y in range(SIDE):
            for x in range(SIDE):
                pix[y][n * SIDE + x] = g[y][x]
    write_bmp4("res/images/toolbar_checks.bmp", SIDE * 2, SIDE, pix)


if __name__ == "__main__":
    main()
