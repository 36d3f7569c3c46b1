#!/usr/bin/env python3
"""Draws the pictures of the filter settings sheet in res/images: the association list's check
boxes (three 16 x 16 cells: an empty cell, a box, a ticked box; white around them is the mask
colour) and the format tree's images (a closed folder, an open folder, a file page; light grey
around them is the mask colour). Run it from the source tree's root."""
from make_glyphs import write_bmp4, K, GR, LG, W, Y, OL, NV

SIDE = 16


def boxes():
    cells = []
    for kind in ("none", "box", "ticked"):
        pix = [[W] * SIDE for _ in range(SIDE)]
        if kind != "none":
            for i in range(2, 14):
                pix[2][i] = pix[13][i] = pix[i][2] = pix[i][13] = GR
            for y in range(3, 13):
                for x in range(3, 13):
                    pix[y][x] = W
        if kind == "ticked":
            tick = [(4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5)]
            for x, y in tick:
                for d in range(2):
                    pix[y + d - 1][x] = K
        cells.append(pix)
    return cells


def tree_images():
    cells = []
    for kind in ("closed", "open", "page"):
        pix = [[LG] * SIDE for _ in range(SIDE)]
        if kind in ("closed", "open"):
            for x in range(1, 7):
                pix[3][x] = OL
            for y in range(4, 14):
                for x in range(1, 15):
                    edge = y in (4, 13) or x in (1, 14)
                    pix[y][x] = OL if edge else Y
            if kind == "open":
                for y in range(7, 14):
                    shift = (13 - y) // 2
                    for x in range(3 + shift, 15):
                        pix[y][x] = OL if y in (7, 13) or x == 3 + shift else W
        else:
            for y in range(1, 15):
                for x in range(3, 13):
                    pix[y][x] = K if y in (1, 14) or x in (3, 12) else W
            for y in (4, 7, 10):
                for x in range(5, 11):
                    pix[y][x] = NV
        cells.append(pix)
    return cells


def strip(cells):
    return [[p for cell in cells for p in cell[y]] for y in range(SIDE)]


def main():
    write_bmp4("res/images/association_checks.bmp", 3 * SIDE, SIDE, strip(boxes()))
    write_bmp4("res/images/format_tree.bmp", 3 * SIDE, SIDE, strip(tree_images()))


if __name__ == "__main__":
    main()
