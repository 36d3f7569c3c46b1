#!/usr/bin/env python3
"""Draws the pictures of the Customize sheet in res/images: the trees' images in command_tree.bmp,
37 16 x 16 cells on green, the mask colour (cell 0 a closed folder, 1 an open one, 2 the line of
an empty group's placeholder and a menu's separator, 7 and 8 a menu's pop-up closed and open,
11 a command (13 the first entry of a list of files or verbs): a menu line with its mark; the
roll-ups page's 31 a picked-up group, 32 a group, 33 a picked-up panel, 34 a panel, 35 a group without panels and 36
the same selected; the cells between are left empty), and the shortcut list's
13 x 13 size grip in size_grip.bmp, on purple, which the program turns into the button face.
Run it from the source tree's root."""
from make_glyphs import write_bmp4, K, G, GR, W, Y, OL, NV, PU

SIDE = 16
CELLS = 37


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


def placeholder():
    pix = [[G] * SIDE for _ in range(SIDE)]
    for y in (7, 8):
        for x in range(2, 14):
            pix[y][x] = GR
    return pix


def box(frame, inside):
    """A square in a frame two pixels wide; `inside` None fills it with the frame's colour."""
    pix = [[G] * SIDE for _ in range(SIDE)]
    for y in range(3, 13):
        for x in range(1, 15):
            edge = y in (3, 4, 11, 12) or x in (1, 2, 13, 14)
            pix[y][x] = frame if edge or inside is None else inside
    return pix


def main():
    cells = [[[G] * SIDE for _ in range(SIDE)] for _ in range(CELLS)]
    cells[0] = folder(False)
    cells[1] = folder(True)
    cells[2] = placeholder()
    cells[7] = folder(False)
    cells[8] = folder(True)
    cells[11] = command()
    cells[13] = command()
    cells[31] = box(OL, None)
    cells[32] = box(OL, Y)
    cells[33] = box(NV, None)
    cells[34] = box(NV, W)
    cells[35] = box(OL, W)
    cells[36] = box(Y, W)
    rows = [[p for cell in cells for p in cell[y]] for y in range(SIDE)]
    write_bmp4("res/images/command_tree.bmp", CELLS * SIDE, SIDE, rows)
    write_bmp4("res/images/size_grip.bmp", GRIP, GRIP, size_grip())


if __name__ == "__main__":
    main()
