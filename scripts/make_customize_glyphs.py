#!/usr/bin/env python3
"""Draws the pictures of the Customize sheet in res/images: the trees' images in command_tree.bmp,
twelve 16 x 16 cells on green, the mask colour (cell 0 a closed folder, 1 an open one, 11 a
command: a menu line with its mark; the cells between are left empty), and the shortcut list's
13 x 13 size grip in size_grip.bmp, on purple, which the program turns into the button face.
Run it from the source tree's root."""
from make_glyphs import write_bmp4, K, G, GR, W, Y, OL, NV, PU

SIDE = 16
CELLS = 12


def folder(open_):
    pix = [[G] * SIDE for _ in range(SIDE)]
    for x in range(1, 7):
        pix[3][x] = OL
    for y in range(4, 14):
        for x in range(1, 15):
            pix[y][x] = OL if y in (4, 13) or x in (1, 14) else Y
    if open_:
        for y in range(7, 14):
            shift = (13 - y) // 2
            for x in range(3 + shift, 15):
                pix[y][x] = OL if y in (7, 13) or x == 3 + shift else W
    return pix


def command():
    pix = [[G] * SIDE for _ in range(SIDE)]
    for y in range(3, 13):
        for x in range(1, 15):
            pix[y][x] = GR if y in (3, 12) or x in (1, 14) else W
    for y in (6, 9):
        for x in range(6, 13):
            pix[y][x] = K
    for y in range(5, 8):
        for x in range(3, 5):
            pix[y][x] = NV
    return pix


GRIP = 13


def size_grip():
    """Three diagonal ridges, white above grey, toward the lower right corner."""
    pix = [[PU] * GRIP for _ in range(GRIP)]
    for start in (1, 5, 9):
        for i in range(GRIP - start):
            x, y = start + i, GRIP - 1 - i
            pix[y][x] = GR
            if x + 1 < GRIP:
                pix[y][x + 1] = GR
            if x - 1 >= 0 and pix[y][x - 1] == PU:
                pix[y][x - 1] = W
    return pix


def main():
    cells = [[[G] * SIDE for _ in range(SIDE)] for _ in range(CELLS)]
    cells[0] = folder(False)
    cells[1] = folder(True)
    cells[11] = command()
    rows = [[p for cell in cells for p in cell[y]] for y in range(SIDE)]
    write_bmp4("res/images/command_tree.bmp", CELLS * SIDE, SIDE, rows)
    write_bmp4("res/images/size_grip.bmp", GRIP, GRIP, size_grip())


if __name__ == "__main__":
    main()
